// Ray, sphere-cast and overlap queries against exact answers: the nearest of several, rays that
// start inside a collider, masks, the three trigger modes, zero directions and distance limits.
#include "physics_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace engine;

namespace {

// For answers computed straight from the shapes. Positions reached by stepping get a looser 1e-3.
constexpr float kTol = 1e-4f;

// Wall (front face z = 9.5), Ball (r 1 at z 10), Post (capsule, caps at y = +-1), trigger Mist
// (front face z = 4), Far on layer 8 (front face z = 19.5), Ramp (a box turned 45 degrees) and a
// StaticBoxSet of two boxes at z 10 and 14.
struct QueryScene {
    engine::testing::World w;
    // Each target has its own x lane (0, 5, -5, 10, 20), so a ray along z meets only the shapes of
    // its lane. Moving or widening one can change the expected answers of other tests.
    QueryScene() {
        Box("Wall", {0, 0, 10}, {4, 4, 1});
        auto& ball = w.Create("Ball");
        ball.transform().SetPosition({5, 0, 10});
        ball.AddComponent<SphereCollider>().SetRadius(1);
        auto& post = w.Create("Post");
        post.transform().SetPosition({-5, 0, 10});
        auto& cap = post.AddComponent<CapsuleCollider>();
        cap.SetRadius(0.5f);
        // The height includes the caps: 3 / 2 - 0.5 puts the cap centres 1 m from the middle, and
        // the tips at y = +-1.5.
        cap.SetHeight(3);
        Box("Mist", {0, 0, 5}, {2, 2, 2}).SetIsTrigger(true);
        Box("Far", {0, 0, 20}, {4, 4, 1}).object().layer = 8;
        auto& ramp = Box("Ramp", {10, 0, 10}, {2, 2, 2});
        ramp.transform().SetRotation(math::Euler(0, 45, 0));
        auto& blocks = w.Create("Blocks");
        auto& set = blocks.AddComponent<StaticBoxSet>();
        set.AddBox({20, 0, 10}, {2, 2, 2});
        set.AddBox({20, 0, 14}, {2, 2, 2});
        // The ramp was turned after its collider was made, and queries don't see a changed
        // transform until a sync or a physics step.
        Physics::SyncTransforms();
    }
    BoxCollider& Box(const char* name, Vector3 at, Vector3 size) {
        auto& o = w.Create(name);
        o.transform().SetPosition(at);
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize(size);
        return b;
    }
};

struct RayCase {
    const char* name;
    Vector3 origin, dir;
    float maxDistance;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    bool globalTriggers;
    const char* expect;  // nullptr: no hit
    // Measured along the normalised direction. It also gives the expected hit point, so the table
    // holds no point of its own. Unused when `expect` is null, like the normal.
    float distance;
    Vector3 normal;
};

const float kInf = math::Infinity;
const auto kGlobal = QueryTriggerInteraction::UseGlobal;
const auto kIgnore = QueryTriggerInteraction::Ignore;
const auto kCollide = QueryTriggerInteraction::Collide;
const LayerMask kAll = LayerMask::all();
const Vector3 kFwd{0, 0, 1};
const Vector3 kBack{0, 0, -1};

}  // namespace

