/*
 * Answers geometric queries on boxes, spheres and capsules and turns them into triangles. A
 * ShapePart is scaled in its owner's frame first and then placed, since Placed applies only a
 * rotation and a translation; the queries then expect point, ray and part in one common space. Ray
 * and SphereSweep rule out a start inside or touching, then hand over to raw helpers that rely on
 * this and on a unit-length direction. SphereSweep reduces a moving sphere to a ray against the
 * part grown by the sphere's radius. Output arguments are meaningful only when a query returns
 * true.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Limit below which a ray counts as parallel to a slab or to a capsule's axis, so that nothing is
// divided by a value near zero.
constexpr float kParallel = 1e-9f;

Vector3 AxisVector(int axis) {
    if (axis == 0) return math::Right;
    if (axis == 2) return math::Forward;
    // Any axis other than 0 and 2 is taken as Y.
    return math::Up;
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = math::Dot(ab, ab);
    // A segment of no length, as in a capsule reduced to a sphere, would divide by zero below.
    if (len2 <= 0.0f) return a;
    // The clamp keeps the result between the ends: for a = (0, 0, 0), b = (4, 0, 0) and p = (6, 1,
    // 0), t is 24 / 16 = 1.5, becomes 1 and gives b.
    float t = math::Clamp01(math::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Ray against a sphere; misses when the origin lies inside or on it.
bool RaySphereRaw(const Vector3& c, float r, const Vector3& origin, const Vector3& dir, float maxDistance, float& t) {
    Vector3 m = origin - c;
    // With a unit direction the hit solves t^2 + 2bt + cc = 0. For a unit sphere at the origin and
    // a ray from (-3, 0, 0) along +X, b = -3, cc = 8, disc = 1 and t = 2.
    float b = math::Dot(m, dir);
    float cc = math::Dot(m, m) - r * r;
    // A positive b means the ray leads away from the centre, so from outside it can only get
    // farther.
    if (cc <= 0.0f || b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // From outside and heading closer, neither root is negative, so this only catches rounding.
    if (t < 0.0f) t = 0.0f;
    return t <= maxDistance;
}

// Ray against a capsule (segment a-b, radius r); the origin is known to lie outside.
bool RayCapsuleRaw(const Vector3& a, const Vector3& b, float r, const Vector3& origin, const Vector3& dir,
                   float maxDistance, float& t, Vector3& normal) {
    bool hit = false;
    float best = maxDistance;
    Vector3 ba = b - a;
    Vector3 oa = origin - a;
    float baba = math::Dot(ba, ba);
    // The side wall exists only when the ends differ; otherwise the two caps are the same sphere
    // and decide alone.
    if (baba > 0.0f) {
        float bard = math::Dot(ba, dir);
        float baoa = math::Dot(ba, oa);
        float rdoa = math::Dot(dir, oa);
        float oaoa = math::Dot(oa, oa);
        // The quadratic for the infinite cylinder, multiplied through by baba to avoid divisions.
        // qa nears 0 as the ray becomes parallel to the axis; the wall is then skipped and the
        // caps decide.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        if (qa > kParallel && h >= 0.0f) {
            float tc = (-qb - std::sqrt(h)) / qa;
            // Position along the axis, scaled so that 0 is a and baba is b; outside that range the
            // hit belongs to a cap. For a = (0, 0, 0), b = (0, 2, 0), r = 1 and a ray from (-3, 1,
            // 0) along +X, tc = (12 - 4) / 4 = 2 and y = 2 of 4, halfway up.
            float y = baoa + tc * bard;
            if (tc >= 0.0f && y > 0.0f && y < baba && tc <= best) {
                best = tc;
                Vector3 p = origin + dir * tc;
                normal = math::Normalized(p - (a + ba * (y / baba)));
                hit = true;
            }
        }
    }
    // Whole spheres can be tested although half of each lies within the capsule: a ray from
    // outside meets the outer surface before that inner half, and the nearest hit wins.
    for (const Vector3* cap : {&a, &b}) {
        float tc = 0;
        if (RaySphereRaw(*cap, r, origin, dir, best, tc) && (!hit || tc < best)) {
            best = tc;
            normal = math::Normalized(origin + dir * tc - *cap);
            hit = true;
        }
    }
    if (hit) t = best;
    return hit;
}

// Slab test in the box's frame; the origin is known to lie outside. Gives the entry axis and sign.
bool RayLocalBox(const Vector3& o, const Vector3& d, const Vector3& h, float maxDistance, float& t, int& axis,
                 float& sign) {
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    axis = -1;
    sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // the slab, otherwise the axis sets no limit.
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        // The entry face looks against the ray: moving towards +X enters through the -X face, so
        // the normal's sign is -1.
        float s = d[i] > 0.0f ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry over the axes is where the ray enters the box, and the earliest exit is
        // where it leaves. With h = (1, 1, 1) and a ray from (-3, 0, 0) along +X, entry is at 2
        // and exit at 4.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // axis stays -1 when every component of d is about zero. A negative tmin means the box lies
    // behind the start or around it.
    if (axis < 0 || tmin < 0.0f || tmin > maxDistance) return false;
    t = tmin;
    return true;
}

void AppendLatLong(const Vector3& c, const Quaternion& rot, float r, float halfSegment, int axis,
                   std::vector<Vector3>& v, std::vector<int>& idx) {
    constexpr int kSegments = 8, kRings = 6;
    // Build around local Y, then turn the axis into place.
    Quaternion toAxis = axis == 0 ? math::AngleAxis(-90.0f, math::Forward)
                        : axis == 2 ? math::AngleAxis(90.0f, math::Right)
                                    : math::Identity();
    // Indices are offset by what the buffer already holds, so several parts can share one pair of
    // buffers.
    int base = static_cast<int>(v.size());
    for (int ring = 0; ring <= kRings; ++ring) {
        float phi = math::kPi * static_cast<float>(ring) / kRings;
        // The upper rings, equator included, move up by halfSegment and the rest move down, so the
        // band between rings 3 and 4 spans the straight part. With halfSegment 0 this is a plain
        // sphere.
        float y = std::cos(phi) * r + (ring <= kRings / 2 ? halfSegment : -halfSegment);
        float rr = std::sin(phi) * r;
        for (int s = 0; s < kSegments; ++s) {
            float th = 2.0f * math::kPi * static_cast<float>(s) / kSegments;
            Vector3 local(std::cos(th) * rr, y, std::sin(th) * rr);
            v.push_back(c + rot * (toAxis * local));
        }
    }
    for (int ring = 0; ring < kRings; ++ring) {
        for (int s = 0; s < kSegments; ++s) {
            int a = base + ring * kSegments + s;
            // The modulo joins the last segment to the first: s = 7 connects to 0.
            int b = base + ring * kSegments + (s + 1) % kSegments;
            int c2 = a + kSegments, d = b + kSegments;
            idx.insert(idx.end(), {a, c2, b, b, c2, d});
        }
    }
}

}  // namespace

// The ends are the centres of the round caps; the capsule's tips lie one radius farther out.
Vector3 ShapePart::CapsuleA() const { return center - rotation * (AxisVector(axis) * halfSegment); }
Vector3 ShapePart::CapsuleB() const { return center + rotation * (AxisVector(axis) * halfSegment); }

float ShapePart::Volume() const {
    switch (kind) {
        case ShapeKind::Box: return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
        case ShapeKind::Sphere: return 4.0f / 3.0f * math::kPi * radius * radius * radius;
        case ShapeKind::Capsule:
            // A cylinder of length 2 * halfSegment plus one full sphere for the two caps: with
            // both sizes 1 that is 2 pi + 4/3 pi, about 10.47.
            return math::kPi * radius * radius * 2.0f * halfSegment + 4.0f / 3.0f * math::kPi * radius * radius * radius;
    }
    return 0.0f;
}

namespace shapes {

ShapePart Scaled(const ShapePart& local, const Vector3& scale) {
    // Absolute values keep extents and radii from turning negative under a mirroring scale.
    Vector3 s = glm::abs(scale);
    ShapePart p = local;
    p.center = local.center * s;
    switch (local.kind) {
        case ShapeKind::Box:
            // Each edge stretches by the scale met along its own direction. A box turned 90
            // degrees about Y under scale (1, 1, 3) has its X edge along the frame's Z, so a half
            // extent of 0.5 becomes 1.5. At oblique angles the part stays a box, without the
            // shear.
            for (int i = 0; i < 3; ++i) p.halfExtents[i] = local.halfExtents[i] * math::Magnitude(s * (local.rotation * AxisVector(i)));
            break;
        case ShapeKind::Sphere: p.radius = local.radius * std::max({s.x, s.y, s.z}); break;
        case ShapeKind::Capsule: {
            Vector3 along = glm::abs(local.rotation * AxisVector(local.axis));
            // The frame axis nearest to the capsule's own supplies the length scale; the larger of
            // the other two scales the radius.
            int major = along.x >= along.y && along.x >= along.z ? 0 : (along.y >= along.z ? 1 : 2);
            float sAxis = s[major];
            float sPerp = std::max(s[(major + 1) % 3], s[(major + 2) % 3]);
            float height = 2.0f * (local.halfSegment + local.radius) * sAxis;
            p.radius = local.radius * sPerp;
            // The total height is scaled, caps included. With halfSegment and radius 0.5 along Y
            // and scale (2, 3, 1), the height is 6, the radius 1 and halfSegment 2. If the radius
            // outgrows half the height, the clamp leaves a sphere.
            p.halfSegment = std::max(0.0f, height * 0.5f - p.radius);
            break;
        }
    }
    return p;
}

ShapePart Placed(const ShapePart& local, const Vector3& framePosition, const Quaternion& frameRotation) {
    ShapePart p = local;
    p.center = framePosition + frameRotation * local.center;
    // Normalizing keeps rounding in the product from building up into a quaternion that also
    // scales.
    p.rotation = math::Normalize(frameRotation * local.rotation);
    return p;
}

// Points exactly on the surface count as inside.
bool Contains(const ShapePart& part, const Vector3& point) {
    switch (part.kind) {
        case ShapeKind::Box: {
            Vector3 l = math::Inverse(part.rotation) * (point - part.center);
            const Vector3& h = part.halfExtents;
            return std::fabs(l.x) <= h.x && std::fabs(l.y) <= h.y && std::fabs(l.z) <= h.z;
        }
        case ShapeKind::Sphere: return math::SqrMagnitude(point - part.center) <= part.radius * part.radius;
        case ShapeKind::Capsule: {
            Vector3 q = ClosestOnSegment(part.CapsuleA(), part.CapsuleB(), point);
            return math::SqrMagnitude(point - q) <= part.radius * part.radius;
        }
    }
    return false;
}

Vector3 ClosestPoint(const ShapePart& part, const Vector3& point) {
    switch (part.kind) {
        case ShapeKind::Box: {
            Vector3 l = math::Inverse(part.rotation) * (point - part.center);
            l = glm::clamp(l, -part.halfExtents, part.halfExtents);
            return part.center + part.rotation * l;
        }
        case ShapeKind::Sphere: {
            Vector3 d = point - part.center;
            float len = math::Magnitude(d);
            // Points inside are returned unchanged. The test also guards the division, since len
            // is above zero whenever it exceeds the radius.
            if (len <= part.radius) return point;
            return part.center + d * (part.radius / len);
        }
        case ShapeKind::Capsule: {
            Vector3 q = ClosestOnSegment(part.CapsuleA(), part.CapsuleB(), point);
            Vector3 d = point - q;
            float len = math::Magnitude(d);
            if (len <= part.radius) return point;
            return q + d * (part.radius / len);
        }
    }
    return point;
}

// Zero inside the part; penetration depth is not reported.
float Distance(const ShapePart& part, const Vector3& point) { return math::Distance(point, ClosestPoint(part, point)); }

Bounds PartBounds(const ShapePart& part) {
    switch (part.kind) {
        case ShapeKind::Box: {
            glm::mat3 r = glm::mat3_cast(part.rotation);
            Vector3 e(0.0f);
            // Column i is the box's axis i in the outer frame, and its absolute components tell
            // how far that half extent reaches along each outer axis. A cube of half extent 1
            // turned 45 degrees about Y reaches about 1.41 along X.
            for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * part.halfExtents[i];
            return {part.center, e};
        }
        case ShapeKind::Sphere: return {part.center, Vector3(part.radius)};
        case ShapeKind::Capsule: {
            Vector3 a = part.CapsuleA(), b = part.CapsuleB();
            return Bounds::FromMinMax(glm::min(a, b) - Vector3(part.radius), glm::max(a, b) + Vector3(part.radius));
        }
    }
    return {};
}

bool Ray(const ShapePart& part, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
         Vector3& normal) {
    // Gives the helpers below the outside start they rely on.
    if (Contains(part, origin)) return false;
    switch (part.kind) {
        case ShapeKind::Box: {
            Quaternion inv = math::Inverse(part.rotation);
            // The ray is turned into the box's frame. Rotation keeps lengths, so the distance
            // found there holds unchanged outside.
            Vector3 o = inv * (origin - part.center);
            Vector3 d = inv * dir;
            int axis = 0;
            float sign = 1.0f;
            if (!RayLocalBox(o, d, part.halfExtents, maxDistance, distance, axis, sign)) return false;
            Vector3 n(0.0f);
            n[axis] = sign;
            normal = part.rotation * n;
            return true;
        }
        case ShapeKind::Sphere: {
            if (!RaySphereRaw(part.center, part.radius, origin, dir, maxDistance, distance)) return false;
            normal = math::Normalized(origin + dir * distance - part.center);
            return true;
        }
        case ShapeKind::Capsule:
            return RayCapsuleRaw(part.CapsuleA(), part.CapsuleB(), part.radius, origin, dir, maxDistance, distance, normal);
    }
    return false;
}

bool SphereSweep(const ShapePart& part, const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                 float& distance, Vector3& point, Vector3& normal) {
    if (radius <= 0.0f) {
        if (!Ray(part, origin, dir, maxDistance, distance, normal)) return false;
        point = origin + dir * distance;
        return true;
    }
    // A sphere already touching or overlapping at the start is no hit, which also puts the origin
    // outside every grown shape tested below.
    if (Distance(part, origin) <= radius) return false;
    float t = 0;
    Vector3 n(0.0f);
    switch (part.kind) {
        case ShapeKind::Sphere:
            if (!RaySphereRaw(part.center, part.radius + radius, origin, dir, maxDistance, t)) return false;
            break;
        case ShapeKind::Capsule:
            if (!RayCapsuleRaw(part.CapsuleA(), part.CapsuleB(), part.radius + radius, origin, dir, maxDistance, t, n))
                return false;
            break;
        case ShapeKind::Box: {
            // The swept volume of a box and a sphere: three boxes each grown along one axis, and a
            // capsule around each of the twelve edges.
            Quaternion inv = math::Inverse(part.rotation);
            Vector3 o = inv * (origin - part.center);
            Vector3 d = inv * dir;
            const Vector3& h = part.halfExtents;
            bool hit = false;
            float best = maxDistance;
            // One box grown along all axes would have square corners and hit too early: with half
            // extents and radius 1 its corner (2, 2, 2) lies 1.73 from the real corner, not 1.
            for (int i = 0; i < 3; ++i) {
                Vector3 grown = h;
                grown[i] += radius;
                float tc = 0, sign = 0;
                int axis = 0;
                if (RayLocalBox(o, d, grown, best, tc, axis, sign) && (!hit || tc < best)) {
                    best = tc;
                    hit = true;
                }
            }
            // i is the edge's direction and the signs sj and sk pick one of the four edges
            // parallel to it. The capsules' caps also round off the box's corners.
            for (int i = 0; i < 3; ++i) {
                int j = (i + 1) % 3, k = (i + 2) % 3;
                for (int sj = -1; sj <= 1; sj += 2) {
                    for (int sk = -1; sk <= 1; sk += 2) {
                        Vector3 a(0.0f), b(0.0f);
                        a[i] = -h[i];
                        b[i] = h[i];
                        a[j] = b[j] = static_cast<float>(sj) * h[j];
                        a[k] = b[k] = static_cast<float>(sk) * h[k];
                        float tc = 0;
                        Vector3 nn(0.0f);
                        if (RayCapsuleRaw(a, b, radius, o, d, best, tc, nn) && (!hit || tc < best)) {
                            best = tc;
                            hit = true;
                        }
                    }
                }
            }
            if (!hit) return false;
            t = best;
            break;
        }
    }
    distance = t;
    Vector3 centre = origin + dir * t;
    // Contact data comes from the sphere's centre at the hit, whichever grown shape was met. A
    // sphere of radius 0.5 from (-4, 0, 0) along +X against a box of half extent 1 at the origin
    // stops at t = 2.5, with point (-1, 0, 0) and normal (-1, 0, 0).
    point = ClosestPoint(part, centre);
    normal = math::Normalized(centre - point);
    // When centre and contact point practically coincide there is no direction between them, so
    // the normal faces back along the sweep.
    if (math::SqrMagnitude(normal) == 0.0f) normal = -dir;
    return true;
}

bool RayAabb(const Vector3& origin, const Vector3& dir, const Vector3& min, const Vector3& max, float maxDistance,
             float& distance) {
    // Starting at 0 rather than minus infinity makes a ray that begins inside the bounds hit at
    // distance 0, unlike RayLocalBox, and rejects bounds behind the origin.
    float tmin = 0.0f, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dir[i]) < kParallel) {
            if (origin[i] < min[i] || origin[i] > max[i]) return false;
            continue;
        }
        float inv = 1.0f / dir[i];
        float t1 = (min[i] - origin[i]) * inv, t2 = (max[i] - origin[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
}

void AppendTriangles(const ShapePart& part, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    switch (part.kind) {
        case ShapeKind::Box: {
            int base = static_cast<int>(vertices.size());
            // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z, so
            // corner 5 is (+, -, +). kFaces depends on this numbering.
            for (int i = 0; i < 8; ++i) {
                Vector3 l((i & 1) ? part.halfExtents.x : -part.halfExtents.x, (i & 2) ? part.halfExtents.y : -part.halfExtents.y,
                          (i & 4) ? part.halfExtents.z : -part.halfExtents.z);
                vertices.push_back(part.center + part.rotation * l);
            }
            static constexpr int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
            for (const auto& f : kFaces) indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
            break;
        }
        case ShapeKind::Sphere: AppendLatLong(part.center, part.rotation, part.radius, 0.0f, 1, vertices, indices); break;
        case ShapeKind::Capsule:
            AppendLatLong(part.center, part.rotation, part.radius, part.halfSegment, part.axis, vertices, indices);
            break;
    }
}

}  // namespace shapes
}  // namespace engine
