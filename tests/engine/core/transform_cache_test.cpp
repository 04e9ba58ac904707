// World transforms are cached per transform: reads after any write above give what composing the
// chain gives, and the world version moves on for every change that can move the world pose.
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace math = engine::math;

// The world pose composed from the local values up the chain, without any cache.
void Compose(const Transform& t, Vector3& position, Quaternion& rotation, Vector3& scale) {
    const Transform* p = t.parent();
    if (!p) {
        position = t.localPosition();
        rotation = t.localRotation();
        scale = t.localScale();
        return;
    }
    Vector3 pp, ps;
    Quaternion pr;
    Compose(*p, pp, pr, ps);
    position = pp + pr * (ps * t.localPosition());
    rotation = math::Normalize(pr * t.localRotation());
    scale = ps * t.localScale();
}

void ExpectComposed(const Transform& t) {
    Vector3 p, s;
    Quaternion r;
    Compose(t, p, r, s);
    EXPECT_EQ(t.position(), p) << t.name();
    EXPECT_EQ(t.rotation(), r) << t.name();
    EXPECT_EQ(t.lossyScale(), s) << t.name();
}

struct Chain {
    engine::testing::World w;
    std::vector<Transform*> levels;
    Chain() {
        Transform* parent = nullptr;
        for (int i = 0; i < 6; ++i) {
            Transform& t = w.Create("L" + std::to_string(i), parent).transform();
            t.SetLocalPosition({1.0f, 0.5f * static_cast<float>(i), -0.25f});
            t.SetLocalRotation(math::Euler(10.0f * static_cast<float>(i), 30.0f, 5.0f));
            t.SetLocalScale(Vector3(1.0f + 0.1f * static_cast<float>(i)));
            levels.push_back(&t);
            parent = &t;
        }
    }
};

}  // namespace

TEST(TransformCache, ReadsFollowEveryWriteUpTheChain) {
    Chain c;
    Transform& leaf = *c.levels.back();
    ExpectComposed(leaf);
    const std::vector<std::function<void()>> writes = {
        [&] { c.levels[0]->SetPosition({5, -2, 7}); },
        [&] { c.levels[2]->SetLocalRotation(math::Euler(0, 90, 0)); },
        [&] { c.levels[1]->SetLocalScale({2, 1, 0.5f}); },
        [&] { c.levels[3]->Rotate({0, 45, 0}, engine::Space::World); },
        [&] { c.levels[4]->Translate({1, 0, 0}); },
        [&] { leaf.SetPositionAndRotation({1, 2, 3}, math::Euler(0, 10, 0)); },
    };
    for (size_t k = 0; k < writes.size(); ++k) {
        SCOPED_TRACE(k);
        // Read the middle first, so some levels are fresh and the ones below stale.
        (void)c.levels[2]->position();
        writes[k]();
        for (Transform* t : c.levels) ExpectComposed(*t);
    }
}

TEST(TransformCache, ReparentingKeepsOrMovesTheWorldPoseAsAsked) {
    Chain c;
    engine::Object& other = c.w.Create("Other");
    other.transform().SetPositionAndRotation({-10, 3, 4}, math::Euler(0, 180, 0));
    Transform& mid = *c.levels[3];
    const Vector3 before = mid.position();
    const Quaternion turned = mid.rotation();
    (void)c.levels.back()->position();  // a fresh leaf goes stale with the move
    mid.SetParent(&other.transform(), true);
    EXPECT_LT(math::Distance(mid.position(), before), 1e-3f);
    EXPECT_LT(math::Angle(mid.rotation(), turned), 1e-2f);
    for (Transform* t : c.levels) ExpectComposed(*t);
    mid.SetParent(&other.transform(), true);  // the same parent again: nothing moves
    mid.SetParent(nullptr, false);
    for (Transform* t : c.levels) ExpectComposed(*t);
    other.transform().SetPosition({0, 0, 0});  // no longer above: the chain stays
    EXPECT_EQ(mid.parent(), nullptr);
    for (Transform* t : c.levels) ExpectComposed(*t);
}

TEST(TransformCache, TheWorldVersionMovesOnForChangesAboveOrHereOnly) {
    Chain c;
    Transform& mid = *c.levels[3];
    engine::Object& sibling = c.w.Create("Sibling", c.levels[2]);
    uint64_t v = mid.worldVersion();
    c.levels[0]->SetPosition({1, 1, 1});
    EXPECT_NE(mid.worldVersion(), v);
    v = mid.worldVersion();
    c.levels[0]->SetPosition({2, 1, 1});  // two writes above before the next read count as a change
    c.levels[1]->SetLocalScale(Vector3(3.0f));
    EXPECT_NE(mid.worldVersion(), v);
    v = mid.worldVersion();
    sibling.transform().SetLocalPosition({9, 9, 9});  // beside: no change
    c.levels[5]->SetLocalPosition({9, 9, 9});         // below: no change
    EXPECT_EQ(mid.worldVersion(), v);
    mid.SetLocalRotation(math::Euler(0, 1, 0));
    EXPECT_NE(mid.worldVersion(), v);
    v = mid.worldVersion();
    mid.SetParent(&sibling.transform(), true);  // a new parent: a change even where the pose stays
    EXPECT_NE(mid.worldVersion(), v);
}
