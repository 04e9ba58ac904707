// The physics report hooks a component overrides are found when it is added, whatever the access
// of the override; an object keeps the union of its components', also after one is destroyed.
#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

namespace {

using engine::Component;

// Overrides no hook, so its row expects a mask of 0.
struct Plain : engine::Behaviour {};
struct PublicStay : engine::Behaviour {
    void OnTriggerStay(engine::Collider&) override {}
};
struct ProtectedEnter : engine::Behaviour {
protected:
    void OnTriggerEnter(engine::Collider&) override {}
};
struct PrivateCollisionExit : engine::Behaviour {
private:
    void OnCollisionExit(const engine::Collision&) override {}
};
// Declares nothing itself, so the trigger bit expected for it can only come from ProtectedEnter.
struct Inherits : ProtectedEnter {};  // the override of a base class counts
struct Both : engine::Behaviour {
    void OnTriggerExit(engine::Collider&) override {}
    void OnCollisionStay(const engine::Collision&) override {}
};

}  // namespace

TEST(ReportHooks, FoundPerClassAndUnitedPerObject) {
    engine::testing::World w;
    struct Row {
        const char* name;
        // AddComponent needs its type at compile time. Lambdas without captures convert to this
        // plain function pointer, so one loop can run rows that each add a different type.
        Component* (*add)(engine::Object&);
        unsigned expect;
    };
    const unsigned T = Component::kReportTrigger, C = Component::kReportCollision;
    const std::vector<Row> rows = {
        {"plain", [](engine::Object& o) -> Component* { return &o.AddComponent<Plain>(); }, 0},
        {"public stay", [](engine::Object& o) -> Component* { return &o.AddComponent<PublicStay>(); }, T},
        {"protected enter", [](engine::Object& o) -> Component* { return &o.AddComponent<ProtectedEnter>(); }, T},
        {"private collision exit", [](engine::Object& o) -> Component* { return &o.AddComponent<PrivateCollisionExit>(); }, C},
        {"inherited", [](engine::Object& o) -> Component* { return &o.AddComponent<Inherits>(); }, T},
        {"both", [](engine::Object& o) -> Component* { return &o.AddComponent<Both>(); }, T | C},
    };
    // Each row gets an object of its own, so the object's mask must equal that of the one
    // component added.
    for (const Row& r : rows) {
        engine::Object& o = w.Create(r.name);
        EXPECT_EQ(r.add(o)->reportHooks(), r.expect) << r.name;
        EXPECT_EQ(o.reportHooks(), r.expect) << r.name;
        // The transform answers the same query with 0, so it adds nothing to the object's union.
        EXPECT_EQ(o.transform().reportHooks(), 0u);
    }
    engine::Object& mixed = w.Create("Mixed");
    mixed.AddComponent<Plain>();
    auto& stay = mixed.AddComponent<PublicStay>();
    mixed.AddComponent<PrivateCollisionExit>();
    EXPECT_EQ(mixed.reportHooks(), T | C);
    // Only PublicStay brought the trigger bit and Plain brings none, so the union drops from T | C
    // to C. It is read after a stepped frame, once the destruction has taken effect.
    engine::Destroy(stay);
    w.StepFrames(1);
    EXPECT_EQ(mixed.reportHooks(), C);
}
