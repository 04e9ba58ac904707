// Scene props: the self-kicking ball on a real body, the frame-rate label, the enable relay, the
// point glider on real routines, and the path drawing.
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/world.h"
#include "engine/ui/text.h"
#include "gameplay/football_bounce.h"
#include "gameplay/fps_display.h"
#include "gameplay/on_enable_disable.h"
#include "gameplay/smooth_waypoint_mover.h"
#include "gameplay/waypoint_path.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vector3;
using engine::testing::World;

namespace {

// ---- FootballBounce ----

engine::Ref<engine::Rigidbody> MakeBall(World& w, bool withBody) {
    // Stays unset when withBody is false, so the caller without a body has to look the ball up by
    // name instead.
    engine::Ref<engine::Rigidbody> body;
    w.Build([&](engine::Scene& s) {
        engine::Object& ball = s.CreateObject("Football");
        ball.transform().SetPosition({0.0f, 50.0f, 0.0f});
        if (withBody) {
            ball.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
            auto& rb = ball.AddComponent<engine::Rigidbody>();
            rb.SetMass(1.0f);
            // With gravity on, the ball would already be falling during the first 4.9 s, and the
            // zero-speed check before the first kick would fail.
            rb.SetUseGravity(false);
            body = rb;
        }
        ball.AddComponent<FootballBounce>();
    });
    return body;
}

TEST(FootballBounce, KicksEveryFiveSecondsUpAndWithinTheSidePush) {
    World w;
    engine::Ref<engine::Rigidbody> rb = MakeBall(w, true);
    w.StepSeconds(4.9f);
    EXPECT_FLOAT_EQ(engine::math::Magnitude(rb->velocity()), 0.0f);
    // The velocity adds up over the kicks, so each one is measured against the reading before it:
    // upward speeds of 5, 10 and 15 give 5 every time.
    Vector3 last{0.0f};
    for (int kick = 1; kick <= 3; ++kick) {
        // Starting from 4.9 s, the short first step lands 0.1 s past the kick, and each later 5 s
        // step keeps that margin, so a reading never falls on the very frame of a kick.
        w.StepSeconds(kick == 1 ? 0.2f : 5.0f);  // 5.1 s, 10.1 s, 15.1 s
        const Vector3 v = rb->velocity();
        const Vector3 dv = v - last;  // unit mass, no gravity, no drag: the impulse itself
        EXPECT_NEAR(dv.y, 5.0f, 1e-3f) << kick;
        // The bound of 3 holds for x and z separately, not for the length of the side push, which
        // can therefore exceed 3.
        EXPECT_LE(std::abs(dv.x), 3.0f + 1e-3f);
        EXPECT_LE(std::abs(dv.z), 3.0f + 1e-3f);
        EXPECT_GT(std::abs(dv.x) + std::abs(dv.z), 0.0f) << "a random side push";
        last = v;
    }
}

TEST(FootballBounce, WithoutABodyTheKicksDoNothing) {
    World w;
    MakeBall(w, false);
    w.StepSeconds(11.0f);
    auto* ball = engine::FindIncludingInactive("Football")->GetComponent<FootballBounce>();
    EXPECT_FALSE(ball->rb);
    // Two kicks have come due after 11 s, at 5 s and 10 s. The repeating call must still be
    // scheduled, so a missing body skips the kick without ending the repetition.
    EXPECT_TRUE(ball->IsInvoking("AddRandomForce"));
}

// ---- FPSDisplay ----

struct FpsRig {
    // Declared before the refs, so the world is built first and destroyed last.
    World w;
    engine::Ref<engine::Text> label;
    engine::Ref<FPSDisplay> fps;
    FpsRig() {
        w.Build([&](engine::Scene& s) {
            engine::Object& o = s.CreateObject("FPS");
            label = o.AddComponent<engine::Text>();
            auto& d = o.AddComponent<FPSDisplay>();
            d.fpsText = label;
            fps = d;
        });
    }
    // Skips the five characters of "FPS: ". std::stoi stops at the first character that is not a
    // digit and throws if there is no number, so the prefix has to be checked before this is
    // called.
    int Shown() const { return std::stoi(label->text().substr(5)); }
};

TEST(FPSDisplay, StartsVeryHighAndSettlesOnTheFrameRate) {
    FpsRig r;
    r.w.StepFrames(1, 1.0f / 60.0f);
    ASSERT_EQ(r.label->text().rfind("FPS: ", 0), 0u) << r.label->text();
    int previous = r.Shown();
    // A tenth of 1/60 s reads as 600 frames per second; 599 leaves room for float rounding.
    EXPECT_GE(previous, 599);  // a tenth of the frame time on the first frame
    for (int i = 0; i < 40; ++i) {
        r.w.StepFrames(1, 1.0f / 60.0f);
        // Equal readings are allowed because the label shows whole numbers, which can repeat while
        // the smoothed time still creeps up.
        EXPECT_LE(r.Shown(), previous);
        previous = r.Shown();
    }
    // By now the smoothing has closed the gap to the real frame time. 61 is accepted along with 60
    // because a tiny remainder can tip the whole number either way.
    r.w.StepFrames(400, 1.0f / 60.0f);
    EXPECT_GE(r.Shown(), 60);
    EXPECT_LE(r.Shown(), 61);
    // Shown() would read "60.5" as 60, so a fraction in the label has to be looked for separately.
    EXPECT_EQ(r.label->text().find('.'), std::string::npos);
}

TEST(FPSDisplay, AZeroLengthFrameWritesNoRateAndAMissingLabelIsSkipped) {
    FpsRig r;
    // Steps the engine directly with a zero frame time, for which no frame rate can be worked out.
    // The normal frame after it must write exactly once, so the zero frame leaves nothing behind
    // that blocks later writes.
    r.w.engine().StepFrame(0.0f);
    EXPECT_EQ(r.label->writeCount(), 0);
    r.w.StepFrames(1, 1.0f / 30.0f);
    EXPECT_EQ(r.label->writeCount(), 1);
    engine::Destroy(*r.label);
    // These frames run with the label gone; the display must get through them and keep a positive
    // smoothed time.
    r.w.StepFrames(3, 1.0f / 30.0f);
    EXPECT_GT(r.fps->deltaTime, 0.0f);
}

// ---- OnEnableDisable ----

class Counter : public engine::Behaviour {
public:
    int enables = 0, disables = 0;
    void Enabled() { ++enables; }
    void Disabled() { ++disables; }
    static void Methods(engine::MethodTable& m) {
        // The listeners are bound by these strings, so a name changed here has to change in the
        // AddPersistentListener calls too.
        m.add("Enabled", &Counter::Enabled);
        m.add("Disabled", &Counter::Disabled);
    }
};

TEST(OnEnableDisable, RelaysEveryEnableAndDisableOfObjectOrComponent) {
    World w;
    engine::Ref<Counter> counter;
    engine::Ref<OnEnableDisable> relay, unbound;
    engine::Ref<engine::Object> prop;
    w.Build([&](engine::Scene& s) {
        // The counter sits on its own object, so switching the prop off does not touch the
        // listener that does the counting.
        counter = s.CreateObject("Counter").AddComponent<Counter>();
        engine::Object& o = s.CreateObject("Prop");
        auto& r = o.AddComponent<OnEnableDisable>();
        r.OnEnableAction.AddPersistentListener(*counter, "Enabled");
        r.OnDisableAction.AddPersistentListener(*counter, "Disabled");
        relay = r;
        unbound = o.AddComponent<OnEnableDisable>();  // no actions bound: nothing to run
        prop = o;
    });
    w.StepFrames(1);
    EXPECT_EQ(counter->enables, 1);
    prop->SetActive(false);
    relay->SetEnabled(false);  // already off with its object: no second disable
    EXPECT_EQ(counter->disables, 1);
    prop->SetActive(true);
    // The object is active again, but the relay's own switch is still off. Both must be on before
    // an enable is relayed, so the count stays at 1.
    EXPECT_EQ(counter->enables, 1);
    // With the object active, the component's switch alone decides: this pair adds one enable and
    // one disable, taking both counts to 2.
    relay->SetEnabled(true);
    relay->SetEnabled(false);
    EXPECT_EQ(counter->enables, 2);
    EXPECT_EQ(counter->disables, 2);
    engine::Destroy(*counter);
    w.StepFrames(1);
    relay->SetEnabled(true);  // a destroyed target is skipped
    EXPECT_TRUE(relay->enabled());
}

// ---- SmoothWaypointMover ----

struct MoverRig {
    World w;
    engine::Ref<SmoothWaypointMover> mover;
    // Kept in the same order as the mover's targets, so a test can destroy a point by its index.
    std::vector<engine::Ref<engine::Object>> points;
    MoverRig(const std::vector<Vector3>& at, const Vector3& start) {
        w.Build([&](engine::Scene& s) {
            std::vector<engine::Ref<engine::Transform>> targets;
            for (size_t i = 0; i < at.size(); ++i) {
                engine::Object& p = s.CreateObject(fmt::format("P{}", i));
                p.transform().SetPosition(at[i]);
                points.emplace_back(p);
                targets.emplace_back(p.transform());
            }
            engine::Object& o = s.CreateObject("Mover");
            o.transform().SetPosition(start);
            auto& m = o.AddComponent<SmoothWaypointMover>();
            m.targets = targets;
            mover = m;
        });
    }
    Vector3 pos() const { return mover->transform().position(); }
};

TEST(SmoothWaypointMover, GlidesToEachPointWaitsThereAndLoopsForever) {
    MoverRig r({{0, 0, 0}, {1, 0, 0}}, {0, 0, 0});
    // Per frame: the time it first stands within reach of the point it heads for, and when it
    // moves on from there.
    std::vector<float> arrivals, departures;
    int heading = 1;
    // Counting the start as a wait makes the first movement a departure and records no arrival for
    // the point the mover already stands on.
    bool waiting = true;  // it starts on point 0
    float t = 0.0f;
    const float dt = 1.0f / 60.0f;
    Vector3 last = r.pos();
    for (int frame = 0; frame < 240; ++frame) {
        r.w.StepFrames(1, dt);
        t += dt;
        const Vector3 p = r.pos();
        const bool moved = engine::math::Distance(p, last) > 1e-6f;
        last = p;
        if (waiting && moved) {
            departures.push_back(t);
            waiting = false;
        }
        const Vector3 goal = heading == 1 ? Vector3(1, 0, 0) : Vector3(0, 0, 0);
        if (!waiting && engine::math::Distance(p, goal) <= 0.1f) {
            arrivals.push_back(t);
            waiting = true;
            // Flips between the two points: 1 becomes 0, and 0 becomes 1.
            heading = 1 - heading;
        }
    }
    // The 240 frames are 4 s. A glide of about 0.27 s plus a wait of 0.2 s makes some eight
    // rounds, so five is a cautious minimum.
    ASSERT_GE(arrivals.size(), 5u);
    ASSERT_GE(departures.size(), 5u);
    // A leg counts from the frame before the first move. The first starts on point 0 and covers
    // 0.9 m; the later ones start where the last stopped, 0.1 m short, and cover 0.8 m.
    for (size_t i = 0; i + 1 < arrivals.size() && i + 1 < departures.size(); ++i) {
        const float leg = arrivals[i] - (departures[i] - dt);
        // At 3 m/s the 0.9 m take 0.3 s and the 0.8 m about 0.267 s. Both ends are only seen at
        // whole frames, hence the tolerance of one and a half frames.
        EXPECT_NEAR(leg, i == 0 ? 0.3f : 0.8f / 3.0f, 1.5f * dt) << "leg " << i;
        EXPECT_NEAR(departures[i + 1] - dt - arrivals[i], 0.2f, 1.5f * dt) << "wait " << i;
    }
    // The mover may stop short of a point but must not run past either end.
    EXPECT_GE(r.pos().x, -1e-4f);
    EXPECT_LE(r.pos().x, 1.0f + 1e-4f);
}

TEST(SmoothWaypointMover, DisabledAtAPointAndEnabledAgainHeadsForThatPointAtOneSpeed) {
    const std::vector<Vector3> square{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    for (bool objectOff : {true, false}) {
        MoverRig r(square, {0, 0, 0});
        // The frame limit keeps the loop finite if the index never gets to 2; the assertion after
        // it then reports that.
        for (int i = 0; i < 600 && r.mover->currentIndex != 2; ++i) r.w.StepFrames(1);
        ASSERT_EQ(r.mover->currentIndex, 2);
        if (objectOff) r.mover->object().SetActive(false);
        else r.mover->SetEnabled(false);
        r.w.StepFrames(30);
        // About 8.5 m from point 2, so the long frame below cannot reach it and change the index.
        r.mover->transform().SetPosition({10, 0, 10});
        if (objectOff) r.mover->object().SetActive(true);
        else r.mover->SetEnabled(true);
        const float before = engine::math::Distance(r.pos(), square[2]);
        r.w.StepFrames(1, 0.1f);
        EXPECT_EQ(r.mover->currentIndex, 2) << objectOff;
        const float after = engine::math::Distance(r.pos(), square[2]);
        // One glide only: one step of 3 m/s x 0.1 s this frame (plus the enable frame's own).
        EXPECT_GT(before - after, 0.29f) << objectOff;
        // The limit is about 0.351 m. If the glide from before the disable were still running next
        // to the new one, the step would be about 0.6 m and fail here.
        EXPECT_LT(before - after, 0.3f + 3.0f / 60.0f + 1e-3f) << objectOff;
    }
}

TEST(SmoothWaypointMover, TurnsTowardTheLookTargetOnlyOnTheHorizontalPlane) {
    for (bool above : {true, false}) {
        MoverRig r({{0, 0, 1}, {0, 0, 3}}, {0, 0, 0});
        engine::Ref<engine::Object> look;
        r.w.Build([&](engine::Scene& s) {
            // Straight above the mover all the way (a child), or far to the east.
            look = s.CreateObject("Look", above ? &r.mover->transform() : nullptr);
            // The offset to the target has no horizontal part here, which leaves no direction to
            // turn to. In the other case the target is so far off that the direction stays almost
            // exactly +x while the mover travels.
            if (above) look->transform().SetLocalPosition({0, 10, 0});
            else look->transform().SetPosition({1000, 0, 0});
        });
        r.mover->lookTarget = look->transform();
        r.w.StepSeconds(0.5f);
        const Vector3 fwd = r.mover->transform().forward();
        if (above) {
            EXPECT_NEAR(fwd.z, 1.0f, 1e-4f) << "keeps its rotation";
        } else {
            EXPECT_GT(fwd.x, 0.9f);
        }
        EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);
    }
}

TEST(SmoothWaypointMover, MissingPointsArePassedOverAndNoPointsMeansNoGlide) {
    MoverRig r({{0, 0, 2}, {0, 0, 4}, {0, 0, 6}}, {0, 0, 0});
    engine::Destroy(*r.points[0]);
    engine::Destroy(*r.points[2]);
    r.w.StepSeconds(2.0f);
    // Only the point at z = 4 is left. The 3.9 m to within reach of it take 1.3 s at 3 m/s, well
    // inside the 2 s.
    EXPECT_NEAR(engine::math::Distance(r.pos(), {0, 0, 4}), 0.0f, 0.1f);
    engine::Destroy(*r.points[1]);
    r.w.StepSeconds(1.0f);  // every point gone: it stands, one pass-over a frame
    EXPECT_NEAR(engine::math::Distance(r.pos(), {0, 0, 4}), 0.0f, 0.1f);

    MoverRig empty({}, {1, 0, 0});
    empty.w.StepSeconds(1.0f);
    // Compared exactly, because without points the position must not be written with even a small
    // change.
    EXPECT_EQ(empty.pos(), Vector3(1, 0, 0));
}

// ---- WaypointPath ----

TEST(WaypointPath, DrawsASpherePerPointAndLinesBetweenNeighbours) {
    World w;
    engine::Ref<WaypointPath> path;
    std::vector<engine::Ref<engine::Object>> pts;
    w.Build([&](engine::Scene& s) {
        auto& p = s.CreateObject("Path").AddComponent<WaypointPath>();
        for (int i = 0; i < 3; ++i) {
            engine::Object& o = s.CreateObject(fmt::format("W{}", i));
            o.transform().SetPosition({static_cast<float>(i), 0, 0});
            pts.emplace_back(o);
            p.waypoints.emplace_back(o.transform());
        }
        path = p;
    });
    // Calls the drawing method directly and checks the shapes it returns, so nothing has to be
    // rendered.
    WaypointPath::Drawing d = path->OnDrawGizmos();
    EXPECT_EQ(d.color, engine::Color::Green());
    ASSERT_EQ(d.spheres.size(), 3u);
    EXPECT_FLOAT_EQ(d.spheres[2].radius, 0.5f);
    ASSERT_EQ(d.lines.size(), 2u);  // the last point is not joined to the first
    EXPECT_EQ(d.lines[1].from, Vector3(1, 0, 0));
    EXPECT_EQ(d.lines[1].to, Vector3(2, 0, 0));

    engine::Destroy(*pts[1]);
    w.StepFrames(1);
    d = path->OnDrawGizmos();
    EXPECT_EQ(d.spheres.size(), 2u);
    // Both lines ended at the destroyed middle point. The two points left are not neighbours in
    // the list, and no line may bridge the gap.
    EXPECT_TRUE(d.lines.empty());
    path->waypoints.clear();
    d = path->OnDrawGizmos();
    EXPECT_TRUE(d.spheres.empty());
}

}  // namespace
