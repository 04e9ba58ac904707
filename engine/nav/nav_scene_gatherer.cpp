/*
 * Walks every active object and sorts its enabled, non-trigger colliders into walkable surfaces
 * and blocking shapes for the bake. A collider with a navArea of 0 or more goes to AddWalkable
 * with that area; the others go to AddObstacle unless a body moves them. Both work on the
 * collider's world parts and append to the same input.
 */
#include "engine/nav/nav_scene_gatherer.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"

#include <cmath>

namespace engine {

namespace {

// Moving things (a collider under an enabled body) never bake into the mesh as obstacles.
bool MovesWithABody(const Object& o) {
    // Starts at the object itself and climbs, so a body on any ancestor counts.
    for (const Object* p = &o; p; p = p->parentObject()) {
        if (auto* rb = p->GetComponent<Rigidbody>(); rb && rb->enabled()) return true;
    }
    return false;
}

Vector3 AxisOf(const ShapePart& part) {
    Vector3 local(0.0f);
    // An axis outside 0 to 2 falls back to Y.
    local[part.axis >= 0 && part.axis <= 2 ? part.axis : 1] = 1.0f;
    return part.rotation * local;
}

void AddWalkable(const Collider& c, int area, NavBuildInput& out) {
    for (const ShapePart& part : c.WorldParts()) {
        if (part.kind == ShapeKind::Box) {
            out.AddBox(part.center, part.halfExtents, part.rotation, area);
            continue;
        }
        // Shapes other than boxes go in as triangles, so their curved surface keeps its slope.
        std::vector<Vector3> verts;
        std::vector<int> idx;
        shapes::AppendTriangles(part, verts, idx);
        out.AddMesh(verts, idx, area);
    }
}

void AddObstacle(const Collider& c, NavBuildInput& out) {
    for (const ShapePart& part : c.WorldParts()) {
        switch (part.kind) {
            case ShapeKind::Box: out.AddBox(part.center, part.halfExtents, part.rotation, NavArea::NotWalkable); break;
            // A sphere blocks as an upright cylinder as tall as its diameter.
            case ShapeKind::Sphere: out.AddCylinderObstacle(part.center, part.radius, 2.0f * part.radius); break;
            case ShapeKind::Capsule: {
                // Within about 26 degrees of vertical it counts as upright; radius 0.5 and
                // halfSegment 0.5 give a height of 2.
                if (std::abs(AxisOf(part).y) > 0.9f) {
                    out.AddCylinderObstacle(part.center, part.radius, 2.0f * (part.halfSegment + part.radius));
                    break;
                }
                // A lying capsule: its bounding box.
                const Bounds b = shapes::PartBounds(part);
                out.AddBox(b.center, b.extents, math::Identity(), NavArea::NotWalkable);
                break;
            }
        }
    }
}

}  // namespace

void GatherSceneNavInput(Engine& engine, NavBuildInput& out) {
    engine.VisitObjects([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (Collider* c : o.GetComponents<Collider>()) {
            if (!c->enabled() || c->isTrigger()) continue;
            // Walkable colliders skip the body test; only obstacles take it.
            if (c->navArea >= 0) {
                AddWalkable(*c, c->navArea, out);
            } else if (!MovesWithABody(o)) {
                AddObstacle(*c, out);
            }
        }
    });
}

}  // namespace engine
