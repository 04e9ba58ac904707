/*
 * Turns the waypoint list into plain shapes without changing the component.
 */
#include "gameplay/waypoint_path.h"

WaypointPath::Drawing WaypointPath::OnDrawGizmos() const {
    Drawing out;
    if (waypoints.empty()) return out;
    out.color = pathColor;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const engine::Ref<engine::Transform>& point = waypoints[i];
        if (!point) continue;
        out.spheres.push_back({point->position(), gizmoSize});
        // Only the direct neighbour is tried: a list of A, empty, C gives two spheres and no line.
        if (i + 1 < waypoints.size() && waypoints[i + 1])
            out.lines.push_back({point->position(), waypoints[i + 1]->position()});
    }
    return out;
}
