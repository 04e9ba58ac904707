// Car reservation and the NPC driver on a real navigation mesh with real car bodies: the search,
// the walk, boarding and its guards, stuck recovery, leaving a car, and who releases a car when.
#include "npc_fixture.h"

#include "engine/core/time.h"
#include "engine/physics/wheels/wheel_collider.h"
#include "engine/render/renderer.h"
#include "gameplay/game_manager.h"
#include "npc/car_occupy.h"
#include "npc/kinematic_traffic_car.h"
#include "npc/npc_ai.h"
#include "npc/npc_car_controller.h"
#include "npc/npc_driver.h"
#include "npc/npc_shooter.h"
#include "npc/park_ped_exersing.h"

#include <gtest/gtest.h>

#include <map>

using npctest::Fixture;
using npctest::Vector3;

namespace {

// A tick interval in seconds, longer than any of these tests run, so that the owner's ticks stay
// out of the way and the test steps the driver by hand.
constexpr float kNoTicks = 1000.0f;

// A car park: the ground, a GameManager whose `cars` the drivers search, and helpers for cars
// and NPCs.
struct Lot : Fixture {
    GameManager* gm = nullptr;

    // The ground reaches 40 m from the origin on each side, which is why a car at x 60 is off the
    // navigation mesh.
    Lot() {
        Ground(80.0f);
        Build([&](engine::Scene& s) { gm = &s.CreateObject("GameManager").AddComponent<GameManager>(); });
    }

    // An unlisted car stands in the scene but is not in the list the search reads. With occupy
    // false it gets no CarOccupy, so Occupy() below must not be called on it.
    engine::Object& AddCar(const std::string& name, const Vector3& at, bool listed = true, bool occupy = true) {
        engine::Object& car = Car({.name = name, .position = at, .occupy = occupy, .carIndex = false});
        if (listed) gm->cars.emplace_back(car);
        return car;
    }

    // An NPC with only a driver (no owner): tests step it by hand.
    NPC_Driver& DriverOnly(const std::string& name, const Vector3& at) {
        // Has no NPC_AI, so nothing calls UpdateDriver or answers for the driver except the test.
        // The collider, body, agent and renderer are there because boarding and leaving switch
        // some of them off and on.
        NPC_Driver* d = nullptr;
        Build([&](engine::Scene& s) {
            auto& o = s.CreateObject(name);
            o.transform().SetPosition(at);
            auto& c = o.AddComponent<engine::CapsuleCollider>();
            c.SetCenter({0, 0.9f, 0});
            c.SetHeight(1.8f);
            c.SetRadius(0.3f);
            auto& b = o.AddComponent<engine::Rigidbody>();
            b.SetIsKinematic(true);
            b.SetUseGravity(false);
            o.AddComponent<engine::NavMeshAgent>().radius = 0.35f;
            // The renderer sits on a child object, as RenderersOn looks through the children;
            // without it the checks for a hidden or shown NPC would have nothing to look at.
            engine::CreateObject("Body", &o.transform()).AddComponent<engine::SkinnedMeshRenderer>();
            d = &o.AddComponent<NPC_Driver>();
        });
        return *d;
    }

    // An NPC whose NPC_AI owns the driver and steps it at the tick interval. An armed one may also
    // shoot, which the test of a seated NPC needs.
    NPC_AI& BrainDriver(const std::string& name, const Vector3& at, std::vector<Vector3> route, float tick = 2.0f,
                        bool armed = false) {
        auto& o = Npc({.name = name, .position = at, .route = std::move(route), .armed = armed, .driver = true,
                       .canShoot = armed, .tickInterval = tick});
        return *o.GetComponent<NPC_AI>();
    }

