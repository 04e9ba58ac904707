// Script commands of the engine core: focus, pause, quit, dump scene and the core checks.
#include "app/play_script.h"
#include "app/runner.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <functional>

namespace app {

std::string DumpUi(engine::Engine& engine);  // app/commands_ui.cpp

namespace {
struct Expectation {
    ExpectationSpec spec;
    ExpectationValidator validate;
};
std::map<std::string, Expectation>& Expectations() {
    static std::map<std::string, Expectation> t;
    return t;
}

std::string OnOff(const std::vector<std::string>& a) {
    return a[0] == "on" || a[0] == "off" ? "" : "expected on or off";
}

std::string Join(const std::vector<std::string>& a, size_t from) {
    std::string out;
    for (size_t i = from; i < a.size(); ++i) {
        if (i > from) out += ' ';
        out += a[i];
    }
    return out;
}

void DumpObject(engine::Object& o, int depth, std::string& out) {
    out += fmt::format("{:{}}{}{} [{}]", "", depth * 2, o.name, o.activeSelf() ? "" : " (inactive)", o.tag);
    std::string comps;
    for (const auto& c : o.components()) {
        if (dynamic_cast<engine::Transform*>(c.get())) continue;
        if (!comps.empty()) comps += ", ";
        comps += c->typeName();
        if (!c->enabled()) comps += " (off)";
    }
    if (!comps.empty()) out += " {" + comps + "}";
    out += '\n';
    for (const auto& ch : o.children()) DumpObject(*ch, depth + 1, out);
}

CommandRegistrar registrar([] {
    Commands::Register("focus", {1, 1, OnOff, [](ScriptContext& c) {
                                     c.engine.SetApplicationFocus(c.line.args[0] == "on");
                                 }});
    Commands::Register("pause", {1, 1, OnOff, [](ScriptContext& c) {
                                     c.engine.SetApplicationPause(c.line.args[0] == "on");
                                 }});
    Commands::Register("quit", {0, 0, nullptr, [](ScriptContext& c) { c.quit = true; }});
    Commands::Register("log", {1, -1, nullptr, [](ScriptContext& c) {
                                   engine::LogInfo("script: {}", Join(c.line.args, 0));
                               }});
    Commands::Register("dump", {1, 1,
                                [](const std::vector<std::string>& a) -> std::string {
                                    return a[0] == "scene" || a[0] == "ui" ? "" : "dump scene or dump ui";
                                },
                                [](ScriptContext& c) {
                                    if (c.line.args[0] != "scene") {
                                        engine::Log::WriteBlock(engine::LogLevel::Info, DumpUi(c.engine));
                                        return;
                                    }
                                    std::string out = fmt::format("--- scene dump at {:.2f} s ---\n",
                                                                  engine::Time::unscaledTime());
                                    for (engine::Scene* s : c.engine.loadedScenes()) {
                                        out += fmt::format("scene {} '{}'\n", s->buildIndex(), s->name());
                                        for (const auto& r : s->roots()) DumpObject(*r, 1, out);
                                    }
                                    engine::Log::WriteBlock(engine::LogLevel::Info, out);
                                }});
    Commands::Register("expect",
                       {1, -1,
                        [](const std::vector<std::string>& a) -> std::string {
                            auto it = Expectations().find(a[0]);
                            if (it == Expectations().end()) return "unknown check '" + a[0] + "'";
                            if (static_cast<int>(a.size()) - 1 < it->second.spec.minArgs)
                                return "missing argument for expect " + a[0];
                            if (!it->second.validate) return "";
                            std::string err =
                                it->second.validate(std::vector<std::string>(a.begin() + 1, a.end()));
                            return err.empty() ? "" : "expect " + a[0] + ": " + err;
                        },
                        [](ScriptContext& c) {
                            auto& spec = Expectations().at(c.line.args[0]).spec;
                            std::vector<std::string> rest(c.line.args.begin() + 1, c.line.args.end());
                            std::string found = spec.run(c.engine, rest);
                            if (!found.empty()) c.Fail(found);
                        }});

    RegisterExpectation("log", {1, [](engine::Engine&, const std::vector<std::string>& a) -> std::string {
                                    std::string text = Join(a, 0);
                                    return RunnerLogContains(text) ? "" : "no log line contains \"" + text + "\"";
                                }});
    auto activeCheck = [](bool wantActive) {
        return [wantActive](engine::Engine&, const std::vector<std::string>& a) -> std::string {
            engine::Object* o = engine::FindIncludingInactive(a[0]);
            if (!o) return "no object " + a[0];
            if (o->activeInHierarchy() == wantActive) return "";
            return a[0] + (wantActive ? " is inactive" : " is active");
        };
    };
    RegisterExpectation("active", {1, activeCheck(true)});
    RegisterExpectation("inactive", {1, activeCheck(false)});
    RegisterExpectation("scene",
                        {1,
                         [](engine::Engine& e, const std::vector<std::string>& a) -> std::string {
                             long long want = 0;
                             ParseWholeNumber(a[0], -1, INT_MAX, want);
                             int have = e.activeScene().buildIndex();
                             return have == want ? "" : fmt::format("active scene is {}", have);
                         }},
                        [](const std::vector<std::string>& a) -> std::string {
                            long long index = 0;
                            return a.size() == 1 && ParseWholeNumber(a[0], -1, INT_MAX, index)
                                       ? ""
                                       : "expected a scene build index, not '" + Join(a, 0) + "'";
                        });
    RegisterExpectation("timescale",
                        {1,
                         [](engine::Engine&, const std::vector<std::string>& a) -> std::string {
                             double want = 0;
                             ParseFiniteNumber(a[0], want);
                             float have = engine::Time::timeScale();
                             return std::fabs(have - want) < 1e-4 ? ""
                                                                  : fmt::format("time scale is {}", have);
                         }},
                        [](const std::vector<std::string>& a) -> std::string {
                            double v = 0;
                            return a.size() == 1 && ParseFiniteNumber(a[0], v)
                                       ? ""
                                       : "expected a number, not '" + Join(a, 0) + "'";
                        });
});
}  // namespace

void RegisterExpectation(const std::string& kind, ExpectationSpec spec) {
    Expectations()[kind] = {std::move(spec), nullptr};
}

void RegisterExpectation(const std::string& kind, ExpectationSpec spec, ExpectationValidator validate) {
    Expectations()[kind] = {std::move(spec), std::move(validate)};
}

}  // namespace app
