// The demo props in the demo city's park: the football leaps, the glider loops over the park
// facing its centre, the route is drawn closed, the frame-rate label runs.
#include "content/city.h"
#include "content/props_demo.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"
#include "engine/ui/text.h"
#include "gameplay/football_bounce.h"
#include "gameplay/fps_display.h"
#include "gameplay/smooth_waypoint_mover.h"
#include "gameplay/waypoint_path.h"

#include <gtest/gtest.h>

namespace {

TEST(PropsDemo, TheParkPropsRun) {
    engine::testing::World w;
    content::DemoProps props;
    const content::CityOptions options;
    w.Build([&](engine::Scene& s) {
        content::BuildCity(s, options);
        props = content::AddDemoProps(s, options);
    });
    ASSERT_TRUE(props.football && props.glider && props.route && props.fps);
    const engine::Vector3 park = content::BlockCenter(options, 7);
    engine::Transform& ball = props.football->transform();

    w.StepSeconds(4.0f);
    EXPECT_LT(ball.position().y, 0.2f) << "the ball rests on the park";
    float top = 0.0f;
    for (int i = 0; i < 120; ++i) {  // 4 s .. 6 s: the first kick at 5 s
        w.StepFrames(1);
        top = std::max(top, ball.position().y);
    }
    EXPECT_GT(top, 0.8f) << "kicked up";

    // Hidden and shown again, the ball is kicked at once.
    ball.object().SetActive(false);
    w.StepSeconds(3.0f);
    const float before = props.football->rb->velocity().y;
    ball.object().SetActive(true);
    w.StepFrames(2);  // one physics step: the impulse, less one step of gravity
    EXPECT_NEAR(props.football->rb->velocity().y - before, 5.0f - 9.81f * 0.02f, 0.05f);

    EXPECT_GE(props.glider->currentIndex, 1) << "the glider reached its first corner";
    const engine::Vector3 toCentre = park - props.glider->transform().position();
    EXPECT_GT(engine::math::Dot(props.glider->transform().forward(),
                                engine::math::Normalized(engine::Vector3(toCentre.x, 0.0f, toCentre.z))),
              0.9f)
        << "facing the park's centre";

    const WaypointPath::Drawing d = props.route->OnDrawGizmos();
    EXPECT_EQ(d.spheres.size(), 5u);
    EXPECT_EQ(d.lines.size(), 4u);
    ASSERT_TRUE(props.fps->fpsText);
    EXPECT_EQ(props.fps->fpsText->text().rfind("FPS: ", 0), 0u);
}

}  // namespace
