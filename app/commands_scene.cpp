// Script commands that look at the scene's objects: the text of "dump scene" (each object with its
// tag, world position, whether it is active in the hierarchy and its components) and the check
// "expect moved PATH METRES SECONDS": the object found at PATH covered at least METRES of path
// (the sum of its frame-to-frame distances) over the last SECONDS of scaled game time. Every PATH
// named by such a line is sampled at the end of every frame from the start of the run.
#include "app/play_script.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

namespace app {

// ---- dump scene ----

namespace {

void DumpObject(engine::Object& o, int depth, std::string& out) {
    const engine::Vector3 p = o.transform().position();
    out += fmt::format("{:{}}{}{} [{}] ({:.1f}, {:.1f}, {:.1f}) {}", "", depth * 2, o.name,
                       o.activeSelf() ? "" : " (inactive)", o.tag, p.x, p.y, p.z,
                       o.activeInHierarchy() ? "active" : "inactive in hierarchy");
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

}  // namespace

std::string DumpScene(engine::Engine& engine) {
    std::string out = fmt::format("--- scene dump at {:.2f} s ---\n", engine::Time::unscaledTime());
    for (engine::Scene* s : engine.loadedScenes()) {
        out += fmt::format("scene {} '{}'\n", s->buildIndex(), s->name());
        for (const auto& r : s->roots()) DumpObject(*r, 1, out);
    }
    return out;
}

// ---- expect moved ----

namespace {

struct Sample {
    double time = 0;                        // scaled game time at the end of the frame
    engine::Vector3 position{0.0f};
    std::shared_ptr<engine::LifeToken> who;  // the object found; empty when none was
};

struct Track {
    double keepSeconds = 0;  // the longest window a check of this path asks for
    std::deque<Sample> samples;
};

std::map<std::string, Track>& Tracks() {
    static std::map<std::string, Track> t;
    return t;
}

// A finite number of at least `min` (or above it when `strict`), or an error text.
std::string Bound(const std::string& text, const char* what, double min, bool strict) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v)) return fmt::format("{} must be a finite number, not '{}'", what, text);
    if (strict ? !(v > min) : !(v >= min))
        return fmt::format("{} must be {} {}, not {}", what, strict ? "above" : "at least", min, text);
    return "";
}

std::string ValidateMoved(const std::vector<std::string>& a) {
    if (a.size() != 3) return "expected expect moved PATH METRES SECONDS";
    std::string err = Bound(a[1], "METRES", 0.0, false);
    if (err.empty()) err = Bound(a[2], "SECONDS", 0.0, true);
    return err;
}

void StartTracks(const std::vector<ScriptLine>& lines) {
    Tracks().clear();
    for (const ScriptLine& l : lines) {
        if (l.command != "expect" || l.args.size() != 4 || l.args[0] != "moved") continue;
        Track& t = Tracks()[l.args[1]];
        t.keepSeconds = std::max(t.keepSeconds, std::strtod(l.args[3].c_str(), nullptr));
    }
}

void SampleTracks(engine::Engine&) {
    const double now = engine::Time::timeAsDouble();
    for (auto& [path, track] : Tracks()) {
        Sample s;
        s.time = now;
        if (engine::Object* o = engine::FindIncludingInactive(path)) {
            s.position = o->transform().position();
            s.who = o->lifeToken();
        }
        track.samples.push_back(std::move(s));
        // Keep one sample older than the longest window, so a full window stays measurable.
        while (track.samples.size() > 2 && track.samples[1].time < now - track.keepSeconds) track.samples.pop_front();
    }
}

std::string CheckMoved(engine::Engine&, const std::vector<std::string>& a) {
    const std::string& path = a[0];
    const double metres = std::strtod(a[1].c_str(), nullptr);
    const double seconds = std::strtod(a[2].c_str(), nullptr);
    engine::Object* o = engine::FindIncludingInactive(path);
    if (!o) return "no object " + path;
    auto it = Tracks().find(path);
    const double now = engine::Time::timeAsDouble();
    const double from = now - seconds;
    if (it == Tracks().end() || it->second.samples.empty() || it->second.samples.front().time > from + 1e-9) {
        const double recorded = it == Tracks().end() || it->second.samples.empty()
                                    ? 0.0
                                    : it->second.samples.back().time - it->second.samples.front().time;
        return fmt::format("only {:.2f} s of {} recorded, {} s wanted", recorded, path, seconds);
    }
    const std::deque<Sample>& samples = it->second.samples;
    // The window opens at the last sample at or before its start.
    size_t first = 0;
    while (first + 1 < samples.size() && samples[first + 1].time <= from + 1e-9) ++first;
    const std::shared_ptr<engine::LifeToken>& who = o->lifeToken();
    double length = 0;
    for (size_t i = first; i < samples.size(); ++i) {
        if (samples[i].who != who)
            return fmt::format("{} was another object (or none) at {:.2f} s, within the last {} s", path,
                               samples[i].time, seconds);
        if (i > first) length += engine::math::Distance(samples[i - 1].position, samples[i].position);
    }
    if (length >= metres) return "";
    return fmt::format("{} moved {:.1f} m over the last {} s, not {} m", path, length, seconds, metres);
}

CommandRegistrar registrar([] {
    RegisterExpectation("moved", {3, CheckMoved, ValidateMoved});
    RegisterRunWatcher({StartTracks, SampleTracks});
});

}  // namespace

}  // namespace app
