// The demo guide arrow in the demo city: from the live player's spawn a trail of arrows runs over
// the city's navigation mesh to the park marker in block 7.
#include "content/city.h"
#include "content/gameplay_rig.h"
#include "content/guide_arrow_demo.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "gameplay/dynamic_arrow_path.h"
#include "gameplay/game_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GuideArrowDemo, LeadsFromThePlayerToThePark) {
    engine::testing::World w;
    content::GameplayRig rig;
    content::GuideArrowDemo demo;
    w.Build([&](engine::Scene& s) {
        const content::City city = content::BuildCity(s);
        rig = content::BuildGameplayRig(s, {.spawn = city.playerSpawn, .ground = false});
        demo = content::AddGuideArrowDemo(s, &city);
    });
    ASSERT_TRUE(demo.arrow);
    w.StepFrames(3);
    ASSERT_TRUE(rig.gm->player);
    EXPECT_EQ(DynamicArrowPath::Instance.get(), demo.arrow);
    EXPECT_EQ(demo.arrow->trailStart(), rig.gm->player.get());
    const auto& arrows = demo.arrow->arrowObjects();
    ASSERT_GT(arrows.size(), 20u);  // the park is some 80 m away
    const engine::Vector3 start = rig.gm->player->position();
    const engine::Vector3 park = demo.target->transform().position();
    const engine::Vector3 first = arrows.front()->transform().position();
    const engine::Vector3 last = arrows.back()->transform().position();
    EXPECT_NEAR(std::hypot(first.x - start.x, first.z - start.z), 2.0f, 0.5f);
    EXPECT_LE(std::hypot(last.x - park.x, last.z - park.z), 2.5f);
    for (const auto& a : arrows) {
        EXPECT_TRUE(a->activeSelf());
        EXPECT_TRUE(a->GetComponentInChildren<engine::MeshRenderer>());
    }
}

}  // namespace
