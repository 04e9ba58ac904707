// City-block activation through real trigger contacts: the player model (BlockTrigger) walks
// through "block" volumes, GameManager keeps the id list, AITrafficPedManager shows and hides.
#include "content/gameplay_rig.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "npc/ai_traffic_ped_manager.h"
#include "npc/block_id.h"
#include "npc/block_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector3;
using engine::testing::World;
using ObjectRef = engine::Ref<engine::Object>;

namespace {

constexpr const char* kEnterLine = "player enter wotj n;pcl";

// Volumes along X on a 100 m ground: block 1 spans x -10..10, block 2 x 5..25 (they overlap on
// 5..10). Objects: a in 1, b in 2, shared in 1 then 2, c in 3 (a block without a volume).
struct Fixture {
    World w;
    content::GameplayRig rig;
    ObjectRef a, b, shared, c;
    engine::Ref<AITrafficPedManager> manager;

    explicit Fixture(bool withManager = true) {
        w.Build([&](engine::Scene& s) {
            content::RigOptions ro;
            ro.spawn = {-40.0f, 0.0f, 0.0f};
            rig = content::BuildGameplayRig(s, ro);
            rig.male->AddComponent<BlockTrigger>();
            rig.female->AddComponent<BlockTrigger>();
            Volume(s, "BlockVolume1", 1, 0.0f, 20.0f);
            Volume(s, "BlockVolume2", 2, 15.0f, 20.0f);
            a = s.CreateObject("a");
            b = s.CreateObject("b");
            shared = s.CreateObject("shared");
            c = s.CreateObject("c");
            if (!withManager) return;
            auto& m = s.CreateObject("AITrafficPedManager").AddComponent<AITrafficPedManager>();
            m.blocks = {{1, {a, shared}}, {2, {b, shared}}, {3, {c}}};
            manager = m;
        });
        w.StepFrames(3);
    }

    static engine::Object& Volume(engine::Scene& s, const std::string& name, int id, float x, float width,
                                  const char* tag = "block", bool withId = true) {
        engine::Object& v = s.CreateObject(name);
        v.tag = tag;
        v.transform().SetPosition({x, 5.0f, 0.0f});
        auto& box = v.AddComponent<engine::BoxCollider>();
        box.SetSize({width, 20.0f, 20.0f});
        box.SetIsTrigger(true);
        if (withId) v.AddComponent<BlockId>().id = id;
        return v;
    }

