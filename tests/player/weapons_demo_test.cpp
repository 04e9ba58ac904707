// The weapons demo on the rig, through its buttons only: draw the rifle, aim, shoot the target
// NPC down, punch the pedestrian and fire the second gun.
#include "weapons_rig.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/ui/ui.h"
#include "npc/npc_ai.h"

#include <gtest/gtest.h>

using weapons_test::WeaponsRig;

namespace {

TEST(WeaponsDemo, DrawAimShootPunchAndSecondGun) {
    content::WeaponTargets targets;
    WeaponsRig f([&](engine::Scene& s, WeaponsRig&) { targets = content::AddWeaponTargets(s, {0.0f, 0.0f, 0.0f}); });
    auto tap = [&](const char* name, float after) {
        engine::UI::Tap(name);
        f.w.StepSeconds(after);
    };
    f.w.StepSeconds(1.0f);
    EXPECT_TRUE(f.gm().isinPED);  // the pedestrian stands against the player

    tap("riflegunbutton", 0.5f);
    tap("aimbutton", 0.5f);
    for (int i = 0; i < 4; ++i) tap("fireBtn", 0.3f);
    EXPECT_EQ(f.w.log().Count("----- BULLET INFO -----"), 4);
    EXPECT_TRUE(targets.npc->isDead());
    f.w.StepSeconds(5.0f);
    EXPECT_FALSE(targets.npc->object().activeSelf());  // hidden after its death

    tap("riflegunbutton", 0.5f);  // holster: the punch button comes back
    tap("punchBtn", 0.3f);
    EXPECT_TRUE(f.w.log().Contains("player hitting PED"));
    EXPECT_FLOAT_EQ(targets.ped->GetComponent<engine::NavMeshAgent>()->speed, 0.0f);
    f.w.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(targets.ped->GetComponent<engine::NavMeshAgent>()->speed, 1.5f);

    tap("riflegunbutton", 0.5f);
    tap("nextGunBtn", 0.5f);
    EXPECT_TRUE(f.weapons.male.mine->activeSelf());
    tap("gunMineBtn", 0.5f);
    EXPECT_TRUE(f.w.log().Contains("❌ No hit (ignored layers or nothing hit)") ||
                f.w.log().Contains("🎯 Target hit: Ground"));
    EXPECT_EQ(f.w.log().CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(f.w.log().CountLevel(engine::LogLevel::Warning), 0);
}

}  // namespace