// Each limit has a row on both sides: 9.4 falls short of the wall face at 9.5, while 9.5 exactly
// still hits. A collider around the origin is skipped, not reported at distance 0. In the box set
// this goes box by box: from z = 10, inside the first box, the ray still finds the second one's
// face at 13, so the distance is 3.
TEST(Queries, RaycastTable) {
    QueryScene s;
    // The turned ramp has half size 1, so its front edge stands at z = 10 - r2 on x = 10. Its
    // faces fall back at 45 degrees, so a ray half a metre to the side travels 0.5 farther.
    const float r2 = std::sqrt(2.0f);
    // The curved rows come from right triangles. At y = 1.3 the ray passes 0.3 above the cap
    // centre of a 0.5 radius, so it meets the cap sqrt(0.25 - 0.09) = 0.4 before z = 10: distance
    // 9.6, normal (0, 0.3, -0.4) / 0.5. Half a metre off the ball's centre gives sqrt(1 - 0.25) in
    // the same way.
    const std::vector<RayCase> cases = {
        {"triggers hit by default", {0, 0, 0}, kFwd, kInf, kAll, kGlobal, true, "Mist", 4, kBack},
        {"triggers ignored", {0, 0, 0}, kFwd, kInf, kAll, kIgnore, true, "Wall", 9.5f, kBack},
        {"global setting off", {0, 0, 0}, kFwd, kInf, kAll, kGlobal, false, "Wall", 9.5f, kBack},
        {"collide overrides the global setting", {0, 0, 0}, kFwd, kInf, kAll, kCollide, false, "Mist", 4, kBack},
        {"origin inside a trigger skips it", {0, 0, 5}, kFwd, kInf, kAll, kGlobal, true, "Wall", 4.5f, kBack},
        {"origin inside a solid skips it", {0, 0, 10}, kFwd, kInf, kAll, kGlobal, true, "Far", 9.5f, kBack},
        {"origin on the face counts as inside", {0, 0, 9.5f}, kFwd, kInf, kAll, kGlobal, true, "Far", 10, kBack},
        {"mask leaves layer 8 out", {0, 0, 10.6f}, kFwd, kInf, ~LayerMask::Of(8), kGlobal, true, nullptr, 0, {}},
        {"mask of layer 8 alone", {0, 0, 0}, kFwd, kInf, LayerMask::Of(8), kGlobal, true, "Far", 19.5f, kBack},
        {"mask 0 hits nothing", {0, 0, 0}, kFwd, kInf, LayerMask::none(), kGlobal, true, nullptr, 0, {}},
        {"zero direction hits nothing", {0, 0, 0}, {0, 0, 0}, kInf, kAll, kGlobal, true, nullptr, 0, {}},
        {"tiny direction is zero", {0, 0, 0}, {0, 0, 1e-6f}, kInf, kAll, kGlobal, true, nullptr, 0, {}},
        {"short of the wall", {0, 0, 0}, kFwd, 9.4f, kAll, kIgnore, true, nullptr, 0, {}},
        {"reaching exactly to the wall", {0, 0, 0}, kFwd, 9.5f, kAll, kIgnore, true, "Wall", 9.5f, kBack},
        {"negative max distance", {0, 0, 0}, kFwd, -1, kAll, kIgnore, true, nullptr, 0, {}},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, kInf, kAll, kIgnore, true, "Wall", 9.5f, kBack},
        {"wall from above", {0, 10, 10}, {0, -1, 0}, kInf, kAll, kGlobal, true, "Wall", 8, {0, 1, 0}},
        {"sphere head on", {5, 0, 0}, kFwd, kInf, kAll, kGlobal, true, "Ball", 9, kBack},
        {"sphere off centre", {5.5f, 0, 0}, kFwd, kInf, kAll, kGlobal, true, "Ball", 10 - std::sqrt(0.75f),
         {0.5f, 0, -std::sqrt(0.75f)}},
        {"capsule side", {-5, 0.5f, 0}, kFwd, kInf, kAll, kGlobal, true, "Post", 9.5f, kBack},
        {"capsule cap", {-5, 1.3f, 0}, kFwd, kInf, kAll, kGlobal, true, "Post", 9.6f, {0, 0.6f, -0.8f}},
        {"capsule passed above", {-5, 1.6f, 0}, kFwd, 15, kAll, kGlobal, true, nullptr, 0, {}},
        {"turned box face", {10.5f, 0, 0}, kFwd, kInf, kAll, kGlobal, true, "Ramp", 10 - r2 + 0.5f,
         {1 / r2, 0, -1 / r2}},
        {"box set, first box", {20, 0, 5}, kFwd, kInf, kAll, kGlobal, true, "Blocks", 4, kBack},
        {"box set, from inside one box to the other", {20, 0, 10}, kFwd, kInf, kAll, kGlobal, true, "Blocks", 3, kBack},
        {"behind the ray", {0, 0, 30}, kFwd, kInf, kAll, kGlobal, true, nullptr, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, because the setting outlives the query and a row that turns it off
        // would otherwise change the rows after it.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.mask, c.triggers);
        // The overload without a hit record has to agree with the full one in every row, misses
        // included.
        EXPECT_EQ(got, Physics::Raycast(c.origin, c.dir, c.maxDistance, c.mask, c.triggers));
        if (!c.expect) {
            EXPECT_FALSE(got);
            // The record is fresh for each case, so this shows that a miss leaves no collider in
            // it.
            EXPECT_FALSE(hit.collider);
            continue;
        }
        ASSERT_TRUE(got);
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        // Normalised first, since the distance is in metres and not in multiples of `dir`: the row
        // with a direction of length 7 still hits at z = 9.5.
        Vector3 point = c.origin + math::Normalized(c.dir) * c.distance;
        EXPECT_NEAR(math::Distance(hit.point, point), 0.0f, kTol);
        EXPECT_NEAR(math::Distance(hit.normal, c.normal), 0.0f, kTol);
        // These targets have no body, so the hit names the collider's own transform. With a body
        // it is the body's transform, as the Car test below shows.
        EXPECT_EQ(hit.transform.get(), &hit.collider->transform());
        EXPECT_FALSE(hit.rigidbody);
    }
}

