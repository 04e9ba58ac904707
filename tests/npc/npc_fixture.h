// Shared set-up of the NPC tests: a World on a flat walkable ground (real physics, a navigation
// mesh baked from the scene's colliders), the player model the brains look for, and the demo
// builders for NPCs and cars. Frames of 1/64 s keep tick and wait times exact.
#pragma once

// Options are written with designated initializers, leaving the other fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "content/demo_npcs.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"

#include <functional>
#include <memory>
#include <string>

namespace npctest {

using engine::Vector3;

inline engine::testing::WorldOptions Options() {
    engine::testing::WorldOptions o;
    o.frameDt = 1.0f / 64.0f;
    return o;
}

struct Fixture {
    engine::testing::World w{Options()};

    // Builds with scene semantics: creation steps run when fn returns, after every field is set.
    template <class F>
    void Build(F&& fn) {
        w.Build([&](engine::Scene& s) { fn(s); });
    }

    // A walkable ground of side `size` centred on the origin, top at y = 0.
    engine::Object& Ground(float size = 80.0f) {
        engine::Object* g = nullptr;
        Build([&](engine::Scene& s) {
            g = &s.CreateObject("Ground");
            auto& box = g->AddComponent<engine::BoxCollider>();
            box.SetSize({size, 1.0f, size});
            box.SetCenter({0.0f, -0.5f, 0.0f});
            box.navArea = 0;
        });
        return *g;
    }

    // A solid box (a wall), centre and full size.
    engine::Object& Box(const std::string& name, const Vector3& centre, const Vector3& size, bool trigger = false) {
        engine::Object* o = nullptr;
        Build([&](engine::Scene& s) {
            o = &s.CreateObject(name);
            o->transform().SetPosition(centre);
            auto& box = o->AddComponent<engine::BoxCollider>();
            box.SetSize(size);
            box.SetIsTrigger(trigger);
        });
        return *o;
    }

    // The player model: a kinematic capsule tagged "Player".
    engine::Object& Player(const Vector3& at, const std::string& name = "MalePlayer") {
        engine::Object* o = nullptr;
        Build([&](engine::Scene& s) {
            o = &s.CreateObject(name);
            o->tag = "Player";
            o->transform().SetPosition(at);
            auto& c = o->AddComponent<engine::CapsuleCollider>();
            c.SetCenter({0.0f, 0.9f, 0.0f});
            c.SetRadius(0.3f);
            c.SetHeight(1.8f);
            auto& b = o->AddComponent<engine::Rigidbody>();
            b.SetIsKinematic(true);
            b.SetUseGravity(false);
        });
        return *o;
    }

    engine::Object& Npc(const content::NpcOptions& options) {
        engine::Object* o = nullptr;
        Build([&](engine::Scene& s) { o = &content::BuildNpc(s, options); });
        return *o;
    }

    engine::Object& Car(const content::NpcCarOptions& options) {
        engine::Object* o = nullptr;
        Build([&](engine::Scene& s) { o = &content::BuildNpcCar(s, options); });
        return *o;
    }

    engine::NavigationService& Nav() { return w.engine().Get<engine::NavigationService>(); }
    // Bakes again from the scene's colliders (after walls were added).
    void Rebake() { Nav().Rebake(); }
    // Colliders where their transforms stand now, for queries outside the physics step.
    void Sync() { engine::Physics::SyncTransforms(); }

    // Steps frames until `done` or `seconds` of game time; true when done.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        const double end = w.engine().clock().time + seconds;
        while (w.engine().clock().time < end) {
            if (done()) return true;
            w.StepFrames(1);
        }
        return done();
    }
    double Now() { return w.engine().clock().time; }
    int Logged(const std::string& text) { return w.log().Count(text); }
};

}  // namespace npctest
