// The player's car roads on the real engine: the gameplay rig with the ads root, a parked traffic
// car and its drivable twin, a new-traffic vehicle, the car HUD, the pet and the traffic
// simulation; taps go through the UI, time through real routines, tweens and delayed calls.
#include "content/ads_root.h"
#include "content/demo_traffic.h"
#include "content/gameplay_rig.h"
#include "content/ui_helpers.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "gameplay/brake_particles.h"
#include "gameplay/car_index.h"
#include "gameplay/game_manager.h"
#include "gameplay/pet_follower.h"
#include "gameplay/traffic_sim_adapter.h"
#include "gameplay/traffic_vehicle_for_player.h"
#include "gameplay/what_i_am_interacting_with.h"
#include "npc/isplayer_drivingit.h"
#include "npc/kinematic_traffic_car.h"
#include "packages/car_physics/car_chase_camera.h"
#include "packages/car_physics/car_physics_controller.h"
#include "packages/car_physics/car_ui_controller.h"
#include "packages/third_person/third_person_camera.h"
#include "packages/touch_controls/touch_button.h"
#include "packages/traffic_sim/traffic_simulation.h"
#include "vehicles/drive_car_for_traffic.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using engine::testing::World;
using engine::Vector3;

namespace {

// Interstitials are counted through this log text, so it has to match the logged line exactly.
constexpr const char* kInterstitial = "Inters AppLovin Show Call";
// Logged when the aim is taken up again; tests count it to see that this happens once.
constexpr const char* kAimed = "Player Just roatated toward aim";

// One running game per object. The world is declared first and so destroyed last, after the
// references into it. The event listeners capture this object's address, so it must not be copied
// or moved.
struct Roads {
    World w;
    content::GameplayRig rig;
    GameManager* gm = nullptr;
    engine::Ref<carphysics::CarUIController> ui;
    engine::Ref<KinematicTrafficCar> car, car2;  // cars[0] and cars[1]; both name drivable car 0
    engine::Ref<engine::Object> twin;
    content::NewTrafficVehicle vehicle;
    engine::Ref<engine::Object> petParent;
    int enters = 0, exits = 0;
    engine::Ref<engine::Transform> entered;

    explicit Roads(bool firstCar = false, const std::function<void(Roads&)>& tune = {}) {
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            gm = rig.gm.get();
            content::BuildAdsRoot(s);
            // The HUD comes before the drivable cars because they are given its controller when
            // they are built.
            ui = content::AddCarHud(s, *gm);
            gm->enterScootyButton =
                content::MakeButton(gm->playercanvas->transform(), nullptr, "", {}, "enterScootyButton").object();
            engine::Object& wps = s.CreateObject("Route");
            engine::Object& far = engine::CreateObject("Far", &wps.transform());
            // Both points lie on the car's line x = 8, at 33 m and 3 m from its start at z = 12.
            // The far one is listed first, so a target of "Near" is not simply the first entry.
            far.transform().SetPosition({8, 0, 45});
            engine::Object& near = engine::CreateObject("Near", &wps.transform());
            near.transform().SetPosition({8, 0, 15});

            content::TrafficCarOptions o;
            o.name = "TrafficCar0";
            o.position = {8, 0, 12};
            o.waypoints = {far.transform(), near.transform()};
            o.parked = true;
            o.firstCar = firstCar;
            car = content::BuildTrafficCar(s, o);
            // The options are reused: waypoints and the parked flag carry over to the second car,
            // while name, position, heading and first-car flag are set anew.
            o.name = "TrafficCar1";
            o.position = {-20, 0, 30};
            o.heading = 90.0f;
            o.firstCar = false;
            car2 = content::BuildTrafficCar(s, o);
            twin = content::BuildDrivableCar(s, "DriveCar0", {30, 0, -30}, ui);
            gm->cars = {car->object(), car2->object()};
            // A single entry serves both traffic cars, so index 1 is already past the end of this
            // list.
            gm->driveCarList = {twin};
            vehicle = content::BuildNewTrafficVehicle(s, {-10, 0, 10}, 90.0f, {-10, 0, 25}, 0.0f,
                                                      engine::Material::Create("Paint"));
            // A prefab, not a car in the scene: each entry into a new-traffic vehicle makes a
            // clone of it.
            gm->newTrafficDriveCar = content::NewTrafficDriveCarPrefab(ui);

            engine::Object& pet = s.CreateObject("PetFollower");
            pet.AddComponent<PetFollower>();
            petParent = engine::CreateObject("Pet", &pet.transform());
            pet.GetComponent<PetFollower>()->petParent = petParent;
            s.CreateObject("TrafficSimulation").AddComponent<trafficsim::TrafficSimulation>();
            s.CreateObject("TrafficSimAdapter").AddComponent<TrafficSimAdapter>();
            if (tune) tune(*this);
        });
        // Counts each entry and remembers which car the event carried, so tests can tell the twin
        // from a spawned clone.
        GameManager::OnEnterVehicleAction.addFn([this](engine::Transform& t) {
            ++enters;
            entered = t;
        });
        GameManager::OnExitVehicleAction.addFn([this] { ++exits; });
        w.StepSeconds(2.5f);  // the ads networks start; cars settle on their wheels
        // Shown by hand so that tests can see an entry hide it and an exit bring it back.
        gm->phoneBtn->SetActive(true);
    }

    engine::Object& player() { return gm->player->object(); }
    int interstitials() { return w.log().Count(kInterstitial); }
    float alpha() { return gm->fadeImage->alpha(); }
    // Frames of 10 ms are the time base of the tests; limits such as 0.23 s and 0.27 s around a
    // step rely on frames this short.
    void Frames(int n = 1) { w.StepFrames(n, 0.01f); }
    void Seconds(float s) { w.StepSeconds(s, 0.01f); }
    // Steps single frames until `done` holds (at most `limit` frames); false when it never did.
    bool Until(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames();
        }
        // Checks once more after the last frame, so a condition that comes true on that frame
        // still counts.
        return done();
    }
    // Sets the aiming state directly, without the aim button, so entries and exits have something
    // to save and restore.
    void Aim() {
        gm->isAiming = true;
        gm->debug = true;
        gm->cursor->SetActive(true);
    }
    // Touch the traffic car and take it over; returns after the swap has cleared the screen.
    void TakeOver() {
        // Calls the entry without a tap or a trigger. The swap takes 1.0 s, so 1.1 s leaves the
        // player driving with a clear screen.
        gm->EnterCar(0);
        Seconds(1.1f);
    }
};

}  // namespace