TEST(Queries, RaycastAllListsEveryColliderNearestFirst) {
    QueryScene s;
    // Joins the names in the order returned, so comparing the string checks the sorting as well as
    // the set of hits.
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::string out;
        for (const auto& h : hits) out += (out.empty() ? "" : " ") + h.collider->name();
        return out;
    };
    auto all = Physics::RaycastAll(Ray{{0, 0, 0}, kFwd});
    EXPECT_EQ(names(all), "Mist Wall Far");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].distance, 9.5f, kTol);
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, kFwd, kInf, ~LayerMask::Of(8), kIgnore)), "Wall");
    // One hit per collider: the box set reports its nearest box.
    auto set = Physics::RaycastAll({20, 0, 0}, kFwd);
    ASSERT_EQ(set.size(), 1u);
    // The first box's face is at 10 - 1 = 9; the second one, at 13, is left out.
    EXPECT_NEAR(set[0].distance, 9, kTol);
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, kFwd, kInf, LayerMask::none()).empty());
}

TEST(Queries, SphereCastTable) {
    QueryScene s;
    struct Case {
        const char* name;
        Vector3 origin;
        float radius;
        Vector3 dir;
        const char* expect;
        // How far the sphere's centre travels, not how far away the contact is: for the wall, 9.5
        // - 0.5 = 9.
        float distance;
        // The normal points from the contact toward the sphere's centre. In the edge row the
        // centre passes 0.3 beside the edge at x = 2, so it stops sqrt(0.25 - 0.09) = 0.4 short of
        // z = 9.5, at 9.1, and the normal is (0.3, 0, -0.4) / 0.5.
        Vector3 point, normal;
    };
    const std::vector<Case> cases = {
        {"face of the wall", {0, 0, 0}, 0.5f, kFwd, "Wall", 9, {0, 0, 9.5f}, kBack},
        {"edge of the wall", {2.3f, 0, 0}, 0.5f, kFwd, "Wall", 9.1f, {2, 0, 9.5f}, {0.6f, 0, -0.8f}},
        {"sphere", {5, 0, 0}, 0.5f, kFwd, "Ball", 8.5f, {5, 0, 9}, kBack},
        {"capsule side", {-5, 0, 0}, 0.25f, kFwd, "Post", 9.25f, {-5, 0, 9.5f}, kBack},
        {"start touching the wall skips it", {0, 0, 9}, 1, kFwd, "Far", 9.5f, {0, 0, 19.5f}, kBack},
        {"zero radius is a ray", {0, 0, 0}, 0, kFwd, "Wall", 9.5f, {0, 0, 9.5f}, kBack},
        {"zero direction", {0, 0, 0}, 0.5f, {0, 0, 0}, nullptr, 0, {}, {}},
        {"missing everything", {0, 50, 0}, 0.5f, kFwd, nullptr, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // Triggers are ignored here, or Mist would stop the casts along x = 0 before they reach
        // the wall. The default is tried once after the loop.
        bool got = Physics::SphereCast(c.origin, c.radius, c.dir, hit, kInf, kAll, kIgnore);
        if (!c.expect) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.collider->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        EXPECT_NEAR(math::Distance(hit.point, c.point), 0.0f, kTol);
        EXPECT_NEAR(math::Distance(hit.normal, c.normal), 0.0f, kTol);
    }
    RaycastHit hit;
    EXPECT_TRUE(Physics::SphereCast(Ray{{0, 0, 0}, kFwd}, 0.5f, hit));
    EXPECT_EQ(hit.collider->name(), "Mist");  // the global setting: triggers hit
}

TEST(Queries, OverlapSphereAndCheckSphere) {
    QueryScene s;
    auto names = [](const std::vector<Collider*>& cs) {
        std::string out;
        for (Collider* c : cs) out += (out.empty() ? "" : " ") + c->name();
        return out;
    };
    // The sphere reaches z = 9.6, just past the wall face at 9.5; a radius of 2.4 ends at 9.4. The
    // list isn't sorted by distance: Mist is nearer, yet Wall comes first, which is the order the
    // scene made them in.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 2.6f)), "Wall Mist");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 2.4f)), "Mist");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 2.6f, LayerMask::all(), kIgnore)), "Wall");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 10}, 0.1f)), "Wall");  // inside counts
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 2.6f, LayerMask::none())), "");
    // The ball's front is at z = 9. This sphere reaches 9.1, the next one only 8.9.
    EXPECT_TRUE(Physics::CheckSphere({5, 0, 8.6f}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({5, 0, 8.4f}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 30}, 1));
}