    GameManager& gm() { return *rig.gm; }
    void WalkTo(float x) {
        rig.gm->player->SetPosition({x, 0.0f, 0.0f});
        w.StepFrames(3);
    }
    // Which of a, b, shared, c are active, as "1010".
    std::string Shown() const {
        std::string out;
        for (const ObjectRef& o : {a, b, shared, c}) out += o && o->activeSelf() ? '1' : '0';
        return out;
    }
};

TEST(BlockActivation, WalkingThroughOverlappingVolumesFollowsTheBlocksThatHoldThePlayer) {
    Fixture f;
    ASSERT_TRUE(f.rig.gm->player);
    EXPECT_EQ(f.Shown(), "1111");  // nothing runs before the first volume change
    EXPECT_FALSE(f.w.log().Contains(kEnterLine));

    struct Step {
        float x;
        std::vector<int> ids;
        const char* shown;  // a, b, shared, c
    };
    const Step steps[] = {
        {0.0f, {1}, "1000"},      // shared: shown by block 1, hidden again by block 2
        {7.0f, {1, 2}, "1110"},   // a second volume before leaving the first keeps both
        {20.0f, {2}, "0110"},     // leaving block 1 touches only its own objects (and the shared one)
        {-40.0f, {}, "0000"},
        {20.0f, {2}, "0110"},
    };
    for (const Step& s : steps) {
        f.WalkTo(s.x);
        EXPECT_EQ(f.gm().activeBlockIDs, s.ids) << "x " << s.x;
        EXPECT_EQ(f.Shown(), s.shown) << "x " << s.x;
    }
    EXPECT_EQ(f.w.log().Count(kEnterLine), 3);  // entries only; exits log nothing
}

TEST(BlockActivation, ARepeatedEntryOrAnUnlistedExitRunsNoUpdate) {
    Fixture f;
    f.WalkTo(0.0f);
    ASSERT_EQ(f.gm().activeBlockIDs, std::vector<int>{1});
    // Mark the scene by hand: any update would put b back to hidden.
    f.b->SetActive(true);
    // Hiding the model drops its contact without an exit; showing it again is a fresh entry.
    f.rig.gm->player->object().SetActive(false);
    f.w.StepFrames(3);
    f.rig.gm->player->object().SetActive(true);
    f.w.StepFrames(3);
    EXPECT_EQ(f.w.log().Count(kEnterLine), 2);
    EXPECT_EQ(f.gm().activeBlockIDs, std::vector<int>{1});
    EXPECT_TRUE(f.b->activeSelf());
    f.gm().AddBlock(1);
    f.gm().RemoveBlock(2);
    EXPECT_EQ(f.gm().activeBlockIDs, std::vector<int>{1});
    EXPECT_TRUE(f.b->activeSelf());
}

TEST(BlockActivation, AnIdWithoutABlockShowsNothingAndDestroyedObjectsAreSkipped) {
    Fixture f;
    engine::Destroy(*f.a);
    f.w.StepFrames(1);
    ASSERT_FALSE(f.a);
    f.gm().AddBlock(99);
    EXPECT_EQ(f.gm().activeBlockIDs, std::vector<int>{99});
    EXPECT_EQ(f.Shown(), "0000");
    f.gm().AddBlock(3);
    EXPECT_EQ(f.gm().activeBlockIDs, (std::vector<int>{99, 3}));
    EXPECT_EQ(f.Shown(), "0001");
    f.gm().RemoveBlock(99);
    EXPECT_EQ(f.gm().activeBlockIDs, std::vector<int>{3});
    EXPECT_EQ(f.Shown(), "0001");
}

TEST(BlockActivation, VolumesWithoutTheTagOrTheIdChangeNothing) {
    struct Case {
        const char* tag;
        bool withId;
        bool logs;
    };
    for (const Case k : {Case{"Untagged", true, false}, Case{"block", false, true}}) {
        Fixture f;
        f.w.Build([&](engine::Scene& s) { Fixture::Volume(s, "Odd", 4, -30.0f, 10.0f, k.tag, k.withId); });
        f.w.StepFrames(1);
        f.WalkTo(-30.0f);
        f.WalkTo(-40.0f);
        EXPECT_TRUE(f.gm().activeBlockIDs.empty()) << k.tag;
        EXPECT_EQ(f.Shown(), "1111") << k.tag;
        EXPECT_EQ(f.w.log().Count(kEnterLine), k.logs ? 1 : 0) << k.tag;
    }
}

TEST(BlockActivation, WithoutAManagerOnlyTheIdListChanges) {
    Fixture f(false);
    EXPECT_FALSE(AITrafficPedManager::instance);
    f.WalkTo(7.0f);
    EXPECT_EQ(f.gm().activeBlockIDs, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.Shown(), "1111");
}

TEST(BlockActivation, WithoutTheGameManagerTheTriggerOnlyLogs) {
    Fixture f;
    engine::Transform& model = *f.rig.gm->player;
    engine::Destroy(f.rig.gm->object());
    f.w.StepFrames(1);
    ASSERT_FALSE(GameManager::instance);
    model.SetPosition({0.0f, 0.0f, 0.0f});
    f.w.StepFrames(3);
    EXPECT_EQ(f.w.log().Count(kEnterLine), 1);
    EXPECT_EQ(f.Shown(), "1111");
}

TEST(BlockActivation, ALaterManagerReplacesTheEarlierOne) {
    Fixture f;
    engine::Ref<AITrafficPedManager> later;
    f.w.Build([&](engine::Scene& s) {
        auto& m = s.CreateObject("SecondManager").AddComponent<AITrafficPedManager>();
        m.blocks = {{2, {f.b}}};
        later = m;
    });
    ASSERT_TRUE(AITrafficPedManager::instance == later);
    f.WalkTo(0.0f);
    EXPECT_EQ(f.Shown(), "1011");  // only the second manager's block 2 is hidden
    engine::Destroy(*later);
    f.w.StepFrames(1);
    EXPECT_FALSE(AITrafficPedManager::instance);  // the earlier one is not restored
    f.WalkTo(20.0f);
    EXPECT_EQ(f.Shown(), "1011");
}

}  // namespace