// ---- proximity ----

TEST(CarRoads, ProximityRulesTable) {
    Roads r;
    GameManager& gm = *r.gm;
    // The handlers are called directly with chosen colliders, so the table checks the rules
    // without depending on physics contacts.
    engine::Collider& trafficZone = *r.car->transform().Find("BrakeVolume")->object().GetComponent<engine::Collider>();
    engine::Collider& vehicleZone =
        *r.vehicle.vehicle->transform().Find("CarTrigger")->object().GetComponent<engine::Collider>();
    engine::Object& scooter = r.w.Create("ScooterTrigger");
    scooter.tag = "scooty";
    engine::Collider& scooterZone = scooter.AddComponent<engine::BoxCollider>();
    engine::Object& bench = r.w.Create("BenchTrigger");
    engine::Collider& benchZone = bench.AddComponent<engine::BoxCollider>();
    engine::Object& bare = r.w.Create("BareCar");
    bare.tag = "car";
    engine::Collider& bareZone = bare.AddComponent<engine::BoxCollider>();

    // The first pair of flags is the state before the call, the rest the state expected after it.
    // Different starting values show whether a button was set or left alone.
    struct Case {
        const char* name;
        engine::Collider* zone;
        bool carButtonBefore, scooterButtonBefore;
        bool carButton, scooterButton, isNew;
        int carselected;
    };
    const Case cases[] = {
        {"traffic car: its index", &trafficZone, false, true, true, false, false, 0},
        {"new-traffic vehicle: the scooter button keeps its state", &vehicleZone, false, true, true, true, true, -1},
        {"scooter: the new-traffic flag stays", &scooterZone, true, false, false, true, true, -1},
        {"anything else hides both", &benchZone, true, true, false, false, true, -1},
        {"car without CarIndex", &bareZone, false, false, true, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm.carselected = -1;
        // Starts as the opposite of what a change would give: false for the new-traffic vehicle,
        // which must set it, and true for the others. The scooter and the bench must leave it
        // true, and both cars tagged "car" must clear it.
        gm.isNewTrafficCar = c.zone != &vehicleZone;
        gm.carEnterbutton->SetActive(c.carButtonBefore);
        gm.enterScootyButton->SetActive(c.scooterButtonBefore);
        gm.PlayerEnteredTrigger(*c.zone);
        EXPECT_EQ(gm.carEnterbutton->activeSelf(), c.carButton);
        EXPECT_EQ(gm.enterScootyButton->activeSelf(), c.scooterButton);
        EXPECT_EQ(gm.carselected, c.carselected);
        EXPECT_EQ(gm.isNewTrafficCar, c.isNew);
    }
    EXPECT_TRUE(r.w.log().Contains("Car Index Detected: 0"));
    EXPECT_TRUE(r.w.log().Contains("player enter scooty enterScootyButton"));
    // The rows share one game, so these references were set by the scooter and vehicle rows and
    // outlasted the rows after them.
    EXPECT_TRUE(gm.scooty == scooter);
    EXPECT_TRUE(gm.currentTrafficCar == r.vehicle.vehicle->transform());
    EXPECT_TRUE(gm.positionToSpawn == r.vehicle.spawn);
    EXPECT_EQ(gm.interactedCarMaterial->name(), "Paint");

    gm.carEnterbutton->SetActive(true);
    gm.enterScootyButton->SetActive(true);
    // Leaving a zone hides the button of that kind alone: the scooter's exit keeps the car button.
    gm.PlayerExitedTrigger(scooterZone);
    EXPECT_TRUE(gm.carEnterbutton->activeSelf());
    EXPECT_FALSE(gm.enterScootyButton->activeSelf());
    gm.PlayerExitedTrigger(trafficZone);
    EXPECT_FALSE(gm.carEnterbutton->activeSelf());
    EXPECT_TRUE(r.w.log().Contains("Player exited trigger with tag: car"));
}

TEST(CarRoads, RelayReportsRealTriggersAndNeedsAGameManager) {
    {
        // The inner block ends this game before the second world, which has no GameManager, is
        // made.
        Roads r;
        // A point in the car's own space, 1.2 m to its side and 1 m forward, which lies inside its
        // trigger; physics reports the contact in one of the next frames.
        r.player().transform().SetPosition(r.car->transform().TransformPoint({1.2f, 0.0f, 1.0f}));
        ASSERT_TRUE(r.Until([&] { return r.gm->carEnterbutton->activeSelf(); }));
        EXPECT_TRUE(r.w.log().Contains("player enter BrakeVolume"));
        EXPECT_EQ(r.gm->carselected, 0);
        EXPECT_TRUE(r.car->playerInTrigger()) << "the car stands braked while the player is at it";
        r.player().transform().SetPosition({0, 0, -20});
        ASSERT_TRUE(r.Until([&] { return !r.gm->carEnterbutton->activeSelf(); }));
        EXPECT_FALSE(r.car->playerInTrigger());
    }
    World w;
    w.Build([](engine::Scene& s) {
        engine::Object& p = s.CreateObject("Player");
        p.tag = "Player";
        p.AddComponent<engine::BoxCollider>();
        // Player and zone both stand at the origin, so they overlap from the start and the relay
        // does get a trigger to report.
        p.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        p.AddComponent<What_I_am_interacting_with>();
        engine::Object& zone = s.CreateObject("Zone");
        zone.tag = "car";
        zone.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    });
    w.StepFrames(5);
    EXPECT_FALSE(w.log().Contains("player enter")) << "no GameManager: nothing happens";
}

// ---- the traffic-car swap ----

TEST(CarRoads, SwapTimeline) {
    // The first car differs from an ordinary one in the ad: no interstitial is shown for it, and
    // the rest of the timeline is the same.
    for (bool first : {false, true}) {
        SCOPED_TRACE(first ? "first car" : "ordinary car");
        Roads r(first);
        GameManager& gm = *r.gm;
        r.Aim();
        r.player().transform().SetPosition(r.car->transform().TransformPoint({1.2f, 0.0f, 1.0f}));
        ASSERT_TRUE(r.Until([&] { return gm.carEnterbutton->activeSelf(); }));
        const int adsBefore = r.interstitials();
        engine::UI::Tap("carEnterbutton");
        r.Frames();
        // Taken after the frame that handled the tap, so the swap time measured below may be off
        // by about one 10 ms frame.
        const double t0 = engine::Time::timeAsDouble();

        EXPECT_EQ(r.interstitials() - adsBefore, first ? 0 : 1);
        EXPECT_EQ(r.w.log().Contains("i am showing ads car "), !first);
        EXPECT_EQ(r.enters, 1);
        EXPECT_TRUE(r.entered == r.twin->transform()) << "the event carries the drivable car";
        // The traffic simulation is already told of the twin, though the twin stays hidden until
        // the screen is covered.
        EXPECT_EQ(trafficsim::TrafficSimulation::instance->vehicle(), &r.twin->transform());
        EXPECT_FALSE(r.petParent->activeSelf());
        EXPECT_FALSE(gm.phoneBtn->activeSelf());
        EXPECT_FALSE(gm.cursor->activeSelf());
        EXPECT_FALSE(gm.isAiming);
        // The aim is switched off but remembered, so the exit can restore it.
        EXPECT_TRUE(gm.wasAimingBeforeVehicle);
        EXPECT_TRUE(r.car->playerDriving);
        EXPECT_TRUE(gm.replacedTrafficCar == r.car && gm.currentCarKinematic == r.car);
        EXPECT_TRUE(gm.currentCarr == r.twin);
        EXPECT_EQ(gm.carselected, 0);
        EXPECT_EQ(gm.currentcarcamerapos, 0);
        // The current car is found through a child named "GameObject" of the traffic car, not
        // through the twin.
        EXPECT_EQ(gm.GetCurrentCar(), &r.car->transform().Find("GameObject")->object());
        auto flag = [&] { return r.twin->GetComponent<ISplayerDrivingit>()->isplayerisDrivingThisCar; };
        EXPECT_FALSE(flag());

        // Still short of the halfway point at 0.25 s; the next 0.04 s pass it.
        r.Seconds(0.23f);
        EXPECT_FALSE(flag());
        r.Seconds(0.04f);
        EXPECT_TRUE(flag()) << "flagged halfway into the fade";
        EXPECT_FALSE(r.twin->activeSelf());

        // The screen is covered at 0.5 s: the twin takes the traffic car's place.
        const Vector3 trafficPos = r.car->transform().position();
        // Position and rotation are read before the swap, as the values the twin has to take over.
        const engine::Quaternion trafficRot = r.car->transform().rotation();
        ASSERT_TRUE(r.Until([&] { return r.twin->activeSelf(); }, 40));
        // The tolerance allows one frame of 0.01 s and a little rounding.
        EXPECT_NEAR(engine::Time::timeAsDouble() - t0, 0.5, 0.011);
        EXPECT_FALSE(r.car->object().activeSelf());
        // The twin is put 1.25 m above the traffic car's position, in the same rotation and
        // without any speed left from before.
        EXPECT_EQ(r.twin->transform().position(), trafficPos + Vector3(0, 1.25f, 0));
        EXPECT_EQ(r.twin->transform().rotation(), trafficRot);
        EXPECT_EQ(r.twin->GetComponent<engine::Rigidbody>()->velocity(), Vector3(0.0f));
        // The change of car, camera and canvas happens while the fade hides it.
        EXPECT_GT(r.alpha(), 0.95f);
        EXPECT_FALSE(r.player().activeSelf());
        EXPECT_FALSE(gm.playercanvas->activeSelf());
        EXPECT_TRUE(gm.carcanvas->activeSelf());
        EXPECT_TRUE(gm.exitcarbutton->activeSelf());
        EXPECT_FALSE(gm.playercamera->activeSelf());
        EXPECT_TRUE(gm.carcamera->activeSelf());
        EXPECT_FALSE(gm.carEnterbutton->activeSelf());

        // About 0.95 s after the tap the fade is still visible; 0.07 s more takes it past its end
        // at 1.0 s.
        r.Seconds(0.45f);
        EXPECT_GT(r.alpha(), 0.0f);
        r.Seconds(0.07f);
        EXPECT_FLOAT_EQ(r.alpha(), 0.0f) << "clear again at 1.0 s";
        EXPECT_EQ(r.enters, 1);
    }
}

TEST(CarRoads, ExitTimelineRestoresTheAimOnce) {
    Roads r;
    GameManager& gm = *r.gm;
    r.Aim();
    r.TakeOver();
    r.Seconds(1.0f);  // the twin settles on its wheels, facing +Z
    engine::Transform& c = r.twin->transform();
    engine::UI::Tap("exitcarbutton");
    // A second tap before any frame has run: the exit must start once, and the other request is
    // refused and logged.
    engine::UI::Tap("exitcarbutton");
    r.Frames();
    EXPECT_EQ(r.exits, 1);
    EXPECT_EQ(trafficsim::TrafficSimulation::instance->vehicle(), nullptr);
    r.Frames();
    EXPECT_TRUE(r.w.log().Contains("Car exit ignored: a vehicle sequence runs"));

    ASSERT_TRUE(r.Until([&] { return r.player().activeSelf(); }, 80));
    // Read from the twin once it is hidden, so this is the place where the drive ended.
    const Vector3 carPos = c.position();
    // The car faces +Z, so its right side is +X.
    EXPECT_NEAR(r.player().transform().position().x, carPos.x + 2.0f, 1e-3f) << "2 m to the car's right";
    EXPECT_NEAR(r.player().transform().position().z, carPos.z, 1e-2f);
    EXPECT_FALSE(r.twin->activeSelf());
    EXPECT_TRUE(r.car->object().activeSelf()) << "the traffic car is back for a frame";
    // The traffic car moves to where the twin stopped, not back to where the player took it.
    EXPECT_EQ(r.car->transform().position(), carPos);
    EXPECT_FALSE(r.car->playerDriving);
    EXPECT_EQ(r.car->target()->name(), "Near");
    EXPECT_TRUE(gm.phoneBtn->activeSelf());
    EXPECT_TRUE(gm.playercanvas->activeSelf());
    EXPECT_FALSE(gm.carcanvas->activeSelf());
    EXPECT_FALSE(gm.carcamera->activeSelf());
    EXPECT_TRUE(gm.thirdPersonCameraBoy->object().activeSelf());
    EXPECT_FALSE(gm.currentCarr);
    EXPECT_TRUE(gm.isAiming);
    EXPECT_TRUE(gm.cursor->activeSelf());
    // Cleared together with the restored aim; left set, a later exit would find an aim to restore
    // that was not saved for it.
    EXPECT_FALSE(gm.wasAimingBeforeVehicle);
    r.Frames();
    EXPECT_FALSE(r.car->object().activeSelf()) << "and hidden a frame later";
    EXPECT_FALSE(r.twin->activeSelf());
    r.Seconds(0.6f);
    EXPECT_FLOAT_EQ(r.alpha(), 0.0f);
    EXPECT_EQ(r.w.log().Count(kAimed), 1) << "the aim is restored once";
    EXPECT_EQ(r.exits, 1);

    // The same drivable car serves the next traffic car that names it.
    gm.EnterCar(1);
    // 0.6 s is past the swap at 0.5 s but before the screen is clear.
    r.Seconds(0.6f);
    EXPECT_TRUE(r.twin->activeSelf());
    // The second traffic car was built with a heading of 90 degrees, so a rotation kept from the
    // first drive would show here.
    EXPECT_EQ(r.twin->transform().rotation(), r.car2->transform().rotation());
    EXPECT_NEAR(r.twin->transform().position().x, r.car2->transform().position().x, 1e-3f);
    EXPECT_EQ(gm.GetCurrentCar(), &r.car2->transform().Find("GameObject")->object());
    // An index outside the car list gives null, not a wrong car.
    gm.currentcarcamerapos = 7;
    EXPECT_EQ(gm.GetCurrentCar(), nullptr);
}

TEST(CarRoads, PauseDuringASwapHoldsIt) {
    Roads r;
    GameManager& gm = *r.gm;
    gm.EnterCar(0);
    // Stops between the halfway flag at 0.25 s and the swap at 0.5 s, with the screen partly
    // covered.
    r.Seconds(0.3f);
    gm._pauseScreen();
    const float covered = r.alpha();
    // Real time passes while game time stands still, so a fade or delay on real time would finish
    // here and fail the test.
    r.w.StepRealSeconds(3.0f, 0.05f);
    EXPECT_FALSE(r.twin->activeSelf());
    EXPECT_TRUE(r.car->object().activeSelf());
    EXPECT_FLOAT_EQ(r.alpha(), covered);
    gm._resume();
    // 0.3 s before the pause and 0.25 s after it make 0.55 s, just past the swap: the sequence
    // goes on from where it stopped and does not start over.
    r.Seconds(0.25f);
    EXPECT_TRUE(r.twin->activeSelf());
    EXPECT_FALSE(r.car->object().activeSelf());
}

// An exit tapped while the entry's last fade runs (the exit button already shows) is kept and
// runs when the swap has cleared the screen; earlier in the swap an exit request is ignored.
TEST(CarRoads, ExitTappedInTheEntrysLastFadeRunsWhenTheSwapEnds) {
    struct Case {
        const char* name;
        float at;       // s after the enter tap
        bool viaButton;  // the visible exit button, else a direct call
        bool exits;
    };
    const Case cases[] = {
        {"tap in the last fade", 0.8f, true, true},
        {"request while the screen is still covering", 0.3f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Roads r;
        GameManager& gm = *r.gm;
        // Stays at -1 unless an exit event comes, so it cannot pass for a clear screen by
        // accident.
        float alphaAtExit = -1.0f;
        GameManager::OnExitVehicleAction.addFn([&] { alphaAtExit = r.alpha(); });
        gm.EnterCar(0);
        r.Seconds(c.at);
        if (c.viaButton) {
            ASSERT_TRUE(gm.exitcarbutton->activeInHierarchy());
            ASSERT_GT(r.alpha(), 0.0f) << "the fade still runs";
            engine::UI::Tap("exitcarbutton");
        } else {
            gm.ExitCar();
        }
        r.Frames();
        EXPECT_EQ(r.exits, 0) << "nothing happens during the swap";
        // Long enough for the rest of the entry and for a whole exit of about one second after it.
        r.Seconds(3.0f);
        if (!c.exits) {
            EXPECT_EQ(r.exits, 0);
            EXPECT_TRUE(gm.currentCarr == r.twin) << "still driving";
            EXPECT_TRUE(r.w.log().Contains("Car exit ignored: a vehicle sequence runs"));
            // The early request is dropped, not kept for later: three seconds on, the player still
            // drives.
            continue;
        }
        EXPECT_EQ(r.exits, 1);
        // The listener read the fade at the moment of the exit event; a value above zero would
        // mean that the two sequences overlapped.
        EXPECT_FLOAT_EQ(alphaAtExit, 0.0f) << "the exit began once the entry had cleared the screen";
        EXPECT_FALSE(gm.currentCarr);
        EXPECT_TRUE(r.player().activeSelf());
        EXPECT_TRUE(gm.playercanvas->activeSelf());
        EXPECT_FALSE(gm.carcanvas->activeSelf());
        EXPECT_FALSE(r.twin->activeSelf());
        EXPECT_FLOAT_EQ(r.alpha(), 0.0f);
        EXPECT_FALSE(r.w.log().Contains("Car exit ignored"));
    }
}

// The car HUD is the car control panel and has its own pause button: resume while driving brings
// the car HUD back; on foot after a drive, pause and resume bring the on-foot HUD back.
TEST(CarRoads, PauseAndResumeWhileDrivingAndOnFootAfterADrive) {
    Roads r;
    GameManager& gm = *r.gm;
    r.TakeOver();
    ASSERT_TRUE(gm.carcanvas->activeSelf());
    // Both HUDs have a button named "_pauseScreen", so the path picks the one on the car HUD.
    engine::UI::Tap("Canvas/carcanvas/_pauseScreen");
    r.Frames();
    EXPECT_TRUE(gm.pauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(gm.carcanvas->activeSelf());
    EXPECT_FALSE(gm.playercanvas->activeSelf());
    engine::UI::Tap("Canvas/pauseScreen/_resume");
    r.Frames();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gm.carcanvas->activeSelf()) << "the car HUD, with its buttons and the exit";
    EXPECT_TRUE(gm.exitcarbutton->activeInHierarchy());
    EXPECT_FALSE(gm.playercanvas->activeSelf()) << "not the on-foot HUD over it";

    engine::UI::Tap("exitcarbutton");
    // Leaves time for the whole exit, so that the on-foot pause below is not made during a vehicle
    // sequence.
    r.Seconds(1.2f);
    ASSERT_TRUE(r.player().activeSelf());
    engine::UI::Tap("Canvas/playercanvas/_pauseScreen");
    r.Frames();
    EXPECT_TRUE(gm.pauseScreen->activeSelf());
    engine::UI::Tap("Canvas/pauseScreen/_resume");
    r.Frames();
    EXPECT_TRUE(gm.playercanvas->activeSelf());
    EXPECT_FALSE(gm.carcanvas->activeSelf());
}

// ---- faults: validation, re-entrancy, aborts ----

TEST(CarRoads, RefusedEntriesChangeNothing) {
    // Each row breaks one condition of an entry. A null log means that no message is checked, just
    // that nothing changes.
    struct Case {
        const char* name;
        std::function<void(Roads&)> spoil;
        int index;
        const char* log;
    };
    const Case cases[] = {
        {"no KinematicTrafficCar",
         [](Roads& r) {
             engine::Object& plain = r.w.Create("PlainCar");
             plain.AddComponent<CarIndex>();
             // Replaces the first traffic car with an object that has a CarIndex but no
             // KinematicTrafficCar, so just that one check can refuse it.
             r.gm->cars[0] = plain;
         },
         0, "Car enter refused: 'PlainCar' has no KinematicTrafficCar"},
        {"no CarIndex", [](Roads& r) { engine::Destroy(*r.car->GetComponent<CarIndex>()); }, 0,
         "Car enter refused: 'TrafficCar0' has no CarIndex"},
        {"drivable index past the list", [](Roads& r) { r.car->GetComponent<CarIndex>()->driveCarIndex = 1; }, 0,
         "Car enter refused: drivable car 1 of 'TrafficCar0' is not in driveCarList (1 cars)"},
        {"negative drivable index", [](Roads& r) { r.car->GetComponent<CarIndex>()->driveCarIndex = -1; }, 0,
         "Car enter refused: drivable car -1"},
        {"drivable car gone", [](Roads& r) { engine::Destroy(*r.twin); }, 0,
         "Car enter refused: drivable car 0 of 'TrafficCar0' is missing"},
        {"hidden traffic car", [](Roads& r) { r.car->object().SetActive(false); }, 0,
         "Car enter ignored: 'TrafficCar0' is not active"},
        {"index outside cars", [](Roads&) {}, 2, nullptr},
        {"nothing touched yet", [](Roads&) {}, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new game, since the damage done by the row before cannot be undone.
        Roads r;
        GameManager& gm = *r.gm;
        c.spoil(r);
        // Objects and components marked for destruction are gone after this frame, so the entry
        // sees them as missing.
        r.Frames();
        r.Aim();
        const int ads = r.interstitials();
        gm.EnterCar(c.index);
        // Longer than a full swap of 1.0 s, so a refusal that still left a delayed step behind
        // would show up.
        r.Seconds(1.2f);
        if (c.log) {
            EXPECT_TRUE(r.w.log().Contains(c.log));
        }
        // The checks on the car come before any change to the game: a refused entry must leave
        // aim, cursor and phone button as they were and must not cost the player an ad.
        EXPECT_TRUE(gm.isAiming);
        EXPECT_FALSE(gm.wasAimingBeforeVehicle);
        EXPECT_TRUE(gm.cursor->activeSelf());
        EXPECT_TRUE(gm.phoneBtn->activeSelf());
        EXPECT_TRUE(r.player().activeSelf());
        EXPECT_EQ(r.enters, 0);
        EXPECT_EQ(r.interstitials(), ads);
        EXPECT_FALSE(gm.currentCarr);
        EXPECT_FALSE(r.car->playerDriving);
        // The repeating update of the speed label has not been started either.
        EXPECT_FALSE(gm.IsInvoking("showCurrentCarSpeed"));
    }
}

TEST(CarRoads, OneVehicleAtATime) {
    Roads r;
    GameManager& gm = *r.gm;
    const int ads = r.interstitials();
    gm.carselected = 0;
    gm.EnterPlayerInCar();
    // Repeated before any frame has run, so the first call has to mark the game busy at once.
    gm.EnterPlayerInCar();
    r.Seconds(0.3f);
    // This request falls in the middle of the swap.
    gm.EnterPlayerInCar();
    r.Seconds(1.0f);
    gm.EnterCar(1);  // while driving
    // Sets by hand what the trigger of a new-traffic vehicle would set, so the other entry road is
    // tried while the player drives.
    gm.isNewTrafficCar = true;
    gm.currentTrafficCar = r.vehicle.vehicle->transform();
    gm.positionToSpawn = r.vehicle.spawn;
    gm.EnterPlayerInCar();
    r.Seconds(1.0f);
    EXPECT_EQ(r.interstitials() - ads, 1);
    EXPECT_EQ(r.enters, 1);
    EXPECT_TRUE(gm.currentCarr == r.twin);
    EXPECT_TRUE(r.car2->object().activeSelf());
    EXPECT_FALSE(r.car2->playerDriving);
    EXPECT_TRUE(r.vehicle.vehicle->activeSelf());
    // Four requests are refused: the repeated one, the one during the swap, the other traffic car
    // and the new-traffic vehicle.
    EXPECT_GE(r.w.log().Count("ignored: a vehicle sequence runs or a vehicle is current"), 4);
}

TEST(CarRoads, AbortInsideTheSwapRollsBack) {
    Roads r;
    GameManager& gm = *r.gm;
    r.Aim();
    gm.EnterCar(0);
    r.Seconds(0.1f);
    // Removes the twin after the entry was accepted but before it has been shown.
    engine::Destroy(*r.twin);
    // At 0.35 s the halfway step has passed and the swap has not yet come, so the abort was
    // noticed before the traffic car was hidden.
    r.Seconds(0.25f);
    EXPECT_TRUE(r.w.log().Contains("Car swap aborted"));
    EXPECT_FALSE(r.car->playerDriving) << "handed back to its waypoints";
    EXPECT_EQ(r.car->target()->name(), "Near");
    EXPECT_TRUE(r.car->object().activeSelf());
    EXPECT_TRUE(gm.phoneBtn->activeSelf());
    EXPECT_TRUE(gm.isAiming) << "the exit steps of the aim ran";
    EXPECT_EQ(r.w.log().Count(kAimed), 1);
    // The entry event has already gone out, so the rollback sends the exit event to match it.
    EXPECT_EQ(r.exits, 1);
    EXPECT_FALSE(gm.currentCarr);
    EXPECT_FALSE(gm.currentCarKinematic);
    EXPECT_FALSE(gm.replacedTrafficCar);
    EXPECT_TRUE(r.player().activeSelf());
    // The fade had begun when the swap broke off, so it still has to run back to clear.
    r.Seconds(0.6f);
    EXPECT_FLOAT_EQ(r.alpha(), 0.0f);
    EXPECT_FALSE(gm.VehicleBusy()) << "nothing is left busy";
}

TEST(CarRoads, ExitWithNoCarStillClearsTheScreen) {
    Roads r;
    GameManager& gm = *r.gm;
    // Hidden first, so that its return marks the moment when the exit does its work.
    gm.phoneBtn->SetActive(false);
    gm.ExitCar();
    EXPECT_EQ(r.exits, 1);
    // Just before the screen is covered at 0.5 s; the phone button must still be hidden.
    r.Seconds(0.45f);
    EXPECT_GT(r.alpha(), 0.95f);
    EXPECT_FALSE(gm.phoneBtn->activeSelf());
    // Past 0.5 s the on-foot controls are back, even though there was no car to leave.
    r.Seconds(0.1f);
    EXPECT_TRUE(gm.phoneBtn->activeSelf());
    r.Seconds(0.5f);
    EXPECT_FLOAT_EQ(r.alpha(), 0.0f);
    EXPECT_TRUE(r.player().activeSelf());
}

// ---- while driving ----

TEST(CarRoads, SpeedLabelShowsTheDrivenCar) {
    Roads r;
    GameManager& gm = *r.gm;
    r.TakeOver();
    auto* gas = r.ui->throttleButton.get();
    gas->SetHeld(true);
    r.Seconds(2.0f);
    gas->SetHeld(false);
    // Gives the label time for another update after the throttle is released.
    r.Seconds(0.15f);
    const float kmh = std::fabs(r.twin->GetComponent<carphysics::CarPhysicsController>()->speedKmh());
    // A car that did not move would let the comparison pass with two zeros.
    ASSERT_GT(kmh, 10.0f);
    // Reads the number at the start of the label and ignores any text after it.
    const int shown = std::stoi(gm.carSpeedText->text());
    EXPECT_NEAR(shown, kmh, 3.0f);
    EXPECT_EQ(r.car->currentSpeed, 0) << "the hidden traffic car's speed is frozen";
}

TEST(CarRoads, BrakeParticlesFollowTheHandbrake) {
    Roads r;
    r.TakeOver();
    // Both emitters follow the held state of the HUD's handbrake button, one frame after it
    // changes.
    auto& brakes = *r.twin->GetComponent<BrakeParticles>();
    r.ui->handbrakeButton->SetHeld(true);
    r.Frames();
    EXPECT_TRUE(brakes.leftpartical->isPlaying());
    EXPECT_TRUE(brakes.rightpartical->isPlaying());
    r.ui->handbrakeButton->SetHeld(false);
    r.Frames();
    EXPECT_FALSE(brakes.leftpartical->isPlaying());
    EXPECT_FALSE(brakes.rightpartical->isPlaying());
}

TEST(CarRoads, PhoneCarExitLeavesTheLastTrafficCarWhereItWas) {
    Roads r;
    GameManager& gm = *r.gm;
    r.TakeOver();
    // A normal drive and exit first, so that there is a last traffic car, hidden where the drive
    // ended.
    gm.ExitCar();
    r.Seconds(1.1f);
    ASSERT_FALSE(r.car->object().activeSelf());
    const Vector3 left = r.car->transform().position();
    // A drive of the phone-summoned car, as the phone sequence leaves it.
    r.twin->transform().SetPosition({-30, 0, -30});
    r.twin->SetActive(true);
    gm.currentCarr = r.twin;
    // This flag keeps the exit from treating the drive as a traffic-car swap; otherwise the last
    // traffic car would be moved to x = -30.
    gm.isDrivingPhoneCar = true;
    gm.ExitCar();
    r.Seconds(1.1f);
    EXPECT_EQ(r.car->transform().position(), left);
    EXPECT_FALSE(r.car->object().activeSelf());
    EXPECT_FALSE(r.twin->activeSelf());
    EXPECT_FALSE(gm.isDrivingPhoneCar);
    // Two metres to the right of the car at x = -30; the tolerance allows for the car moving a
    // little as it settles.
    EXPECT_NEAR(r.player().transform().position().x, -28.0f, 0.5f);
}

// ---- spawned cars ----

TEST(CarRoads, SpawnedCarRoad) {
    Roads r;
    GameManager& gm = *r.gm;
    // Only the cursor is shown and no aim is set, so the check further down can tell that this
    // road leaves the cursor alone.
    gm.cursor->SetActive(true);
    // 1.6 m from the vehicle at z = 10, inside its trigger.
    r.player().transform().SetPosition({-10, 0, 11.6f});
    ASSERT_TRUE(r.Until([&] { return gm.isNewTrafficCar && gm.carEnterbutton->activeSelf(); }));
    const int ads = r.interstitials();
    engine::UI::Tap("carEnterbutton");
    r.Frames();
    EXPECT_EQ(r.interstitials() - ads, 1);
    EXPECT_FALSE(r.vehicle.vehicle->activeSelf());
    // The clone is found by the prefab's name with the suffix the engine adds.
    engine::Object* made = engine::Find("NewTrafficDriveCar(Clone)");
    ASSERT_NE(made, nullptr);
    // The clone stands at the vehicle's spawn point, not where the vehicle itself was.
    EXPECT_NEAR(engine::math::Distance(made->transform().position(), Vector3(-10, 0, 25)), 0.0f, 1e-4f);
    EXPECT_TRUE(gm.currentDriveCar == made->GetComponent<carphysics::CarPhysicsController>());
    auto* renderer = made->transform().Find("Body")->object().GetComponent<engine::MeshRenderer>();
    // The vehicle's paint goes into the second material slot, and the trim in the first slot
    // stays.
    EXPECT_EQ(renderer->sharedMaterials()[1], r.vehicle.vehicle->GetComponent<TrafficVehicleForPlayer>()->carMaterial);
    EXPECT_EQ(renderer->sharedMaterials()[0]->name(), "CarTrim");
    EXPECT_TRUE(gm.driveCarCam->object().activeSelf());
    EXPECT_EQ(gm.driveCarCam->target.get(), &made->transform());
    EXPECT_FLOAT_EQ(gm.driveCarCam->distance, 10.0f);
    EXPECT_FLOAT_EQ(gm.driveCarCam->height, 2.0f);
    EXPECT_TRUE(r.entered == made->transform());
    EXPECT_FALSE(r.petParent->activeSelf());
    EXPECT_FALSE(r.player().activeSelf());
    EXPECT_TRUE(gm.carcanvas->activeSelf());
    EXPECT_TRUE(gm.cursor->activeSelf()) << "no fade, no aim saved";
    EXPECT_TRUE(gm.phoneBtn->activeSelf());
    // The same button enters and leaves this kind of car, so it is hidden at first and a quick
    // second tap cannot leave at once.
    EXPECT_FALSE(gm.carEnterbutton->activeSelf());
    r.Seconds(1.9f);
    EXPECT_FALSE(gm.carEnterbutton->activeSelf());
    r.Seconds(0.2f);
    ASSERT_TRUE(gm.carEnterbutton->activeSelf()) << "the car button leaves the car after 2 s";

    // Read before the tap, since the player is set down relative to where the car stood.
    const Vector3 at = made->transform().position();
    engine::UI::Tap("carEnterbutton");
    r.Frames();
    EXPECT_EQ(r.exits, 1);
    EXPECT_FALSE(gm.isEnteredInNewTraffic);
    EXPECT_TRUE(r.player().activeSelf());
    // Two metres to the side along the world's X axis and two metres up.
    EXPECT_NEAR(engine::math::Distance(r.player().transform().position(), at + Vector3(2, 2, 0)), 0.0f, 0.05f);
    EXPECT_FALSE(gm.driveCarCam->object().activeSelf());
    EXPECT_FALSE(gm.carEnterbutton->activeSelf());
    EXPECT_TRUE(gm.playercanvas->activeSelf());
    // The car stays in view for 2 s after the exit; 1.9 s and 2.1 s bracket the moment.
    r.Seconds(1.9f);
    EXPECT_TRUE(made->activeSelf());
    r.Seconds(0.2f);
    EXPECT_FALSE(made->activeSelf()) << "hidden 2 s after the exit, not destroyed";
    int clones = 0;
    // The count takes in hidden objects too, so it finds the car that was just switched off and
    // shows that no second clone was made.
    engine::ForEachObject([&](engine::Object& o) { clones += o.name == "NewTrafficDriveCar(Clone)"; });
    EXPECT_EQ(clones, 1);
}

TEST(CarRoads, DelayedHideTakesTheCarLeftNotTheOneDrivenNow) {
    Roads r;
    GameManager& gm = *r.gm;
    // A second vehicle far from the first, with a spawn point of its own, so the two triggers
    // cannot overlap.
    content::NewTrafficVehicle second = content::BuildNewTrafficVehicle(
        r.w.scene(), {20, 0, -10}, 0.0f, {25, 0, -10}, 0.0f, engine::Material::Create("Other"));
    r.player().transform().SetPosition({-10, 0, 11.6f});
    ASSERT_TRUE(r.Until([&] { return gm.isNewTrafficCar; }));
    gm.EnterPlayerInCar();
    engine::Ref<carphysics::CarPhysicsController> firstCar = gm.currentDriveCar;
    // Past the 2 s after which the car may be left again.
    r.Seconds(2.1f);
    gm.EnterPlayerInCar();  // leaves it
    r.Seconds(0.5f);
    r.player().transform().SetPosition({21.6f, 0, -10});
    ASSERT_TRUE(r.Until([&] { return gm.isNewTrafficCar && gm.currentTrafficCar == second.vehicle->transform(); }));
    gm.EnterPlayerInCar();
    engine::Ref<carphysics::CarPhysicsController> secondCar = gm.currentDriveCar;
    ASSERT_TRUE(secondCar && !(secondCar == firstCar));
    // With the 0.5 s before the move this makes at least 2.2 s since the first car was left, so
    // its delayed hide has run.
    r.Seconds(1.7f);
    EXPECT_FALSE(firstCar->object().activeSelf());
    // The delayed hide has to remember the car that was left; reading currentDriveCar when it
    // fires would hide the second car under the player.
    EXPECT_TRUE(secondCar->object().activeSelf()) << "the car driven now stays";
    EXPECT_TRUE(gm.isEnteredInNewTraffic);
}

TEST(CarRoads, SecondMaterialSlotTable) {
    World w;
    engine::Ref<DriveCarForTraffic> paint;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    w.Build([&](engine::Scene& s) {
        engine::Object& car = s.CreateObject("Car");
        // Renderers with one, two and three slots cover no second slot, a last one and one in the
        // middle.
        for (int slots = 1; slots <= 3; ++slots) {
            auto& mr = engine::CreateObject(fmt::format("R{}", slots), &car.transform())
                           .AddComponent<engine::MeshRenderer>();
            std::vector<engine::MaterialPtr> m;
            for (int i = 0; i < slots; ++i) m.push_back(engine::Material::Create(fmt::format("M{}", i)));
            mr.SetSharedMaterials(m);
            renderers.emplace_back(mr);
        }
        paint = car.AddComponent<DriveCarForTraffic>();
        paint->allMeshrendere = renderers;
        paint->allMeshrendere.emplace_back();  // a missing entry is skipped
    });
    auto red = engine::Material::Create("Red");
    paint->UpdateSecondIndexMaterial(red);
    EXPECT_EQ(renderers[0]->sharedMaterials()[0]->name(), "M0") << "one slot: unchanged";
    EXPECT_EQ(renderers[1]->sharedMaterials()[1], red);
    // With three slots just index 1 changes; the materials on both sides of it keep their places.
    EXPECT_EQ(renderers[2]->sharedMaterials()[0]->name(), "M0");
    EXPECT_EQ(renderers[2]->sharedMaterials()[1], red);
    EXPECT_EQ(renderers[2]->sharedMaterials()[2]->name(), "M2");
}
