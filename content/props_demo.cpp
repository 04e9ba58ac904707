/*
 * Lays out the park's props as offsets from the centre of the park block. AddGlider makes the
 * marked points first, then gives them to both the drawn path and the mover, so the drawing and
 * the flight share one set of transforms. AddDemoProps adds the ball and the frame-rate label and
 * returns refs to the four components.
 */
#include "content/props_demo.h"

#include "content/ui_helpers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "gameplay/football_bounce.h"
#include "gameplay/fps_display.h"
#include "gameplay/on_enable_disable.h"
#include "gameplay/smooth_waypoint_mover.h"
#include "gameplay/waypoint_index.h"
#include "gameplay/waypoint_path.h"
#include "gameplay/waypoint_system.h"

#include <string>
#include <vector>

namespace content {

namespace {

using engine::Vector3;

FootballBounce& AddFootball(engine::Scene& scene, const Vector3& at) {
    engine::Object& ball = scene.CreateObject("Football");
    ball.transform().SetPosition(at);
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.11f);
    ball.AddComponent<engine::Rigidbody>().SetMass(1.0f);
    ball.AddComponent<engine::MeshRenderer>().mesh = "Football";
    auto& bounce = ball.AddComponent<FootballBounce>();
    // Shown again (after its block was hidden), the ball gets a kick at once.
    ball.AddComponent<OnEnableDisable>().OnEnableAction.AddPersistentListener(bounce, "AddRandomForce");
    return bounce;
}

// Fills in only `glider` and `route`; AddDemoProps sets the other two refs on the same struct.
DemoProps AddGlider(engine::Scene& scene, const Vector3& centre) {
    DemoProps out;
    engine::Object& holder = scene.CreateObject("ParkGliderRoute");
    holder.AddComponent<WaypointSystem>();
    auto& path = holder.AddComponent<WaypointPath>();
    // The corners run round a 24 m square in order, so no leg cuts across the middle. Heights
    // alternate between 6 and 8 m, which makes each leg climb or sink by 2 m.
    const std::vector<Vector3> corners{{-12, 6, -12}, {-12, 8, 12}, {12, 6, 12}, {12, 8, -12}};
    std::vector<engine::Ref<engine::Transform>> points;
    for (size_t i = 0; i < corners.size(); ++i) {
        engine::Object& wp = scene.CreateObject("WP" + std::to_string(i), &holder.transform());
        wp.transform().SetPosition(centre + corners[i]);
        // The index matches the number in the name and the place in `points`: WP2 has index 2.
        wp.AddComponent<waypointIndex>().index = static_cast<int>(i);
        points.emplace_back(wp.transform());
    }
    path.waypoints = points;
    path.waypoints.push_back(points.front());  // the drawing closes the loop the glider flies

    engine::Object& look = scene.CreateObject("ParkGliderLook", &holder.transform());
    look.transform().SetPosition(centre);
    engine::Object& glider = scene.CreateObject("ParkGlider");
    // Starts exactly on WP0, the first target.
    glider.transform().SetPosition(centre + corners[0]);
    glider.AddComponent<engine::MeshRenderer>().mesh = "ParkGlider";
    auto& mover = glider.AddComponent<SmoothWaypointMover>();
    // The mover gets the four points without the repeated WP0; the path's list has five entries,
    // WP0 to WP3 and WP0 again.
    mover.targets = points;
    mover.lookTarget = look.transform();
    mover.moveSpeed = 4.0f;
    mover.waitTimeAtPoint = 1.0f;
    out.glider = mover;
    out.route = path;
    return out;
}

}  // namespace

DemoProps AddDemoProps(engine::Scene& scene, const CityOptions& city, engine::Transform* hud) {
    // A parkBlock of 0 or less counts as not set and gives block 7, so block 0 cannot be picked as
    // the park.
    const Vector3 park = BlockCenter(city, city.parkBlock > 0 ? city.parkBlock : 7);
    DemoProps out = AddGlider(scene, park);
    // At 0.5 m with a radius of 0.11 m, the ball's underside starts 0.39 m above the centre's
    // height and drops from there.
    out.football = AddFootball(scene, park + Vector3(4.0f, 0.5f, -6.0f));
    // Without a HUD the label gets a canvas of its own.
    engine::Transform& parent = hud ? *hud : MakeCanvas(scene, "FPSCanvas").transform();
    engine::Text& label = MakeText(parent, "fpsText", "FPS: ");
    auto& fps = label.object().AddComponent<FPSDisplay>();
    fps.fpsText = label;
    out.fps = fps;
    return out;
}

}  // namespace content
