// The exact overlap test of two world parts (the trigger test): a table of touching, crossing and
// separate cases, then random pairs against independent answers (a box's edges clipped by the
// other box; a dense walk along a segment for the round shapes), skipping pairs within a hair of
// touching.
#include "engine/physics/shapes.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using engine::Quaternion;
using engine::ShapeKind;
using engine::ShapePart;
using engine::Vector3;
namespace math = engine::math;
namespace shapes = engine::shapes;

ShapePart Box(Vector3 c, Vector3 h, Quaternion r = math::Identity()) {
    ShapePart p;
    p.kind = ShapeKind::Box;
    p.center = c;
    p.halfExtents = h;
    p.rotation = r;
    return p;
}
ShapePart Sphere(Vector3 c, float r) {
    ShapePart p;
    p.kind = ShapeKind::Sphere;
    p.center = c;
    p.radius = r;
    return p;
}
ShapePart Capsule(Vector3 c, float r, float halfSegment, int axis, Quaternion rot = math::Identity()) {
    ShapePart p;
    p.kind = ShapeKind::Capsule;
    p.center = c;
    p.radius = r;
    p.halfSegment = halfSegment;
    p.axis = axis;
    p.rotation = rot;
    return p;
}

// Does segment a-b meet the box? (slabs in the box's frame)
bool SegmentMeetsBox(const Vector3& a, const Vector3& b, const ShapePart& box) {
    // Taking the segment into the box's frame turns any box into three axis-aligned slabs. The
    // rotation is linear, so a parameter t names the same point of the segment in both frames.
    const Quaternion inv = math::Inverse(box.rotation);
    const Vector3 p = inv * (a - box.center), d = inv * (b - a);
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment running along a slab would divide by almost zero below. It crosses neither
        // face, so it is out if its start lies outside the slab, and otherwise this axis sets no
        // limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(p[i]) > box.halfExtents[i]) return false;
            continue;
        }
        // Entry and exit parameters for one slab. With p = -3, d = 4 and a half extent of 1 they
        // are 0.5 and 1, so the second half of the segment lies inside.
        float u = (-box.halfExtents[i] - p[i]) / d[i], v = (box.halfExtents[i] - p[i]) / d[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        // The comparison is strict, so a segment that touches at a single point still meets the
        // box. A segment wholly inside keeps the range 0 to 1 and meets it too.
        if (t0 > t1) return false;
    }
    return true;
}

std::array<Vector3, 8> Corners(const ShapePart& b) {
    std::array<Vector3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 gives +x, -y, +z. Corners whose indices
        // differ in one bit therefore share an edge, which BoxesMeet relies on.
        const Vector3 l((i & 1) ? b.halfExtents.x : -b.halfExtents.x, (i & 2) ? b.halfExtents.y : -b.halfExtents.y,
                        (i & 4) ? b.halfExtents.z : -b.halfExtents.z);
        out[static_cast<size_t>(i)] = b.center + b.rotation * l;
    }
    return out;
}

// Two convex solids meet when an edge of one meets the other.
bool BoxesMeet(const ShapePart& a, const ShapePart& b) {
    // Both directions are needed: a thin bar can pierce the face of a large box while no edge of
    // the large box comes near the bar.
    for (int pass = 0; pass < 2; ++pass) {
        const ShapePart& x = pass ? b : a;
        const ShapePart& y = pass ? a : b;
        const auto c = Corners(x);
        // Skipping corners that already have the bit set visits each of the 12 edges once, from
        // its lower index to its higher one.
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit) && SegmentMeetsBox(c[static_cast<size_t>(i)], c[static_cast<size_t>(i | bit)], y)) return true;
    }
    return false;
}

// Least distance from segment a-b to a part, walking the segment.
float WalkDistance(const Vector3& a, const Vector3& b, const ShapePart& part) {
    // The longest segment here is 3 m, so samples lie at most 0.00075 apart and the result exceeds
    // the true minimum by less than 0.0004. That is far inside the 0.005 band the random test
    // skips.
    float best = 1e30f;
    for (int k = 0; k <= 4000; ++k) best = std::min(best, shapes::Distance(part, a + (b - a) * (static_cast<float>(k) / 4000.0f)));
    return best;
}

// A sphere becomes a segment of zero length, so the walk handles both round kinds alike.
void Segment(const ShapePart& p, Vector3& a, Vector3& b) {
    if (p.kind == ShapeKind::Capsule) {
        a = p.CapsuleA();
        b = p.CapsuleB();
    } else {
        a = b = p.center;
    }
}

}  // namespace

