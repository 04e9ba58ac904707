// Test helpers for the engine core: a component that writes its life-cycle calls to a trace,
// with optional actions to run inside each hook.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/testing/world.h"

#include <functional>
#include <string>
#include <vector>

namespace coretest {

// One trace per test process; every test clears it first (see TraceTest).
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// The trace entries that end with `.hook`, e.g. Only("Start").
inline std::vector<std::string> Only(const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& e : Trace())
        if (e.size() > hook.size() && e.compare(e.size() - hook.size() - 1, std::string::npos, "." + hook) == 0)
            out.push_back(e);
    return out;
}

class Traced : public engine::Behaviour {
public:
    using Action = std::function<void(Traced&)>;
    explicit Traced(std::string id = {}) : id_(std::move(id)) {}

    Action onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    int updates = 0;
    bool traceUpdate = true;

    std::string id() const { return id_.empty() ? name() : id_; }
    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override {
        ++updates;
        if (traceUpdate) Hook("Update", onUpdate);
        else if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool f) override { Trace().push_back(id() + (f ? ".Focus(on)" : ".Focus(off)")); }
    void OnApplicationPause(bool p) override { Trace().push_back(id() + (p ? ".Pause(on)" : ".Pause(off)")); }

private:
    void Hook(const char* what, const Action& action) {
        Trace().push_back(id() + "." + what);
        if (action) action(*this);
    }
    std::string id_;
};

using Lines = std::vector<std::string>;

}  // namespace coretest