TEST(Queries, ClosestPointAndBounds) {
    QueryScene s;
    auto* wall = Find("Wall")->GetComponent<Collider>();
    EXPECT_NEAR(math::Distance(wall->ClosestPoint({0, 0, 0}), Vector3(0, 0, 9.5f)), 0, kTol);
    // Each coordinate is clamped to the box on its own: x and y to 2, z to the front face.
    EXPECT_NEAR(math::Distance(wall->ClosestPoint({5, 5, 5}), Vector3(2, 2, 9.5f)), 0, kTol);
    // Compared exactly, as a point inside must come back unchanged and not pushed to the surface.
    EXPECT_EQ(wall->ClosestPoint({0.5f, 0.5f, 10}), Vector3(0.5f, 0.5f, 10));  // inside: the point itself
    auto* ball = Find("Ball")->GetComponent<Collider>();
    EXPECT_NEAR(math::Distance(ball->ClosestPoint({5, 0, 0}), Vector3(5, 0, 9)), 0, kTol);
    auto* post = Find("Post")->GetComponent<Collider>();
    EXPECT_NEAR(math::Distance(post->ClosestPoint({-5, 5, 10}), Vector3(-5, 1.5f, 10)), 0, kTol);
    Bounds ramp = Find("Ramp")->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(math::Distance(ramp.center, Vector3(10, 0, 10)), 0, kTol);
    // The bounds are axis aligned, so the 45 degree turn widens x and z from 1 to the half
    // diagonal, sqrt(2), and leaves y alone.
    EXPECT_NEAR(math::Distance(ramp.extents, Vector3(std::sqrt(2.0f), 1, std::sqrt(2.0f))), 0, kTol);
    Bounds post3 = post->bounds();
    EXPECT_NEAR(math::Distance(post3.size(), Vector3(1, 3, 1)), 0, kTol);
}

TEST(Queries, HitsFollowBodiesAndReportTheirRigidbody) {
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& car = w.Create("Car");
    car.transform().SetPosition({0, 10, 0});
    auto& rb = car.AddComponent<Rigidbody>();
    // Without gravity the velocity set below is the only thing that moves the car, so its path can
    // be worked out exactly.
    rb.SetUseGravity(false);
    auto& hull = w.Create("Hull", &car.transform());
    hull.transform().SetLocalPosition({0, 1, 0});
    hull.AddComponent<BoxCollider>().SetSize({2, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));  // before any step
    // The hull is centred at 10 + 1 = 11 and is 1 m high, so its underside is at 10.5.
    EXPECT_NEAR(hit.distance, 10.5f, kTol);
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    // The collider sits on the child but the body on the parent: the hit reports the body's
    // transform, while `collider` still names the hull.
    EXPECT_EQ(hit.transform.get(), &car.transform());
    EXPECT_EQ(hit.collider.get(), hull.GetComponent<Collider>());

    rb.SetVelocity({0, -5, 0});
    // Ten steps of 0.02 s at 5 m/s. The hull moves with its parent's body, so its underside comes
    // down to 9.5.
    w.StepFrames(10);  // 0.2 s: 1 m down
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(car.transform().position().y, 9.0f, 1e-3f);
}

