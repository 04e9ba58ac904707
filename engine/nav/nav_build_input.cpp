/*
 * Collects the geometry of a bake in two forms: triangles tagged with an area id and solid
 * volumes. Boxes go either way depending on the sign of the area, cylinders always become volumes,
 * and triangles from boxes and meshes pass through AddTriangle, which keeps the vertex, index and
 * area lists in step. A volume can then report its world bounds and its outline from above, the
 * outline being the convex hull of the projected box corners. The order of additions matters only
 * for the order of the lists.
 */
#include "engine/nav/nav_build_input.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Bits 0, 1 and 2 of the corner index pick the + side on local x, y and z, so corner 5 is (+x, -y,
// +z). The face table in AddBox depends on this numbering.
std::array<Vector3, 8> BoxCorners(const Vector3& c, const Vector3& h, const Quaternion& q) {
    std::array<Vector3, 8> out;
    for (int i = 0; i < 8; ++i) {
        Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        out[i] = c + q * local;
    }
    return out;
}

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float Cross2(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; counter-clockwise, no repeated points.
std::vector<Vector2> ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    // Fewer than three distinct points enclose no area; they come back as they are, so callers
    // must check the size.
    if (pts.size() < 3) return pts;
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    for (const auto& p : pts) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The way back builds the upper chain. `lower` stops the pops from eating into the finished
    // lower chain.
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        const auto& p = pts[i - 1];
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The way back ends on the starting point again, so that duplicate is dropped: a unit square
    // fills five entries and keeps four.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

void NavVolume::Bounds(Vector3& min, Vector3& max) const {
    if (shape == NavVolumeShape::Cylinder) {
        min = center - Vector3(radius, height * 0.5f, radius);
        max = center + Vector3(radius, height * 0.5f, radius);
        return;
    }
    auto corners = BoxCorners(center, halfExtents, rotation);
    min = max = corners[0];
    for (const auto& p : corners) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

std::vector<Vector2> NavVolume::Footprint() const {
    std::vector<Vector2> pts;
    // Top and bottom corners of an unrotated box project onto the same points; the hull removes
    // the duplicates.
    for (const auto& p : BoxCorners(center, halfExtents, rotation)) pts.emplace_back(p.x, p.z);
    return ConvexHull(std::move(pts));
}

void NavBuildInput::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area) {
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
    areas.push_back(area);
}

void NavBuildInput::AddBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, int area) {
    Vector3 h = glm::abs(halfExtents);
    // A blocking box stays a volume and adds no triangles.
    if (area < 0) {
        NavVolume v;
        v.center = center;
        v.halfExtents = h;
        v.rotation = rotation;
        obstacles.push_back(v);
        return;
    }
    auto c = BoxCorners(center, h, rotation);
    // Faces by corner index (bit 0: +x, bit 1: +y, bit 2: +z), each with its outward local axis.
    struct Face {
        int a, b, c, d;
        Vector3 normal;
    };
    static const Face faces[6] = {
        {2, 6, 7, 3, {0, 1, 0}},  {0, 1, 5, 4, {0, -1, 0}}, {1, 3, 7, 5, {1, 0, 0}},
        {0, 4, 6, 2, {-1, 0, 0}}, {4, 5, 7, 6, {0, 0, 1}},  {0, 2, 3, 1, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        Vector3 n = rotation * f.normal;
        // An unrotated box keeps five faces, ten triangles. The small tolerance keeps vertical
        // sides whose normal rounds to just below zero, while sides that tilt downward are dropped
        // with the underside.
        if (n.y < -0.01f) continue;  // undersides never carry a floor
        AddTriangle(c[f.a], c[f.b], c[f.c], area);
        AddTriangle(c[f.a], c[f.c], c[f.d], area);
    }
}

void NavBuildInput::AddCylinderObstacle(const Vector3& center, float radius, float height) {
    NavVolume v;
    v.shape = NavVolumeShape::Cylinder;
    v.center = center;
    v.radius = std::abs(radius);
    v.height = std::abs(height);
    obstacles.push_back(v);
}

void NavBuildInput::AddMesh(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshIndices, int area) {
    const int n = static_cast<int>(meshVertices.size());
    for (size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
        int a = meshIndices[i], b = meshIndices[i + 1], c = meshIndices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        AddTriangle(meshVertices[a], meshVertices[b], meshVertices[c], area);
    }
}

void NavBuildInput::Append(const NavBuildInput& other) {
    // Taken before the insert, so that appended indices shift past the existing vertices: with 8
    // already here, index 0 becomes 8.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(i + base);
    areas.insert(areas.end(), other.areas.begin(), other.areas.end());
    obstacles.insert(obstacles.end(), other.obstacles.begin(), other.obstacles.end());
}

bool NavBuildInput::Bounds(Vector3& min, Vector3& max) const {
    bool any = false;
    auto grow = [&](const Vector3& lo, const Vector3& hi) {
        if (!any) {
            min = lo;
            max = hi;
            any = true;
            return;
        }
        min = glm::min(min, lo);
        max = glm::max(max, hi);
    };
    // Goes through the indices, so a vertex no triangle uses does not widen the bounds.
    for (int i : indices)
        if (i >= 0 && i < static_cast<int>(vertices.size())) grow(vertices[i], vertices[i]);
    for (const auto& v : obstacles) {
        Vector3 lo, hi;
        v.Bounds(lo, hi);
        grow(lo, hi);
    }
    return any;
}

}  // namespace engine
