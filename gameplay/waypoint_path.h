// WaypointPath: the drawing of a point path for a scene view (there is no editor here, so the
// drawing is returned as data): a sphere at each present point and a line from each point to the
// next present one, the last not joined to the first. No behaviour at run time.
#pragma once

#include "engine/core/behaviour.h"

#include <vector>

class WaypointPath : public engine::Behaviour {
public:
    struct Sphere {
        engine::Vector3 centre{0.0f};
        float radius = 0.0f;
    };
    struct Line {
        engine::Vector3 from{0.0f}, to{0.0f};
    };
    struct Drawing {
        engine::Color color;
        std::vector<Sphere> spheres;
        std::vector<Line> lines;
    };

    std::vector<engine::Ref<engine::Transform>> waypoints;
    float gizmoSize = 0.5f;
    engine::Color pathColor{0.0f, 1.0f, 0.0f, 1.0f};

    // The scene-view drawing; empty (default colour, no shapes) without waypoints.
    Drawing OnDrawGizmos() const;
};