TEST(ShapesOverlap, Table) {
    // Turned by 45 degrees, a unit half extent reaches 1.414 along x. At 2.45 the corner stops at
    // 1.036, short of the face at 1; at 2.35 it reaches 0.936 and overlaps.
    const Quaternion turned = math::Euler(0, 45, 0);
    struct Row {
        const char* name;
        ShapePart a, b;
        bool overlap;
    };
    // Touching counts as overlap, and the touching rows use numbers a float holds exactly, so
    // rounding cannot tip them.
    const std::vector<Row> rows = {
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({2.5f, 0, 0}, {1, 1, 1}), false},
        {"boxes face to face", Box({0, 0, 0}, {1, 1, 1}), Box({2, 0, 0}, {1, 1, 1}), true},
        {"box inside box", Box({0, 0, 0}, {5, 5, 5}), Box({1, 1, 1}, {0.5f, 0.5f, 0.5f}), true},
        {"turned box corner short of a face", Box({0, 0, 0}, {1, 1, 1}), Box({2.45f, 0, 0}, {1, 1, 1}, turned), false},
        {"turned box corner across a face", Box({0, 0, 0}, {1, 1, 1}), Box({2.35f, 0, 0}, {1, 1, 1}, turned), true},
        {"crossed bars", Box({0, 0, 0}, {3, 0.2f, 0.2f}), Box({0, 0, 0}, {0.2f, 0.2f, 3}, turned), true},
        {"sphere touching a box face", Sphere({2, 0, 0}, 1), Box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere off a box corner", Sphere({1.6f, 1.6f, 1.6f}, 1), Box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere inside a box", Sphere({0.2f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule lying over a box", Capsule({0, 1.4f, 0}, 0.5f, 2, 0), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule standing beside a box", Capsule({2.6f, 0, 0}, 0.5f, 1, 1), Box({0, 0, 0}, {1, 1, 1}), false},
        {"capsule cap on a box edge", Capsule({0, 2.2f, 1.5f}, 0.5f, 0.6f, 1), Box({0, 0, 0}, {1, 1, 1}), false},
        {"capsule through a box", Capsule({0, 0, 0}, 0.1f, 5, 2), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsules crossing", Capsule({0, 0, 0}, 0.2f, 2, 0), Capsule({0, 0.3f, 0}, 0.2f, 2, 2), true},
        {"capsules parallel apart", Capsule({0, 0, 0}, 0.2f, 2, 0), Capsule({0, 0.5f, 0}, 0.2f, 2, 0), false},
        {"sphere and capsule end", Sphere({3, 0, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 2, 0), true},
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(shapes::Overlap(r.a, r.b), r.overlap) << r.name;
        // The answer must not depend on the order of the arguments, which matters for pairs of
        // different kinds.
        EXPECT_EQ(shapes::Overlap(r.b, r.a), r.overlap) << r.name << " (swapped)";
    }
}

TEST(ShapesOverlap, RandomPairsAgreeWithIndependentAnswers) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-2.5f, 2.5f), size(0.05f, 1.5f), angle(0.0f, 360.0f);
    auto rot = [&] { return math::Euler(angle(rng), angle(rng), angle(rng)); };
    auto part = [&](int kind) {
        if (kind == 0) return Box({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)}, rot());
        if (kind == 1) return Sphere({pos(rng), pos(rng), pos(rng)}, size(rng));
        return Capsule({pos(rng), pos(rng), pos(rng)}, size(rng) * 0.6f, size(rng), static_cast<int>(rng() % 3), rot());
    };
    int checked = 0, overlapping = 0;
    for (int n = 0; n < 3000; ++n) {
        const int ka = static_cast<int>(rng() % 3), kb = static_cast<int>(rng() % 3);
        ShapePart a = part(ka), b = part(kb);
        bool expect = false;
        if (ka == 0 && kb == 0) {
            // Undecided when shrinking or growing both by a hair changes the answer.
            ShapePart as = a, bs = b, ag = a, bg = b;
            // The smallest half extent drawn is 0.05, so shrinking by 0.002 cannot turn it
            // negative.
            as.halfExtents -= Vector3(2e-3f);
            bs.halfExtents -= Vector3(2e-3f);
            ag.halfExtents += Vector3(2e-3f);
            bg.halfExtents += Vector3(2e-3f);
            const bool small = BoxesMeet(as, bs), large = BoxesMeet(ag, bg);
            if (small != large) continue;
            expect = small;
        } else {
            const ShapePart& round = ka == 0 ? b : (kb == 0 ? a : a);
            const ShapePart& other = ka == 0 ? a : (kb == 0 ? b : b);
            Vector3 s0, s1;
            Segment(round, s0, s1);
            // Round parts touch when the distance between their cores equals the sum of their
            // radii; against a box only this one radius counts.
            float reach = round.radius;
            float d = 0.0f;
            if (other.kind == ShapeKind::Box) {
                d = WalkDistance(s0, s1, other);
            } else {
                // Round against round: walk one segment against the other's core, as a zero-radius part.
                ShapePart core = other;
                core.radius = 0.0f;
                d = WalkDistance(s0, s1, core);
                reach += other.radius;
            }
            if (std::fabs(d - reach) < 5e-3f) continue;
            expect = d <= reach;
        }
        ++checked;
        overlapping += expect ? 1 : 0;
        EXPECT_EQ(shapes::Overlap(a, b), expect) << "pair " << n << " kinds " << ka << kb;
    }
    // These bounds keep the test from passing on too little: few enough pairs may be skipped, and
    // both answers must turn up more than 300 times.
    EXPECT_GT(checked, 2500);
    EXPECT_GT(overlapping, 300);
    EXPECT_LT(overlapping, checked - 300);
}