TEST(Queries, ARayFromInsideItsOwnCapsuleSeesPastIt) {
    engine::testing::World w;
    auto& npc = w.Create("Npc");
    auto& cap = npc.AddComponent<CapsuleCollider>();
    cap.SetHeight(2);
    cap.SetRadius(0.4f);
    npc.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& wall = w.Create("Wall");
    wall.transform().SetPosition({0, 0, 5});
    wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    RaycastHit hit;
    // The capsule is centred on the origin and its straight part runs to y = +-0.6, so the ray
    // starts well inside it. No mask is needed to leave the caster out; the first hit is the wall
    // face at 5 - 0.5.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, kFwd, hit, 12, LayerMask::all(), kIgnore));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
}

TEST(Queries, NoPhysicsWorldMeansNoHits) {
    engine::testing::World w;
    RaycastHit hit;
    // This world holds no collider or body, and queries must still answer with a plain miss or an
    // empty list.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kFwd, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

// Short queries (a wheel's probe, a short ray) and long ones are answered from different places;
// both see colliders made, moved, teleported and removed at the same moments.
TEST(Queries, ShortAndLongRaysSeeTheSameWorldAsItChanges) {
    // With one physics step per frame, StepFrames(1) is exactly the moment at which moved
    // transforms reach the queries.
    engine::testing::World w{physics_test::StepPerFrame()};
    auto shortRay = [](Vector3 at) {
        RaycastHit hit;
        // Runs from 2 m above the point to 1 m below it. The long ray covers 200 m each way, so
        // both cross the same colliders near y = 0.
        return Physics::Raycast(at + Vector3(0, 2, 0), {0, -1, 0}, hit, 3.0f) ? hit.collider->name() : std::string("-");
    };
    auto longRay = [](Vector3 at) {
        RaycastHit hit;
        return Physics::Raycast(at + Vector3(0, 200, 0), {0, -1, 0}, hit, 400.0f) ? hit.collider->name() : std::string("-");
    };
    // Checks that both rays agree, then returns the name, so each expectation below holds for the
    // two of them.
    auto both = [&](Vector3 at) {
        const std::string s = shortRay(at), l = longRay(at);
        EXPECT_EQ(s, l) << "at " << at.x << " " << at.z;
        return s;
    };
    const Vector3 a{3, 0, 3}, b{40, 0, -20};
    auto& slab = w.Create("Slab");
    slab.transform().SetPosition(a);
    slab.AddComponent<BoxCollider>().SetSize({2, 0.4f, 2});
    EXPECT_EQ(both(a), "Slab");  // at once, before any step
    w.StepFrames(1);
    slab.transform().SetPosition(b);
    // Only the transform has moved so far; the queries still answer from the old place until the
    // sync.
    EXPECT_EQ(both(a), "Slab");  // where the last step left it
    Physics::SyncTransforms();
    EXPECT_EQ(both(a), "-");
    EXPECT_EQ(both(b), "Slab");
    auto& crate = w.Create("Crate");
    crate.transform().SetPosition(a);
    crate.AddComponent<BoxCollider>().SetSize({1, 0.4f, 1});
    crate.AddComponent<Rigidbody>().SetIsKinematic(true);
    EXPECT_EQ(both(a), "Crate");
    w.StepFrames(3);
    // The crate now spans x 2.7 to 3.7 instead of 2.5 to 3.5. The probes at 3.65 and 2.65 lie in
    // the two strips that changed, so a stale position would fail both.
    crate.transform().SetPosition(a + Vector3(0.2f, 0, 0));  // a short move inside its padded box
    w.StepFrames(1);
    EXPECT_EQ(both(a + Vector3(0.65f, 0, 0)), "Crate");
    EXPECT_EQ(both(a - Vector3(0.35f, 0, 0)), "-");
    // One metre above the slab the crate is still below the short ray's start at y = 2, so both
    // rays meet it first.
    crate.transform().SetPosition(b + Vector3(0, 1, 0));  // a teleport far away, onto the slab
    w.StepFrames(1);
    EXPECT_EQ(both(a), "-");
    EXPECT_EQ(both(b), "Crate");
    engine::Destroy(crate);
    w.StepFrames(1);
    EXPECT_EQ(both(b), "Slab");
    slab.GetComponent<BoxCollider>()->SetEnabled(false);
    // Disabling a collider shows at once, with no step or sync, unlike a moved transform.
    EXPECT_EQ(both(b), "-");
}
