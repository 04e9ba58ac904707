// Shared pieces of the physics tests: a world stepping one physics step per frame and a
// component that writes every trigger and collision report it receives into a shared list.
#pragma once

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/static_box_set.h"
#include "engine/testing/world.h"

#include <string>
#include <vector>

namespace physics_test {

// One physics step per frame.
inline engine::testing::WorldOptions StepPerFrame() {
    engine::testing::WorldOptions o;
    o.frameDt = 0.02f;
    return o;
}

struct EventLog {
    std::vector<std::string> lines;
    std::string Take() {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) out += (i ? "; " : "") + lines[i];
        lines.clear();
        return out;
    }
};

class Recorder : public engine::Behaviour {
public:
    EventLog* log = nullptr;
    bool stays = true;
    void OnTriggerEnter(engine::Collider& o) override { Put("enter", o.name()); }
    void OnTriggerStay(engine::Collider& o) override {
        if (stays) Put("stay", o.name());
    }
    void OnTriggerExit(engine::Collider& o) override { Put("exit", o.name()); }
    void OnCollisionEnter(const engine::Collision& c) override { Put("hit", c.collider ? c.collider->name() : "?"); }
    void OnCollisionStay(const engine::Collision& c) override {
        if (stays) Put("touch", c.collider ? c.collider->name() : "?");
    }
    void OnCollisionExit(const engine::Collision& c) override { Put("part", c.collider ? c.collider->name() : "?"); }

private:
    void Put(const char* what, const std::string& other) {
        if (log) log->lines.push_back(name() + " " + what + " " + other);
    }
};

inline Recorder& Record(engine::Object& o, EventLog& log, bool stays = true) {
    auto& r = o.AddComponent<Recorder>();
    r.log = &log;
    r.stays = stays;
    return r;
}

}  // namespace physics_test