    // Both helpers dereference the component without a check, so the car must have it.
    static CarOccupy& Occupy(engine::Object& car) { return *car.GetComponent<CarOccupy>(); }
    static NPCCarController& Controller(engine::Object& car) { return *car.GetComponent<NPCCarController>(); }
};

bool RenderersOn(engine::Object& o) {
    // Inactive children are included. An object with no renderer at all counts as on.
    for (auto* r : o.GetComponentsInChildren<engine::Renderer>(true))
        if (!r->enabled()) return false;
    return true;
}

// ---- the free-car pick ----

TEST(FreeCarPick, Table) {
    // Each case puts one car on the x axis and searches from the origin with a range of 30 m. The
    // range is inclusive: 30.0 is found, 30.05 is not. A car that is reserved, inactive or without
    // CarOccupy is passed over, and an empty entry in the list must not end the search.
    struct Case {
        const char* name;
        float distance;
        std::function<void(Lot&, engine::Object& car)> setup;
        bool found;
    };
    const Case cases[] = {
        {"within range", 10.0f, nullptr, true},
        {"exactly at the range", 30.0f, nullptr, true},
        {"past the range", 30.05f, nullptr, false},
        {"reserved", 10.0f, [](Lot& l, engine::Object& car) { Lot::Occupy(car).TryReserve(l.w.Create("Other")); }, false},
        {"hidden (inactive)", 10.0f, [](Lot&, engine::Object& car) { car.SetActive(false); }, false},
        {"without a reservation component", 10.0f,
         [](Lot&, engine::Object& car) { engine::Destroy(*car.GetComponent<CarOccupy>()); }, false},
        {"a destroyed entry beside it", 10.0f,
         [](Lot& l, engine::Object&) { l.gm->cars.insert(l.gm->cars.begin(), engine::Ref<engine::Object>()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lot l;
        auto& car = l.AddCar("Car", {c.distance, 0, 0});
        if (c.setup) c.setup(l, car);
        // A destroyed component goes away with the frame, so one frame runs between the setup and
        // the pick.
        l.w.StepFrames(1);
        engine::Object* got = l.gm->GetRandomFreeCar({0, 0, 0}, 30.0f);
        EXPECT_EQ(got, c.found ? &car : nullptr);
    }
}

// With 400 picks over two free cars about 200 fall on each, with a standard deviation of 10, so
// 150 leaves five deviations of room. A pick that favoured the first or the nearest car would fail
// here.
TEST(FreeCarPick, EachFreeCarWithEqualChance) {
    Lot l;
    auto& a = l.AddCar("A", {5, 0, 0});
    auto& b = l.AddCar("B", {-5, 0, 0});
    auto& taken = l.AddCar("Taken", {0, 0, 5});
    Lot::Occupy(taken).TryReserve(l.w.Create("Other"));
    std::map<engine::Object*, int> picks;
    for (int i = 0; i < 400; ++i) ++picks[l.gm->GetRandomFreeCar({0, 0, 0}, 30.0f)];
    EXPECT_EQ(picks.count(&taken), 0u);
    EXPECT_GT(picks[&a], 150);
    EXPECT_GT(picks[&b], 150);
}

// ---- the search ----

TEST(DriverSearch, NoFreeCarRetriesAfterTheInterval) {
    Lot l;
    NPC_Driver& d = l.DriverOnly("Dan", {0, 0, 0});
    // At 35 m the car is beyond what the driver will search, so the list is not empty and yet the
    // search finds nothing.
    l.AddCar("FarCar", {35, 0, 0});
    l.w.StepFrames(1);
    const std::string none = "[Dan] 🚫 No FREE car found → switching to WAYPOINT patrol";
    d.UpdateDriver();
    EXPECT_EQ(l.Logged(none), 1);
    EXPECT_TRUE(l.w.log().Contains("[Dan] STATE => currentCar: False, carCandidate: False"));
    // Half a second falls inside the wait that the first failed search began, and a full second
    // ends it. The count shows that the second call did not search at all, not merely that it
    // found nothing.
    l.w.StepSeconds(0.5f);
    d.UpdateDriver();
    EXPECT_EQ(l.Logged(none), 1) << "not before carSearchInterval";
    l.w.StepSeconds(0.5f);
    d.UpdateDriver();
    EXPECT_EQ(l.Logged(none), 2);
    d.canDriveCar = false;
    l.w.StepSeconds(1.0f);
    d.UpdateDriver();
    EXPECT_EQ(l.Logged(none), 2) << "no search while driving is not allowed";
}

// The reservation is made inside UpdateDriver itself. No frame passes between the two calls, so
// the second driver must already see the car as taken by the first.
TEST(DriverSearch, TwoDriversInOneFrameShareNoCar) {
    Lot l;
    NPC_Driver& first = l.DriverOnly("First", {0, 0, 0});
    NPC_Driver& second = l.DriverOnly("Second", {2, 0, 0});
    auto& car = l.AddCar("OnlyCar", {10, 0, 0});
    l.w.StepFrames(1);
    first.UpdateDriver();
    second.UpdateDriver();
    EXPECT_EQ(first.GetCarCandidate(), &car);
    EXPECT_EQ(second.GetCarCandidate(), nullptr);
    EXPECT_TRUE(Lot::Occupy(car).IsHeldBy(first.object()));
    EXPECT_TRUE(l.w.log().Contains("[First] ✅ Reserved Car: OnlyCar"));
    EXPECT_TRUE(l.w.log().Contains("🚗 OnlyCar RESERVED by First"));
    EXPECT_TRUE(l.w.log().Contains("[Second] 🚫 No FREE car found"));
}

// ---- the walk and boarding ----

// A brain NPC reserves the car, walks to it while its patrol leaves the agent alone, boards it,
// and the car drives off toward one of the NPC's waypoints. Inside, the NPC does not fight.
TEST(DriverWalk, BrainNpcReservesWalksBoardsAndIsDriven) {
    Lot l;
    auto& car = l.AddCar("Car1", {8, 0, 6});
    // The waypoints lie on the far side of the NPC from the car. If the patrol took the agent back
    // during the walk, the NPC would turn away and a second SetDestination would be logged.
    NPC_AI& brain = l.BrainDriver("Walker", {0, 0, 0}, {{-20, 0, -20}, {-25, 0, -20}}, 2.0f, true);
    engine::Object& npc = brain.object();
    auto* driver = npc.GetComponent<NPC_Driver>();
    ASSERT_TRUE(l.StepUntil([&] { return driver->GetCurrentCar() != nullptr; }, 20.0f));

    EXPECT_EQ(l.Logged("[Walker] SetDestination called for Car1"), 1) << "the patrol never took the agent back";
    EXPECT_TRUE(l.w.log().Contains("🚪 [Walker] ENTERING CAR: Car1 | remaining:"));
    EXPECT_TRUE(l.w.log().Contains("threshold:1.450"));
    EXPECT_TRUE(l.w.log().Contains("🚗 Car1 ENTERED by Walker"));
    EXPECT_TRUE(l.w.log().Contains("🚗 [Walker] ENTERED CAR: Car1"));
    // The NPC boards from beside the car, so its position is still close to it at this moment.
    EXPECT_LT(engine::math::Distance(npc.transform().position(), car.transform().position()), 2.5f);
    EXPECT_TRUE(Lot::Occupy(car).IsHeldBy(npc));
    EXPECT_FALSE(npc.GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(RenderersOn(npc));
    EXPECT_FALSE(npc.GetComponent<engine::CapsuleCollider>()->enabled()) << "no invisible body left behind";
    NPCCarController& ctl = Lot::Controller(car);
    EXPECT_TRUE(ctl.enabled());
    EXPECT_TRUE(ctl.isDriving());
    // The controller keeps the NPC_AI as its driver and gets its target from the NPC's waypoints.
    // Either of the two is accepted, as the choice is not fixed.
    EXPECT_EQ(ctl.driver.get(), &brain);
    ASSERT_TRUE(ctl.target);
    EXPECT_TRUE(ctl.target.get() == brain.waypoints[0].get() || ctl.target.get() == brain.waypoints[1].get());

    // Hidden in the car the NPC neither sees nor engages a player in plain view.
    auto& player = l.Player(npc.transform().position() + npc.transform().forward() * 4.0f);
    brain.player = player.transform();
    brain.fieldOfView = 360.0f;
    // Measured before the 4 s wait, so one run shows both that the seated NPC ignores the player
    // and that the car gets at least 3 m closer to its waypoint.
    const float before = engine::math::Distance(car.transform().position(), ctl.target->position());
    l.w.StepSeconds(4.0f);
    EXPECT_EQ(brain.currentTarget(), nullptr);
    EXPECT_FALSE(npc.GetComponent<NPC_Shooter>()->engaging());
    EXPECT_LT(engine::math::Distance(car.transform().position(), ctl.target->position()), before - 3.0f)
        << "the car drives toward the NPC's waypoint";
}

// An exerciser's agent is held stopped; its linked driver walks it anyway and boards with a
// temporary target 30 m ahead of the car, as it has no brain.
TEST(DriverWalk, ExerciserDriverBoardsWithATemporaryTarget) {
    Lot l;
    auto& car = l.AddCar("Car1", {6, 0, 4});
    auto& npc = l.Npc({.name = "Jogger", .kind = content::NpcKind::Exerciser, .route = {{-5, 0, -5}},
                       .driver = true, .exercise = true, .tickInterval = 1.0f});
    auto* driver = npc.GetComponent<NPC_Driver>();
    ASSERT_TRUE(l.StepUntil([&] { return driver->GetCurrentCar() != nullptr; }, 20.0f));
    // Without an NPC_AI there are no waypoints to hand to the controller and no driver to record,
    // so boarding creates an object for the car to head for.
    NPCCarController& ctl = Lot::Controller(car);
    ASSERT_TRUE(ctl.target);
    EXPECT_EQ(ctl.target->name(), "TempDriveTarget");
    const Vector3 ahead = car.transform().position() + car.transform().forward() * 30.0f;
    // The target was placed from the car's pose at boarding, and the car may have begun to roll
    // since then, so a small distance is allowed.
    EXPECT_LT(engine::math::Distance(ctl.target->position(), ahead), 0.3f);
    EXPECT_EQ(ctl.driver.get(), nullptr);

    // Ending the drive must also destroy the target object it created, or one would stay in the
    // scene after every drive. The frame that follows lets the destruction take effect.
    driver->HandleDriveComplete(&car);
    l.w.StepFrames(1);
    EXPECT_EQ(engine::Find("TempDriveTarget"), nullptr) << "the finished drive's target is removed";
}

// Standing still with a path: released once the counted stuck time reaches 1.2 s. With a 2 s
// step one stuck step is enough, with a 1 s step it takes two; the next step searches again.
TEST(DriverWalk, StuckRecoveryTable) {
    // The stuck time grows by the time between driver steps. One step of 2 s passes the 1.2 s
    // limit at once; with 1 s steps the first gives 1.0, which is too little, and the second gives
    // 2.0.
    for (float interval : {2.0f, 1.0f}) {
        SCOPED_TRACE(interval);
        Lot l;
        NPC_Driver& d = l.DriverOnly("Stuck", {0, 0, 0});
        auto& car = l.AddCar("Car1", {15, 0, 0});
        l.w.StepFrames(1);
        d.UpdateDriver();
        ASSERT_EQ(d.GetCarCandidate(), &car);
        // With zero speed the agent keeps its path but makes no progress, which is the state the
        // stuck timer counts.
        d.object().GetComponent<engine::NavMeshAgent>()->speed = 0.0f;  // blocked
        int stuckSteps = 0;
        // The cap of 5 ends the loop if the car is not released; the count below then fails
        // instead of the test hanging.
        while (d.GetCarCandidate() && stuckSteps < 5) {
            l.w.StepSeconds(interval);
            d.UpdateDriver();
            ++stuckSteps;
        }
        EXPECT_EQ(stuckSteps, interval >= 2.0f ? 1 : 2);
        EXPECT_TRUE(l.w.log().Contains("[Stuck] Stuck too long. Releasing car and retrying."));
        EXPECT_TRUE(Lot::Occupy(car).IsFree());
        EXPECT_EQ(d.stuckTimer(), 0.0f);
        // No time passes before this call, so a release for being stuck does not start the
        // carSearchInterval wait.
        d.UpdateDriver();
        EXPECT_EQ(d.GetCarCandidate(), &car) << "searches again at the very next step";
    }
}

// Arrival is measured to the car: not by a path that leads elsewhere, nor by one that never came.
TEST(DriverWalk, ArrivalIsJudgedAgainstTheCar) {
    {
        SCOPED_TRACE("the agent's path leads somewhere else");
        Lot l;
        NPC_Driver& d = l.DriverOnly("Dan", {0, 0, 0});
        l.AddCar("Car1", {15, 0, 0});
        l.w.StepFrames(1);
        d.UpdateDriver();
        auto* agent = d.object().GetComponent<engine::NavMeshAgent>();
        // Replaces the path to the car with one to a point 1.5 m away in the opposite direction.
        // The agent soon has less than the boarding threshold of 1.45 m left, while the car is
        // still about 16 m off.
        agent->SetDestination({-1.5f, 0, 0});
        l.w.StepSeconds(2.0f);
        // Checks the premise: if the agent had not arrived, the missing boarding below would prove
        // nothing.
        ASSERT_LT(agent->remainingDistance(), 1.45f);
        d.UpdateDriver();
        EXPECT_EQ(d.GetCurrentCar(), nullptr);
        EXPECT_EQ(l.Logged("ENTERING CAR"), 0);
    }
    {
        SCOPED_TRACE("a car off the mesh: no path ever");
        Lot l;
        // Standing at x 36 the driver is 24 m from the car, near enough to reserve it, but the
        // mesh ends at x 40 and no path leads there.
        NPC_Driver& d = l.DriverOnly("Dan", {36, 0, 0});
        auto& car = l.AddCar("Offside", {60, 0, 0});  // 20 m past the ground's edge
        l.w.StepFrames(1);
        d.UpdateDriver();
        EXPECT_TRUE(l.w.log().Contains("[Dan] SetDestination called for Offside (success: False)"));
        l.w.StepSeconds(1.0f);
        d.UpdateDriver();
        EXPECT_EQ(d.GetCurrentCar(), nullptr) << "no path reads 0 m left; the car is 24 m away";
        // The first step must not take the missing path for an arrival, and the second must give
        // the reservation back, or the car would stay blocked for other drivers.
        l.w.StepSeconds(1.0f);
        d.UpdateDriver();
        EXPECT_TRUE(Lot::Occupy(car).IsFree()) << "a walk that goes nowhere gives the car up";
    }
}

TEST(DriverWalk, HiddenCandidateIsDroppedAndReleased) {
    Lot l;
    NPC_Driver& d = l.DriverOnly("Dan", {0, 0, 0});
    auto& car = l.AddCar("Car1", {15, 0, 0});
    l.w.StepFrames(1);
    d.UpdateDriver();
    ASSERT_EQ(d.GetCarCandidate(), &car);
    // The car is hidden after the driver has reserved it. The release must still reach the
    // CarOccupy on the inactive object, so that the car is free when it is shown again.
    car.SetActive(false);
    l.w.StepSeconds(1.0f);
    d.UpdateDriver();
    EXPECT_EQ(d.GetCarCandidate(), nullptr);
    EXPECT_TRUE(Lot::Occupy(car).IsFree());
    EXPECT_TRUE(l.w.log().Contains("🚗 Car1 RELEASED"));
}

TEST(DriverWalk, AgentOffTheMeshReleasesTheCar) {
    Lot l;
    NPC_Driver& d = l.DriverOnly("Dan", {0, 0, 0});
    auto& car = l.AddCar("Car1", {15, 0, 0});
    l.w.StepFrames(1);
    d.UpdateDriver();
    // No frame passes between switching the agent off and the next driver step, so the step itself
    // has to check the agent before it uses it.
    d.object().GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    d.UpdateDriver();
    EXPECT_TRUE(l.w.log().Contains("[Dan] Agent invalid. Releasing car."));
    EXPECT_TRUE(Lot::Occupy(car).IsFree());
}

// ---- boarding guards ----

TEST(BoardingGuards, Table) {
    // HandleEnterCar is called directly, with no walk before it. A refused boarding logs its line
    // once, releases the car if this driver holds it and leaves a hold of another NPC alone. A car
    // without CarOccupy is the exception: it logs an error and is boarded all the same.
    struct Case {
        const char* name;
        // Prepares the driver (at the origin) and returns the car to board (or null).
        std::function<engine::Object*(Lot&, NPC_Driver&)> prepare;
        std::string line;  // the warning or error logged
        bool boards;
        std::function<void(Lot&, NPC_Driver&, engine::Object* car)> check = nullptr;
    };
    // Gives the case a car held by the driver under test, so that the refusal comes from the guard
    // in question and not from a missing reservation.
    auto reservedByMe = [](Lot& l, NPC_Driver& d) {
        auto& car = l.AddCar("Car1", {3, 0, 0});
        Lot::Occupy(car).TryReserve(d.object());
        return &car;
    };
    const Case cases[] = {
        {"driving not allowed",
         [&](Lot& l, NPC_Driver& d) {
             d.canDriveCar = false;
             return reservedByMe(l, d);
         },
         "[Dan] Driving disabled.", false,
         [](Lot&, NPC_Driver&, engine::Object* car) {
             EXPECT_TRUE(Lot::Occupy(*car).IsFree()) << "its own hold is given up";
         }},
        {"no car", [](Lot&, NPC_Driver&) { return static_cast<engine::Object*>(nullptr); },
         "[Dan] HandleEnterCar called with NULL car.", false},
        {"already inside a car",
         [&](Lot& l, NPC_Driver& d) {
             // The first boarding succeeds. Refusing the second car must release that car only;
             // dropping the wrong hold would free the car the NPC is sitting in.
             engine::Object* first = reservedByMe(l, d);
             d.HandleEnterCar(first);
             auto& second = l.AddCar("Car2", {-3, 0, 0});
             Lot::Occupy(second).TryReserve(d.object());
             return &second;
         },
         "[Dan] Already inside a car.", false,
         [](Lot& l, NPC_Driver& d, engine::Object* car) {
             EXPECT_EQ(d.GetCurrentCar()->name, "Car1");
             EXPECT_TRUE(Lot::Occupy(*d.GetCurrentCar()).IsHeldBy(d.object())) << "still holds the car it sits in";
             EXPECT_TRUE(Lot::Occupy(*car).IsFree());
             (void)l;
         }},
        {"held by another NPC",
         [](Lot& l, NPC_Driver&) {
             auto& car = l.AddCar("Car1", {3, 0, 0});
             Lot::Occupy(car).TryReserve(l.w.Create("OtherNPC"));
             return &car;
         },
         "[Dan] Tried to enter car not reserved by me.", false,
         [](Lot&, NPC_Driver&, engine::Object* car) {
             EXPECT_EQ(Lot::Occupy(*car).currentUser->name, "OtherNPC") << "the other NPC's hold is untouched";
         }},
        {"a free car nobody reserved",
         [](Lot& l, NPC_Driver&) { return &l.AddCar("Car1", {3, 0, 0}); }, "[Dan] Tried to enter car not reserved by me.",
         false},
        {"no reservation component",
         [](Lot& l, NPC_Driver&) { return &l.AddCar("Car1", {3, 0, 0}, true, false); }, "[Dan] CarOccupy missing on car!",
         true},
        {"no NPC car controller",
         [](Lot& l, NPC_Driver& d) {
             // The crate can be reserved but not driven. The check for the controller has to come
             // before the agent and renderers are switched off, or the NPC would be left invisible
             // and unable to walk.
             auto& box = l.Box("Crate", {3, 0.5f, 0}, {2, 1, 4});
             box.AddComponent<CarOccupy>().TryReserve(d.object());
             return &box;
         },
         "[Dan] NPCCarController missing!", false,
         [](Lot&, NPC_Driver& d, engine::Object* car) {
             EXPECT_TRUE(car->GetComponent<CarOccupy>()->IsFree());
             EXPECT_TRUE(d.object().GetComponent<engine::NavMeshAgent>()->enabled()) << "not left half boarded";
             EXPECT_TRUE(RenderersOn(d.object()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lot l;
        NPC_Driver& d = l.DriverOnly("Dan", {0, 0, 0});
        l.w.StepFrames(1);
        engine::Object* car = c.prepare(l, d);
        l.w.StepFrames(1);
        // Counted before the call, so that the call itself must add exactly one line, whatever was
        // logged while the case was prepared.
        const int before = l.Logged(c.line);
        d.HandleEnterCar(car);
        EXPECT_EQ(l.Logged(c.line), before + 1);
        // The test for null matters in the case without a car: GetCurrentCar() is null there too,
        // and the comparison alone would call that boarded.
        const bool boarded = car && d.GetCurrentCar() == car;
        EXPECT_EQ(boarded, c.boards);
        if (c.check) c.check(l, d, car);
    }
}

// ---- leaving ----

TEST(Leaving, ExitSideTable) {
    // The exit is 2 m to the right of the car, or 2 m to the left when something solid stands
    // there. Triggers do not block it, nor do the car's own colliders: the mirror spans x 1.5 to
    // 2.1 and so covers the exit point at 2.
    struct Case {
        const char* name;
        std::function<void(Lot&, engine::Object& car)> setup;
        float side;  // +1: 2 m to the car's right, -1: to its left
    };
    const Case cases[] = {
        {"the right side is clear", nullptr, 1.0f},
        {"something stands on the right", [](Lot& l, engine::Object&) { l.Box("Post", {2, 0.5f, 0}, {0.4f, 1, 0.4f}); },
         -1.0f},
        {"only a trigger on the right",
         [](Lot& l, engine::Object&) { l.Box("Zone", {2, 0.5f, 0}, {1, 1, 1}, true); }, 1.0f},
        {"the car's own mirror reaches the right exit",
         [](Lot& l, engine::Object& car) {
             l.Build([&](engine::Scene&) {
                 auto& mirror = engine::CreateObject("Mirror", &car.transform());
                 mirror.transform().SetLocalPosition({1.8f, 0.5f, 0});
                 mirror.AddComponent<engine::BoxCollider>().SetSize({0.6f, 0.2f, 0.2f});
             });
         },
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lot l;
        auto& car = l.AddCar("Car1", {0, 0, 0});
        // A second free car, so that the search on leaving has another car to pick besides the one
        // just left.
        l.AddCar("Car2", {-12, 0, 8});
        NPC_Driver& d = l.DriverOnly("Dan", {0, 0, -4});
        if (c.setup) c.setup(l, car);
        l.w.StepSeconds(0.5f);
        // The reservation comes first, as HandleEnterCar refuses a car that the driver does not
        // hold.
        Lot::Occupy(car).TryReserve(d.object());
        d.HandleEnterCar(&car);
        ASSERT_EQ(d.GetCurrentCar(), &car);
        l.w.StepSeconds(0.2f);
        const engine::Transform& ct = car.transform();
        // Taken from the car's pose right before leaving, as the car may have moved in the 0.2 s
        // it was driven.
        const Vector3 expected = ct.position() + ct.right() * (2.0f * c.side);
        d.HandleDriveComplete(&car);

        engine::Object& npc = d.object();
        // Multiplying by (1, 0, 1) drops the height, so only the position on the ground is
        // compared.
        EXPECT_LT(engine::math::Distance(npc.transform().position() * Vector3(1, 0, 1), expected * Vector3(1, 0, 1)), 0.1f);
        // The NPC steps out facing the rear of the car.
        EXPECT_TRUE(engine::math::Approximately(npc.transform().forward(), -ct.forward(), 1e-3f));
        EXPECT_TRUE(RenderersOn(npc));
        EXPECT_TRUE(npc.GetComponent<engine::CapsuleCollider>()->enabled());
        auto* agent = npc.GetComponent<engine::NavMeshAgent>();
        // Switching the agent on is not enough: it must be placed on the mesh and not be stopped,
        // or the walk to the next car could not start.
        EXPECT_TRUE(agent->enabled() && agent->isOnNavMesh());
        EXPECT_FALSE(agent->isStopped());
        EXPECT_FALSE(Lot::Controller(car).enabled());
        EXPECT_EQ(d.GetCurrentCar(), nullptr);
        EXPECT_TRUE(l.w.log().Contains("🚗 Car1 RELEASED")) << "free again for every NPC, this one too";
        // The next candidate may be either car, since the one just left is already free again; the
        // log line is therefore built from the candidate's own name.
        ASSERT_NE(d.GetCarCandidate(), nullptr) << "searches at once";
        EXPECT_TRUE(l.w.log().Contains("🏃 NPC running to next car: " + d.GetCarCandidate()->name));
        // The path may still be being computed in this frame, so a pending one counts as well.
        EXPECT_TRUE(agent->pathPending() || agent->hasPath());
    }
}

// A traffic car taken by an NPC: its own driver rests while the NPC car controller drives, and
// comes back when the NPC leaves.
TEST(Leaving, TrafficCarDriverRestsWhileAnNpcDrives) {
    Lot l;
    auto& car = l.AddCar("TrafficCar", {0, 0, 0});
    KinematicTrafficCar* traffic = nullptr;
    // The car now carries two components that can drive it. Exactly one of them may be enabled at
    // a time, or both would move the same body.
    l.Build([&](engine::Scene&) { traffic = &car.AddComponent<KinematicTrafficCar>(); });
    NPC_Driver& d = l.DriverOnly("Dan", {0, 0, -4});
    l.w.StepFrames(2);
    Lot::Occupy(car).TryReserve(d.object());
    d.HandleEnterCar(&car);
    ASSERT_EQ(d.GetCurrentCar(), &car);
    EXPECT_FALSE(traffic->enabled());
    EXPECT_TRUE(Lot::Controller(car).enabled());
    d.HandleDriveComplete(&car);
    EXPECT_TRUE(traffic->enabled());
    EXPECT_FALSE(Lot::Controller(car).enabled());
}

// ---- who releases a car ----

TEST(Releases, HolderGivesTheCarUpTable) {
    // However the holder drops out, its reservation must end with it; otherwise no other NPC could
    // take the car again. If it was already driving, the car must also be braked.
    struct Case {
        const char* name;
        bool inCar;
        std::function<void(Lot&, engine::Object& npc)> act;
    };
    const Case cases[] = {
        {"dies while walking", false, [](Lot&, engine::Object& n) { n.GetComponent<NPC_AI>()->TakeDamage(500); }},
        {"dies in the car", true, [](Lot&, engine::Object& n) { n.GetComponent<NPC_AI>()->TakeDamage(500); }},
        {"driver disabled while walking", false,
         [](Lot&, engine::Object& n) { n.GetComponent<NPC_Driver>()->SetEnabled(false); }},
        {"hidden while walking", false, [](Lot&, engine::Object& n) { n.SetActive(false); }},
        {"destroyed while walking", false,
         [](Lot& l, engine::Object& n) {
             engine::Destroy(n);
             l.w.StepFrames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lot l;
        auto& car = l.AddCar("Car1", {12, 0, 0});
        // The owner's ticks are put off, so the reservation comes from the one UpdateDriver call
        // below and nothing can reserve the car again before the check.
        NPC_AI& brain = l.BrainDriver("Dan", {0, 0, 0}, {{-5, 0, 0}}, kNoTicks);
        engine::Object& npc = brain.object();
        auto* d = npc.GetComponent<NPC_Driver>();
        l.w.StepFrames(2);
        d->UpdateDriver();
        ASSERT_EQ(d->GetCarCandidate(), &car);
        if (c.inCar) {
            // Boards from 12 m away: the distance is judged during the walk, not in
            // HandleEnterCar.
            d->HandleEnterCar(&car);
            ASSERT_EQ(d->GetCurrentCar(), &car);
        }
        // Apart from the destroyed NPC, whose case runs a frame itself, nothing is stepped before
        // the checks, so the release has to happen within the call that kills, disables or hides
        // the holder.
        c.act(l, npc);
        EXPECT_TRUE(Lot::Occupy(car).IsFree());
        if (c.inCar) {
            EXPECT_FALSE(Lot::Controller(car).enabled()) << "a car given up by its driver stops";
            EXPECT_EQ(car.GetComponent<NPCCarController>()->frontLeftCollider->brakeTorque(), 1750.0f);
        }
    }
}

// Hidden (the object deactivated) or with its driver disabled while it sits in a car, the NPC keeps
// the car: the car stops and stays reserved, no other driver takes it, and a disabled driver's
// owner does not make it search or reserve. Shown or enabled again, the NPC drives on.
TEST(Releases, SeatedNpcHiddenOrDisabledKeepsItsStoppedCar) {
    struct Case {
        const char* name;
        // Switches the NPC or its driver off and on again, so that both cases run through the same
        // steps.
        std::function<void(engine::Object& npc, bool on)> set;
    };
    const Case cases[] = {
        {"hidden", [](engine::Object& n, bool on) { n.SetActive(on); }},
        {"driver disabled", [](engine::Object& n, bool on) { n.GetComponent<NPC_Driver>()->SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lot l;
        auto& car = l.AddCar("Car1", {0, 0, 0});
        NPC_AI& seated = l.BrainDriver("Dan", {2, 0, -4}, {{0, 0, 60}}, 1.0f);
        NPC_AI& other = l.BrainDriver("Eve", {-4, 0, -4}, {{-30, 0, -30}}, 1.0f);
        // Keeps Eve from reserving the only car before Dan does.
        other.canDriveCar = false;  // until the car is parked
        auto* d = seated.object().GetComponent<NPC_Driver>();
        ASSERT_TRUE(l.StepUntil([&] { return d->GetCurrentCar() == &car; }, 10.0f));
        NPCCarController& ctl = Lot::Controller(car);
        // Waits until the car is really moving, so that the stop below has a speed to take away.
        ASSERT_TRUE(l.StepUntil([&] { return car.transform().position().z > 6.0f; }, 10.0f)) << "driving";

        c.set(seated.object(), false);
        // From here Eve may search, and with ticks of 1 s she has 8 s to do so while Dan's car
        // stands there.
        other.canDriveCar = true;
        EXPECT_FALSE(ctl.enabled());
        // One front and one rear wheel, read with no step in between: the brakes go on in the same
        // call that hides the NPC or disables its driver.
        for (auto* w : {ctl.frontLeftCollider.get(), ctl.rearRightCollider.get()}) {
            EXPECT_EQ(w->motorTorque(), 0.0f);
            EXPECT_EQ(w->brakeTorque(), 1750.0f);
        }
        // The first 4 s let the car come to rest; the second 4 s then check that it does not creep
        // away.
        l.w.StepSeconds(4.0f);
        const Vector3 parked = car.transform().position();
        l.w.StepSeconds(4.0f);
        EXPECT_LT(engine::math::Distance(car.transform().position(), parked), 0.05f) << "the car stands";
        EXPECT_TRUE(Lot::Occupy(car).IsHeldBy(seated.object())) << "still the seated NPC's";
        EXPECT_EQ(other.object().GetComponent<NPC_Driver>()->GetCarCandidate(), nullptr);
        EXPECT_EQ(l.Logged("Eve] ✅ Reserved Car"), 0);
        EXPECT_EQ(d->GetCurrentCar(), &car);

        // Neither a new search nor a new boarding is needed: the driver still has its car and its
        // hold, so the controller is enabled again within this call.
        c.set(seated.object(), true);
        EXPECT_TRUE(ctl.enabled());
        l.w.StepSeconds(3.0f);
        EXPECT_GT(engine::math::Distance(car.transform().position(), parked), 3.0f) << "and drives on";
        EXPECT_TRUE(Lot::Occupy(car).IsHeldBy(seated.object()));
    }
}

// A disabled driver's step does nothing: no search, no reservation, no walk; its owner keeps ticking.
TEST(Releases, DisabledDriverStepDoesNothing) {
    Lot l;
    auto& car = l.AddCar("Car1", {8, 0, 0});
    NPC_AI& brain = l.BrainDriver("Dan", {0, 0, 0}, {{-5, 0, 0}}, 1.0f);
    auto* d = brain.object().GetComponent<NPC_Driver>();
    d->SetEnabled(false);
    // Five seconds of owner ticks are followed by one direct call, so both ways of stepping a
    // disabled driver are covered.
    l.w.StepSeconds(5.0f);
    d->UpdateDriver();
    EXPECT_TRUE(Lot::Occupy(car).IsFree());
    EXPECT_EQ(d->GetCarCandidate(), nullptr);
    // Not even the state line is logged, so the step ends before it does anything else.
    EXPECT_EQ(l.Logged("[Dan] STATE =>"), 0);
    d->SetEnabled(true);
    ASSERT_TRUE(l.StepUntil([&] { return d->GetCarCandidate() == &car; }, 3.0f)) << "enabled, it searches again";
}

// A car that keeps out of reach (here one that drives away) is given up 30 s of game time after
// it was reserved, and the next search waits carSearchInterval.
TEST(DriverWalk, CandidateNotReachedIn30SecondsIsGivenUp) {
    Lot l;
    // The car has to get well out of reach, so the 80 m lot is extended and the navigation mesh
    // built anew to let the NPC follow.
    l.Ground(300.0f);
    l.Rebake();
    // A traffic-mode car that drivers may reserve, driving off to circle a point 150 m away.
    engine::Object& car = l.Car({.name = "Runner", .position = {6, 0, -20}, .route = {{6, 0, 120}}, .traffic = true,
                                 .carIndex = false});
    // The car is listed by hand, as AddCar has no way to build one in traffic mode.
    l.gm->cars.emplace_back(car);
    NPC_AI& brain = l.BrainDriver("Chaser", {0, 0, -26}, {{-5, 0, -26}}, 2.0f);
    auto* d = brain.object().GetComponent<NPC_Driver>();
    ASSERT_TRUE(l.StepUntil([&] { return d->GetCarCandidate() == &car; }, 4.0f));
    // The limit runs from the moment of the reservation, not from the start of the test, so it is
    // read from the driver.
    const double reserved = d->reservedAt();
    ASSERT_TRUE(l.StepUntil([&] { return d->GetCarCandidate() == nullptr; }, 40.0f));
    EXPECT_GE(l.Now() - reserved, 30.0);
    // The driver looks at the limit only when its owner ticks, every 2 s, so the release can come
    // up to 2 s late; the last 0.1 s is slack for the frame.
    EXPECT_LE(l.Now() - reserved, 32.1) << "at the first step after 30 s";
    EXPECT_EQ(l.Logged("[Chaser] Car not reached in time. Releasing car and retrying."), 1);
    EXPECT_TRUE(Lot::Occupy(car).IsFree());
    // Unlike a release for being stuck, this one starts the search wait, so the NPC does not
    // reserve the same unreachable car again at its very next step.
    EXPECT_NEAR(d->nextCarSearchTime(), engine::Time::time() + d->carSearchInterval, 0.05f);
}

}  // namespace
