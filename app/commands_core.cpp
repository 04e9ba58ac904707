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

std::string DumpUi(engine::Engine& engine);     // app/commands_ui.cpp
std::string DumpScene(engine::Engine& engine);  // app/commands_scene.cpp

namespace {
// The table is built on the first call, so a check registered during static initialisation finds
// it ready whichever source file is initialised first.
std::map<std::string, ExpectationSpec>& Expectations() {
    static std::map<std::string, ExpectationSpec> t;
    return t;
}

// As with the other validators here, an empty text means valid and anything else is the message.
// It reads a[0] unchecked, so a command using it must require at least one argument.
std::string OnOff(const std::vector<std::string>& a) {
    return a[0] == "on" || a[0] == "off" ? "" : "expected on or off";
}

// Joins with single spaces from index `from`: {a, b, c} from 1 gives "b c". A `from` at or past
// the end gives an empty text.
std::string Join(const std::vector<std::string>& a, size_t from) {
    std::string out;
    for (size_t i = from; i < a.size(); ++i) {
        if (i > from) out += ' ';
        out += a[i];
    }
    return out;
}

CommandRegistrar registrar([] {
    Commands::Register("focus", {1, 1, OnOff, [](ScriptContext& c) {
                                     c.engine.SetApplicationFocus(c.line.args[0] == "on");
                                 }});
    Commands::Register("pause", {1, 1, OnOff, [](ScriptContext& c) {
                                     c.engine.SetApplicationPause(c.line.args[0] == "on");
                                 }});
    // Only raises a flag on the context; the handler does not stop the engine itself.
    Commands::Register("quit", {0, 0, nullptr, [](ScriptContext& c) { c.quit = true; }});
    Commands::Register("log", {1, -1, nullptr, [](ScriptContext& c) {
                                   engine::LogInfo("script: {}", Join(c.line.args, 0));
                               }});
    Commands::Register("dump", {1, 1,
                                [](const std::vector<std::string>& a) -> std::string {
                                    return a[0] == "scene" || a[0] == "ui" ? "" : "dump scene or dump ui";
                                },
                                [](ScriptContext& c) {
                                    // The validator admits only "scene" and "ui", so whatever is
                                    // not "scene" here is "ui".
                                    if (c.line.args[0] != "scene") {
                                        engine::Log::WriteBlock(engine::LogLevel::Info, DumpUi(c.engine));
                                        return;
                                    }
                                    engine::Log::WriteBlock(engine::LogLevel::Info, DumpScene(c.engine));
                                }});
    // A second dispatch: the first argument picks a check from the table and the rest belong to
    // that check. A new check therefore needs only RegisterExpectation, not a command of its own.
    Commands::Register("expect",
                       {1, -1,
                        [](const std::vector<std::string>& a) -> std::string {
                            auto it = Expectations().find(a[0]);
                            if (it == Expectations().end()) return "unknown check '" + a[0] + "'";
                            // The check's own name is not counted: "expect scene" has size 1, so 0
                            // < 1 reports the missing argument. The cast keeps the comparison
                            // signed.
                            if (static_cast<int>(a.size()) - 1 < it->second.minArgs) return "missing argument for expect " + a[0];
                            if (!it->second.validate) return "";
                            // The name is cut off, so a check's validator and its run both see
                            // their first argument as a[0].
                            return it->second.validate(std::vector<std::string>(a.begin() + 1, a.end()));
                        },
                        [](ScriptContext& c) {
                            // at() throws for an unknown name, so this relies on the validator
                            // having accepted the line.
                            auto& spec = Expectations().at(c.line.args[0]);
                            std::vector<std::string> rest(c.line.args.begin() + 1, c.line.args.end());
                            std::string found = spec.run(c.engine, rest);
                            // A check returns an empty text when it holds, else what was found
                            // instead, which becomes the failure.
                            if (!found.empty()) c.Fail(found);
                        }});

    // All words form one text, so "expect log app ready" looks for "app ready".
    RegisterExpectation("log", {1, [](engine::Engine&, const std::vector<std::string>& a) -> std::string {
                                    std::string text = Join(a, 0);
                                    return RunnerLogContains(text) ? "" : "no log line contains \"" + text + "\"";
                                }});
    // Builds both the "active" and the "inactive" check. The inner lambda copies wantActive,
    // because it runs long after this call has returned.
    auto activeCheck = [](bool wantActive) {
        return [wantActive](engine::Engine&, const std::vector<std::string>& a) -> std::string {
            // The search must include inactive objects, or "expect inactive" could never find its
            // target. A missing object fails both checks, so "inactive" does not pass on a
            // misspelt name.
            engine::Object* o = engine::FindIncludingInactive(a[0]);
            if (!o) return "no object " + a[0];
            // Compares the state in the hierarchy, so an object under an inactive parent counts as
            // inactive.
            if (o->activeInHierarchy() == wantActive) return "";
            return a[0] + (wantActive ? " is inactive" : " is active");
        };
    };
    RegisterExpectation("active", {1, activeCheck(true)});
    RegisterExpectation("inactive", {1, activeCheck(false)});
    RegisterExpectation("scene", {1,
                                  [](engine::Engine& e, const std::vector<std::string>& a) -> std::string {
                                      long long want = 0;
                                      // The result can be ignored because the validator below
                                      // parses the same text with the same range; keep the two
                                      // ranges alike.
                                      ParseWholeNumber(a[0], -1, INT_MAX, want);
                                      int have = e.activeScene().buildIndex();
                                      return have == want ? "" : fmt::format("active scene is {}", have);
                                  },
                                  [](const std::vector<std::string>& a) -> std::string {
                                      long long index = 0;
                                      // The size test refuses extra words such as "expect scene 1
                                      // 2", which the minimum count alone lets through. INT_MAX as
                                      // the upper bound keeps the number within the int it is
                                      // compared with.
                                      if (a.size() == 1 && ParseWholeNumber(a[0], -1, INT_MAX, index)) return "";
                                      return "expect scene takes a scene build index, not '" + Join(a, 0) + "'";
                                  }});
    RegisterExpectation("timescale", {1,
                                      [](engine::Engine&, const std::vector<std::string>& a) -> std::string {
                                          double want = 0;
                                          ParseFiniteNumber(a[0], want);
                                          float have = engine::Time::timeScale();
                                          // The scale is a float and the wanted value a double:
                                          // 0.1f differs from 0.1 by about 1.5e-9, so an exact
                                          // comparison would fail. Differences below 0.0001 pass.
                                          if (std::fabs(have - want) < 1e-4) return "";
                                          return fmt::format("time scale is {}", have);
                                      },
                                      [](const std::vector<std::string>& a) -> std::string {
                                          double v = 0;
                                          if (a.size() == 1 && ParseFiniteNumber(a[0], v)) return "";
                                          return "expect timescale takes a finite number, not '" + Join(a, 0) + "'";
                                      }});
});
}  // namespace

// Registering a kind again replaces the earlier check without a message.
void RegisterExpectation(const std::string& kind, ExpectationSpec spec) { Expectations()[kind] = std::move(spec); }

}  // namespace app
