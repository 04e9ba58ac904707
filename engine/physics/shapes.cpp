/*
 * Exact geometry on single boxes, spheres and capsules: containment, closest point, bounds,
 * volume, ray and sphere casts, overlap and triangles. Scaled sizes a part by its frame's scale
 * and Placed then turns and moves it; the tests expect both parts, or part and ray, in one common
 * frame. Box tests mostly turn the input into the box's own frame, while spheres and capsules
 * reduce to a point or segment with a radius. Casts need a unit direction, and their outputs hold
 * a result only when the function returns true. Nothing here keeps state between calls.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Limit below which a direction component counts as zero, so slab tests never divide by it. The
// segment tests also use it on squared lengths, and relative to the product of two squared
// lengths.
constexpr float kParallel = 1e-9f;

// Any value other than 0 and 2 gives Up, so an unexpected axis index falls back to a Y capsule.
Vector3 AxisVector(int axis) {
    if (axis == 0) return math::Right;
    if (axis == 2) return math::Forward;
    return math::Up;
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = math::Dot(ab, ab);
    // A zero-length segment would divide 0 by 0 below. With this exit a capsule whose halfSegment
    // is 0 behaves as a sphere.
    if (len2 <= 0.0f) return a;
    float t = math::Clamp01(math::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Ray against a sphere; misses when the origin lies inside or on it.
bool RaySphereRaw(const Vector3& c, float r, const Vector3& origin, const Vector3& dir, float maxDistance, float& t) {
    // Solves |m + t*dir| = r for the nearer root; the quadratic's leading coefficient is left out
    // because dir has length 1. From 5 m in front of the centre with r = 1: b = -5, cc = 24, disc
    // = 1, t = 4.
    Vector3 m = origin - c;
    float b = math::Dot(m, dir);
    float cc = math::Dot(m, m) - r * r;
    // cc <= 0 means the origin is inside or on the sphere; b > 0 means the ray already moves away
    // from the centre.
    if (cc <= 0.0f || b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // With cc > 0 and b <= 0 the root cannot be negative except by rounding.
    if (t < 0.0f) t = 0.0f;
    return t <= maxDistance;
}

// Ray against a capsule (segment a-b, radius r); the origin is known to lie outside.
bool RayCapsuleRaw(const Vector3& a, const Vector3& b, float r, const Vector3& origin, const Vector3& dir,
                   float maxDistance, float& t, Vector3& normal) {
    bool hit = false;
    // The nearest distance accepted so far; it starts at the limit, so every candidate is tested
    // against the limit and earlier hits at once.
    float best = maxDistance;
    Vector3 ba = b - a;
    Vector3 oa = origin - a;
    float baba = math::Dot(ba, ba);
    // First the side of the capsule. A zero-length segment has no side and is left to the two cap
    // spheres.
    if (baba > 0.0f) {
        float bard = math::Dot(ba, dir);
        float baoa = math::Dot(ba, oa);
        float rdoa = math::Dot(dir, oa);
        float oaoa = math::Dot(oa, oa);
        // Quadratic of the infinite cylinder, multiplied through by baba to save a division. For a
        // = (0,0,0), b = (0,2,0), r = 0.5, origin (3,1,0) and dir (-1,0,0): qa = 4, qb = -12, qc =
        // 35, h = 4, so tc = (12 - 2) / 4 = 2.5. qa nears 0 when the ray runs along the axis,
        // where only the caps can be hit.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        if (qa > kParallel && h >= 0.0f) {
            float tc = (-qb - std::sqrt(h)) / qa;
            // Position along the axis, scaled by baba: 0 is at a and baba at b. A hit outside that
            // range is on the cylinder's extension, not on the capsule.
            float y = baoa + tc * bard;
            if (tc >= 0.0f && y > 0.0f && y < baba && tc <= best) {
                best = tc;
                Vector3 p = origin + dir * tc;
                normal = math::Normalized(p - (a + ba * (y / baba)));
                hit = true;
            }
        }
    }
    // Whole spheres are tested, not halves: from an outside origin a ray reaches the buried half
    // of a sphere only after entering the capsule elsewhere, and that earlier hit wins.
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
    // tmin is the latest entry and tmax the earliest exit over the three slabs; the ray is in the
    // box between them. With h = 1 on each axis, o = (-3,0,0) and d = (1,0,0), the x slab gives 2
    // and 4, so the hit is at 2 on axis 0 with sign -1.
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    axis = -1;
    sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab never crosses its faces: it misses when it starts outside the
        // slab, otherwise this axis sets no limit.
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        // The ray enters through the face that looks against its direction, so the normal's sign
        // is opposite to d.
        float s = d[i] > 0.0f ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        // The strict comparison keeps the lower axis when the ray enters exactly on an edge.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // axis stays -1 when all three components count as zero, so a zero direction misses. A
    // negative tmin means the box lies behind the origin or around it.
    if (axis < 0 || tmin < 0.0f || tmin > maxDistance) return false;
    t = tmin;
    return true;
}

// Adds a sphere or capsule as 7 rings of 8 points from pole to pole: 56 vertices and 96 triangles.
// The rings at the poles shrink to a point, so half the triangles there have practically no area.
void AppendLatLong(const Vector3& c, const Quaternion& rot, float r, float halfSegment, int axis,
                   std::vector<Vector3>& v, std::vector<int>& idx) {
    constexpr int kSegments = 8, kRings = 6;
    // Build around local Y, then turn the axis into place.
    Quaternion toAxis = axis == 0 ? math::AngleAxis(-90.0f, math::Forward)
                        : axis == 2 ? math::AngleAxis(90.0f, math::Right)
                                    : math::Identity();
    // Indices count from the vertices already present, so several parts can share one pair of
    // lists.
    int base = static_cast<int>(v.size());
    for (int ring = 0; ring <= kRings; ++ring) {
        float phi = math::kPi * static_cast<float>(ring) / kRings;
        // Rings 0 to 3 are shifted up and 4 to 6 down, so the band between rings 3 and 4 spans the
        // straight section. A sphere passes halfSegment 0.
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
            // The modulo joins the last segment of a ring to its first.
            int b = base + ring * kSegments + (s + 1) % kSegments;
            int c2 = a + kSegments, d = b + kSegments;
            idx.insert(idx.end(), {a, c2, b, b, c2, d});
        }
    }
}

// Squared distance between segments p1-q1 and p2-q2.
float SegmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    // Finds the closest points p1 + s*d1 and p2 + t*d2 with s and t held in 0..1. Segments shorter
    // than the limit are treated as points, which keeps the divisions by a and e valid.
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = math::Dot(d1, d1), e = math::Dot(d2, d2), f = math::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kParallel && e <= kParallel) return math::Dot(r, r);
    if (a <= kParallel) {
        t = math::Clamp01(f / e);
    } else {
        const float c = math::Dot(d1, r);
        if (e <= kParallel) {
            s = math::Clamp01(-c / a);
        } else {
            const float b = math::Dot(d1, d2);
            const float denom = a * e - b * b;
            // denom is 0 for parallel segments, where any s will do to start; the limit scales
            // with a * e, so segment length does not affect it. For (0,0,0)-(2,0,0) against
            // (1,1,0)-(3,1,0): s = 0, t = -0.5 is clamped to 0, s becomes 0.5, and the result is
            // 1.
            s = denom > kParallel * a * e ? math::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped, the earlier s no longer belongs to it and must be found again for
            // that end point.
            if (t < 0.0f) {
                t = 0.0f;
                s = math::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = math::Clamp01((b - c) / a);
            }
        }
    }
    const Vector3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return math::Dot(d, d);
}

// Squared distance from segment p-q to the box [-h, h] (both in the box's frame), exact: the
// distance along the segment is quadratic between the points where it crosses a face plane.
float SegmentBoxDistance2(const Vector3& p, const Vector3& q, const Vector3& h) {
    const Vector3 d = q - p;
    // Room for both ends plus two face planes on each of three axes.
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) continue;
        for (float bound : {-h[i], h[i]}) {
            const float t = (bound - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: insertion order
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        // No coordinate crosses a face plane within a piece, so the midpoint tells for the whole
        // piece which axes are outside and on which side.
        const float mid = 0.5f * (t0 + t1);
        // f(t) = A t^2 + B t + C over the axes outside the box on this piece.
        float qa = 0.0f, qb = 0.0f, qc = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + d[i] * mid;
            const float bound = x > h[i] ? h[i] : x < -h[i] ? -h[i] : x;
            // An axis within the box adds no distance. If all three are within, the sums stay 0
            // and the result is 0.
            if (bound == x) continue;
            const float o = p[i] - bound;
            qa += d[i] * d[i];
            qb += 2.0f * o * d[i];
            qc += o * o;
        }
        // The minimum of the parabola, held to the piece. With qa = 0 the distance is constant, so
        // t0 serves. For (-3,2,0)-(3,2,0) and h = 1 on each axis, the pieces split at 1/3 and 2/3;
        // on the middle one only y is outside, giving 1.
        float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        best = std::min(best, std::max(0.0f, (qa * t + qb) * t + qc));
        if (best <= 0.0f) return 0.0f;
    }
    return best;
}

// Separating-axis test of two boxes (world centres, rotations, half extents); touching counts.
bool BoxesOverlap(const ShapePart& a, const ShapePart& b) {
    // Tries 15 axes: three face normals of each box and the nine cross products of their edges.
    // One axis with a gap proves the boxes apart. The columns of a glm matrix are the box's axes.
    const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    const Vector3 ea = a.halfExtents, eb = b.halfExtents;
    // Rotation of b in a's frame, and b's centre in a's frame.
    float r[3][3], absR[3][3];
    const Vector3 tw = b.center - a.center;
    float t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = math::Dot(tw, ra[i]);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = math::Dot(ra[i], rb[j]);
            // The small addition covers nearly parallel edges, whose cross product is close to
            // zero and could show a false gap through rounding. It makes the test lean slightly
            // towards overlap.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const float rb2 = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // Gap when the centre distance along the axis exceeds both reaches. Aligned boxes with
        // half extents 1 overlap at 2 apart and are separate at 2.1.
        if (std::fabs(t[i]) > ea[i] + rb2) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra2 = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra2 + eb[j]) return false;
    }
    // Cross product of a's axis i and b's axis j. It is not normalised, which is harmless because
    // both sides of the comparison carry the same factor.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra2 = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb2 = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra2 + rb2) return false;
        }
    }
    return true;
}

// The segment of a sphere (a point) or a capsule, and its radius.
void Core(const ShapePart& p, Vector3& a, Vector3& b, float& radius) {
    // A negative radius counts as 0. A box would come out as its centre point, so Overlap passes
    // only round parts here.
    radius = std::max(0.0f, p.radius);
    if (p.kind == ShapeKind::Capsule) {
        a = p.CapsuleA();
        b = p.CapsuleB();
    } else {
        a = b = p.center;
    }
}

}  // namespace

// The end against the axis direction; CapsuleB is the end along it. Both are sphere centres, so
// the surface reaches radius further.
Vector3 ShapePart::CapsuleA() const { return center - rotation * (AxisVector(axis) * halfSegment); }
Vector3 ShapePart::CapsuleB() const { return center + rotation * (AxisVector(axis) * halfSegment); }

float ShapePart::Volume() const {
    switch (kind) {
        case ShapeKind::Box: return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
        case ShapeKind::Sphere: return 4.0f / 3.0f * math::kPi * radius * radius * radius;
        case ShapeKind::Capsule:
            // Cylinder plus the two caps as one full sphere: radius 0.5 and halfSegment 0.5 give
            // about 0.785 + 0.524 = 1.309.
            return math::kPi * radius * radius * 2.0f * halfSegment + 4.0f / 3.0f * math::kPi * radius * radius * radius;
    }
    return 0.0f;
}

namespace shapes {

ShapePart Scaled(const ShapePart& local, const Vector3& scale) {
    Vector3 s = glm::abs(scale);
    ShapePart p = local;
    p.center = local.center * s;
    switch (local.kind) {
        case ShapeKind::Box:
            // Each half extent grows by the stretch of its own edge direction, so a turned box
            // under uneven scale stays a box instead of being sheared. Turned 90 degrees about z
            // with scale (2,1,1), its x extent keeps its size and its y extent doubles.
            for (int i = 0; i < 3; ++i) p.halfExtents[i] = local.halfExtents[i] * math::Magnitude(s * (local.rotation * AxisVector(i)));
            break;
        // A sphere cannot become an ellipsoid, so the largest factor is used.
        case ShapeKind::Sphere: p.radius = local.radius * std::max({s.x, s.y, s.z}); break;
        case ShapeKind::Capsule: {
            Vector3 along = glm::abs(local.rotation * AxisVector(local.axis));
            // The frame axis nearest the capsule's direction supplies the length factor; the
            // larger of the other two scales the radius.
            int major = along.x >= along.y && along.x >= along.z ? 0 : (along.y >= along.z ? 1 : 2);
            float sAxis = s[major];
            float sPerp = std::max(s[(major + 1) % 3], s[(major + 2) % 3]);
            // The full height, caps included, is scaled and the segment is what remains after the
            // new caps. Radius 0.5 and halfSegment 0.5 along Y with scale (1,3,1) give height 6
            // and halfSegment 2.5; with scale (2,1,1) the radius becomes 1 and the segment 0.
            float height = 2.0f * (local.halfSegment + local.radius) * sAxis;
            p.radius = local.radius * sPerp;
            p.halfSegment = std::max(0.0f, height * 0.5f - p.radius);
            break;
        }
    }
    return p;
}

// Applies rotation and translation only, so any scale has to go in through Scaled beforehand.
// Renormalising stops rounding in the product from stretching the shape.
ShapePart Placed(const ShapePart& local, const Vector3& framePosition, const Quaternion& frameRotation) {
    ShapePart p = local;
    p.center = framePosition + frameRotation * local.center;
    p.rotation = math::Normalize(frameRotation * local.rotation);
    return p;
}

// Points on the surface count as inside, which is why Ray also refuses an origin lying exactly on
// it.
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

// A point within the solid is its own closest point, so Distance is 0 there (for a box, up to
// rounding) and never negative.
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
            if (len <= part.radius) return point;
            // For a radius of 0 or more, len is above 0 here, so the division is defined.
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

float Distance(const ShapePart& part, const Vector3& point) { return math::Distance(point, ClosestPoint(part, point)); }

Bounds PartBounds(const ShapePart& part) {
    switch (part.kind) {
        case ShapeKind::Box: {
            glm::mat3 r = glm::mat3_cast(part.rotation);
            Vector3 e(0.0f);
            // Sums how far each box axis reaches along the world axes. Half extents of 1 turned 45
            // degrees about z reach 0.707 + 0.707 = 1.414 in x and y.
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
    // Must come first: the box and capsule helpers take it as given that the origin is outside.
    if (Contains(part, origin)) return false;
    switch (part.kind) {
        case ShapeKind::Box: {
            Quaternion inv = math::Inverse(part.rotation);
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
    // Without a radius the sweep is a plain ray, and the hit point is where that ray ends.
    if (radius <= 0.0f) {
        if (!Ray(part, origin, dir, maxDistance, distance, normal)) return false;
        point = origin + dir * distance;
        return true;
    }
    // Drops parts the start sphere already touches and also ensures the origin is outside the
    // grown shapes tested below.
    if (Distance(part, origin) <= radius) return false;
    float t = 0;
    Vector3 n(0.0f);
    switch (part.kind) {
        case ShapeKind::Sphere:
            if (!RaySphereRaw(part.center, part.radius + radius, origin, dir, maxDistance, t)) return false;
            break;
        case ShapeKind::Capsule:
            // The sweep becomes a ray against the part grown by the sphere's radius. The normal n
            // is not used; one rule below derives it for every kind.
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
            // A box with h = 1 on each axis and radius 0.5, approached from (-4,0,0) along +x, is
            // entered at 2.5 through the box grown in x. Passing best as the limit lets later
            // candidates only shorten the distance.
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
            // i is the edge's direction, and sj and sk choose its side on the other two axes: 3 *
            // 4 = 12 edges. The capsules' round ends cover the corners.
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
    // The contact is the surface point nearest the sphere's centre at impact, and the normal runs
    // from it to that centre. In the example above the centre stops at (-1.5,0,0), the point is
    // (-1,0,0) and the normal (-1,0,0).
    point = ClosestPoint(part, centre);
    normal = math::Normalized(centre - point);
    // If the centre lands on the surface through rounding, there is no direction to normalise, so
    // the normal faces back along the sweep.
    if (math::SqrMagnitude(normal) == 0.0f) normal = -dir;
    return true;
}

bool RayAabb(const Vector3& origin, const Vector3& dir, const Vector3& min, const Vector3& max, float maxDistance,
             float& distance) {
    // Starting at 0 rather than minus infinity makes an origin inside the box a hit at distance 0,
    // unlike Ray, which reports a miss there.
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
            // The bits of the corner number choose the sides: bit 0 for x, bit 1 for y, bit 2 for
            // z. Corner 5 is (+x, -y, +z), and kFaces relies on this numbering.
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

namespace engine::shapes {

// Touching counts as overlap in all cases; the arguments may come in either order.
bool Overlap(const ShapePart& a, const ShapePart& b) {
    const bool boxA = a.kind == ShapeKind::Box, boxB = b.kind == ShapeKind::Box;
    if (boxA && boxB) return BoxesOverlap(a, b);
    if (boxA || boxB) {
        const ShapePart& box = boxA ? a : b;
        const ShapePart& round = boxA ? b : a;
        Vector3 p, q;
        float r = 0.0f;
        Core(round, p, q, r);
        const Quaternion inv = math::Inverse(box.rotation);
        const Vector3 lp = inv * (p - box.center), lq = inv * (q - box.center);
        // In the box's frame the round part overlaps when its segment comes within its radius of
        // the box. Negative half extents are raised to 0, since they would swap the lower and
        // upper bounds.
        return SegmentBoxDistance2(lp, lq, glm::max(box.halfExtents, Vector3(0.0f))) <= r * r;
    }
    Vector3 pa, qa, pb, qb;
    float ra = 0.0f, rb = 0.0f;
    Core(a, pa, qa, ra);
    Core(b, pb, qb, rb);
    const float reach = ra + rb;
    // Comparing squares avoids a square root: spheres of radius 1 and 2 with centres 3 apart give
    // 9 <= 9 and overlap.
    return SegmentSegmentDistance2(pa, qa, pb, qb) <= reach * reach;
}

}  // namespace engine::shapes
