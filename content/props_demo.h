// The scene props of the gameplay scene, in the park (block 7): a football that kicks itself (and
// is kicked again whenever it is shown, through an enable relay), a glider that loops over the
// park on marked points while facing the park's centre, the drawing of its route, and a
// frame-rate label on the HUD.
//
// Objects: "Football"; "ParkGlider"; "ParkGliderRoute" (WaypointSystem, WaypointPath) with
// children "WP0".. (waypointIndex); "fpsText" under the given HUD (or under a canvas "FPSCanvas").
#pragma once

#include "content/city.h"
#include "engine/core/scene.h"

class FootballBounce;
class FPSDisplay;
class SmoothWaypointMover;
class WaypointPath;

namespace content {

struct DemoProps {
    engine::Ref<FootballBounce> football;
    engine::Ref<SmoothWaypointMover> glider;
    engine::Ref<WaypointPath> route;
    engine::Ref<FPSDisplay> fps;
};

DemoProps AddDemoProps(engine::Scene& scene, const CityOptions& city = {}, engine::Transform* hud = nullptr);

}  // namespace content
