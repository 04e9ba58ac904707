// The scooter and phone roads on the real engine: the gameplay rig (with its scooter HUD, phone
// panel, spots and phone scooter), the ads root, the car HUD with a drivable car and a parked
// traffic car, two world scooters (the second with a ScootyController), the skins, the pet and the
// traffic simulation; taps go through the UI, time through real routines, tweens and triggers.
#include "content/ads_root.h"
#include "content/demo_traffic.h"
#include "content/gameplay_rig.h"
#include "content/scooters_phone.h"
#include "content/vehicle_paint_demo.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"
#include "gameplay/game_manager.h"
#include "gameplay/pet_follower.h"
#include "gameplay/traffic_sim_adapter.h"
#include "npc/isplayer_drivingit.h"
#include "npc/kinematic_traffic_car.h"
#include "packages/motorbike/motorbike_camera.h"
#include "packages/motorbike/motorbike_controller.h"
#include "packages/third_person/third_person_camera.h"
#include "packages/touch_controls/touch_input.h"
#include "packages/traffic_sim/traffic_simulation.h"
#include "vehicles/scooty_controller.h"
#include "vehicles/smooth_car_camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using engine::testing::World;
using engine::Vector3;
using ObjectRef = GameManager::ObjectRef;

namespace {

// These texts are searched for in the log, so they must match what is logged letter for letter,
// odd spelling included.
constexpr const char* kInterstitial = "Inters AppLovin Show Call";
constexpr const char* kAimed = "Player Just roatated toward aim";

// This helper and the two below dereference what they look up, so they are only for scooters that
// have the component or child. Child takes a slash-separated path from the scooter's root and also
// finds children that are switched off.
motorbike::MotorbikeController& Bike(const ObjectRef& s) { return *s->GetComponent<motorbike::MotorbikeController>(); }
engine::Rigidbody& Body(const ObjectRef& s) { return *s->GetComponent<engine::Rigidbody>(); }
engine::Object& Child(const ObjectRef& s, const char* path) { return s->transform().Find(path)->object(); }

// Builds the whole scene in its constructor and counts the vehicle events. The tests then act
// through the UI helpers or call the game manager directly, and move time on in frames of 0.01 s.
struct Scooters {
    World w;
    content::GameplayRig rig;
    GameManager* gm = nullptr;
    ObjectRef first, second, phone, twin, petParent;
    engine::Ref<KinematicTrafficCar> traffic;
    int enters = 0, exits = 0;
    engine::Ref<engine::Transform> entered;

    explicit Scooters(const std::string& gender = "Male", int material = 1) {
        // Saved before the scene is built, so that the game manager starts with this gender and
        // skin.
        engine::PlayerPrefs::SetString(GameManager::GENDER_KEY, gender);
        engine::PlayerPrefs::SetInt(GameManager::MATERIAL_KEY, material);
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            gm = rig.gm.get();
            content::BuildAdsRoot(s);
            auto ui = content::AddCarHud(s, *gm);
            twin = content::BuildDrivableCar(s, "DriveCar0", {30, 0, -30}, ui);
            // The drivable car and the traffic car below both have index 0 in their lists.
            // EnterCar(0) relies on that pairing: it hides the traffic car and puts the player in
            // this one.
            gm->driveCarList = {twin};
            engine::Object& route = s.CreateObject("Route");
            engine::Object& wp = engine::CreateObject("Near", &route.transform());
            wp.transform().SetPosition({20, 0, 40});
            content::TrafficCarOptions o;
            o.name = "TrafficCar0";
            o.position = {20, 0, 20};
            o.waypoints = {wp.transform()};
            o.parked = true;
            traffic = content::BuildTrafficCar(s, o);
            gm->cars = {traffic->object()};

            content::ScootyOptions so;
            so.name = "WorldScooty1";
            so.position = {-6, 0, 6};
            // The flag is the difference the interstitial test looks at: mounting this scooter
            // requests none, mounting the second one does.
            so.isFirstScooty = true;
            first = content::BuildScooty(s, so);
            so.name = "WorldScooty2";
            so.position = {-12, 0, 6};
            so.isFirstScooty = false;
            second = content::BuildScooty(s, so);
            second->AddComponent<ScootyController>();
            content::AddVehiclePaint(rig);

            engine::Object& pet = s.CreateObject("PetFollower");
            pet.AddComponent<PetFollower>();
            // The adapter switches this child off on a mount and leaves it on for a phone summon,
            // so the tests read the pet's state from here.
            petParent = engine::CreateObject("Pet", &pet.transform());
            pet.GetComponent<PetFollower>()->petParent = petParent;
            s.CreateObject("TrafficSimulation").AddComponent<trafficsim::TrafficSimulation>();
            s.CreateObject("TrafficSimAdapter").AddComponent<TrafficSimAdapter>();
        });
        // The phone scooter is child 0 of its holder. Both must be active for it to show, which is
        // why some tests ask for activeInHierarchy rather than activeSelf.
        phone = gm->scooties_phone->transform().GetChild(0)->object();
        GameManager::OnEnterVehicleAction.addFn([this](engine::Transform& t) {
            ++enters;
            // Holds what the last enter event carried: the trigger's transform for a world mount,
            // the vehicle's own transform for a phone summon.
            entered = t;
        });
        GameManager::OnExitVehicleAction.addFn([this] { ++exits; });
        w.StepSeconds(2.5f);  // the ads networks start; the world scooters park
    }

    engine::Object& player() { return gm->player->object(); }
    int interstitials() { return w.log().Count(kInterstitial); }
    // The cover over the screen during a summon: 0 when the view is clear, close to 1 when the
    // screen is covered.
    float alpha() { return gm->fadeImage->alpha(); }
    void Frames(int n = 1) { w.StepFrames(n, 0.01f); }
    void Seconds(float s) { w.StepSeconds(s, 0.01f); }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no time. The default limit of 400 frames is 4 s, and a limit of 60 is
    // 0.6 s.
    bool Until(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames();
        }
        return done();
    }
    ObjectRef trigger(const ObjectRef& s) { return Child(s, "ScootyTrigger"); }
    // Walks the player into the scooter's trigger and taps the scooter button.
    void Mount(const ObjectRef& s) {
        player().transform().SetPosition(s->transform().TransformPoint({0.8f, 0.0f, 0.0f}));
        // The button only shows once the trigger has noticed the player, so up to half a second is
        // allowed. A failed ASSERT leaves this method but not the test that called it.
        ASSERT_TRUE(Until([&] { return gm->enterScootyButton->activeInHierarchy(); }, 50));
        engine::UI::Tap("enterScootyButton");
        Frames();
    }
    void Aim() {
        // Sets the aiming state by hand, so a test can check that entering a vehicle saves and
        // clears it and that leaving restores it.
        gm->isAiming = true;
        gm->debug = true;
        gm->cursor->SetActive(true);
    }
    void OpenPhone() {
        // The panel stays open after a summon and its button works as a toggle, so another tap
        // could close it just before the next button is needed.
        if (gm->_phoneui->activeInHierarchy()) return;
        engine::UI::Tap("phoneBtn");
        Frames();
    }
    void Summon(int skin) {
        OpenPhone();
        // The skin number is part of the button's path, so this works only for skins that have a
        // button. A number outside that range has to go to _selectScootyPhone directly.
        engine::UI::Tap("Canvas/_phoneui/Skin" + std::to_string(skin) + "/_selectScootyPhone");
        Frames();
    }
    void SummonCar() {
        OpenPhone();
        engine::UI::Tap("Canvas/_phoneui/Car0/_selectCarPhone");
        Frames();
    }
};

}  // namespace

// ---- the world scooter mount and exit ----

TEST(ScooterRoads, WorldMountAndExitStateTables) {
    // The whole mount and exit is run once per saved gender, since the camera, the visible dummy
    // and the material list all depend on it.
    struct Gender {
        const char* saved;
        bool male;
    };
    for (const Gender g : {Gender{"Male", true}, Gender{"Female", false}}) {
        SCOPED_TRACE(g.saved);
        Scooters f(g.saved, 1);
        GameManager& gm = *f.gm;
        f.Aim();
        const ObjectRef camObj = g.male ? f.rig.boyCam : f.rig.girlCam;
        ASSERT_TRUE(gm.playercamera == camObj);
        f.Mount(f.second);

        engine::Object& male = Child(f.second, "Body/MaleRider");
        engine::Object& female = Child(f.second, "Body/FemaleRider");
        auto& cam = *gm.scootyCamera->GetComponent<motorbike::MotorbikeCamera>();
        // The values are worked out when the table is built, so it has to stand after the mount
        // and before the ride. Collecting them first and checking them in a loop reports every
        // wrong row instead of stopping at the first.
        const struct {
            const char* what;
            bool value;
        } mounted[] = {
            {"currentScooty is the scooter", gm.currentScooty == f.second},
            {"player hidden", !f.player().activeSelf()},
            {"on-foot HUD hidden", !gm.playercanvas->activeSelf()},
            {"player camera hidden", !camObj->activeSelf()},
            {"player skin button hidden", !gm.playerskin->activeSelf()},
            {"scooter HUD shown", gm.scootyCanvas->activeSelf() && gm.exitScootyButton->activeSelf()},
            {"scooter button hidden", !gm.enterScootyButton->activeSelf()},
            {"scooter camera shown", gm.scootyCamera->activeSelf()},
            {"it follows the anchor", cam.target.get() == f.second->transform().GetChild(6)},
            {"of this scooter's controller", cam.bike.get() == &Bike(f.second)},
            {"the saved gender's dummy shows", male.activeSelf() == g.male && female.activeSelf() == !g.male},
            {"the dummies are the bench dummies", gm.maleBenchDummy == male && gm.femaleBenchDummy == female},
            {"the male dummy's child 2 hides", !Child(f.second, "Body/MaleRider/Backpack").activeSelf()},
            {"child 3 hides", !Child(f.second, "ParkedStand").activeSelf()},
            {"controller on with sound", Bike(f.second).enabled() && Bike(f.second).bikeSoundEnabled},
            {"ScootyController on", f.second->GetComponent<ScootyController>()->enabled()},
            {"body dynamic", !Body(f.second).isKinematic()},
            {"one enter event with the trigger", f.enters == 1 && f.entered == f.trigger(f.second)->transform()},
            {"the traffic follows the scooter",
             trafficsim::TrafficSimulation::instance->vehicle() == &f.trigger(f.second)->transform()},
            {"the pet is put away", !f.petParent->activeSelf()},
            {"aim saved, cursor hidden", gm.wasAimingBeforeVehicle && !gm.isAiming && !gm.cursor->activeSelf()},
        };
        for (const auto& row : mounted) EXPECT_TRUE(row.value) << "mounted: " << row.what;
        const auto& skin = static_cast<engine::Renderer&>(*(g.male ? male : female).GetComponent<engine::SkinnedMeshRenderer>());
        // The fixture saved material index 1, so the visible dummy must wear the second entry of
        // its own gender's list.
        EXPECT_EQ(skin.sharedMaterial(), (g.male ? gm.maleMaterials : gm.femaleMaterials)[1])
            << "the dummy wears SelectedMaterialIndex";
        EXPECT_TRUE(f.w.log().Contains("this gameobejct scooty"));
        EXPECT_TRUE(f.w.log().Contains("++++++++++++++ WorldScooty2 (MotorbikeController: enabled, sound on"));

        // Ride a little so the exit has somewhere else to put the player.
        touchcontrols::TouchInput::SetAxis("Vertical", 1.0f);
        f.Seconds(1.0f);
        // The throttle is set through a static call that belongs to no scooter, so it is put back
        // to zero by hand before the exit.
        touchcontrols::TouchInput::SetAxis("Vertical", 0.0f);
        engine::UI::Tap("exitScootyButton");
        f.Frames();
        engine::Transform& st = f.second->transform();
        // Taken from the scooter's place after the ride. Measured from where it was mounted, the
        // check could not tell whether the player is put down beside the scooter or back at the
        // start.
        const Vector3 beside = st.position() + st.right() * 2.0f;
        // Built again one frame after the exit tap, for the same reason as the first table: each
        // row is a snapshot of that moment.
        const struct {
            const char* what;
            bool value;
        } left[] = {
            {"one exit event", f.exits == 1},
            {"the traffic follows the player again", trafficsim::TrafficSimulation::instance->vehicle() == nullptr},
            {"no current scooter", !gm.currentScooty && gm.scootySelected == -1},
            {"player shown", f.player().activeSelf()},
            {"on-foot HUD shown", gm.playercanvas->activeSelf()},
            {"the saved gender's camera", gm.thirdPersonCameraBoy->object().activeSelf() == g.male &&
                                              gm.thirdPersonCameraGril->object().activeSelf() == !g.male},
            {"scooter HUD, camera and button hidden",
             !gm.scootyCanvas->activeSelf() && !gm.exitScootyButton->activeSelf() && !gm.scootyCamera->activeSelf() &&
                 !gm.enterScootyButton->activeSelf()},
            {"the follow camera lets go", !cam.target},
            {"both dummies hidden", !male.activeSelf() && !female.activeSelf()},
            {"controller off, sound off", !Bike(f.second).enabled() && !Bike(f.second).bikeSoundEnabled},
            {"ScootyController off", !f.second->GetComponent<ScootyController>()->enabled()},
            {"body parked", Body(f.second).isKinematic()},
            {"player skin button and child 3 stay hidden",
             !gm.playerskin->activeSelf() && !Child(f.second, "ParkedStand").activeSelf()},
            {"aim restored", gm.isAiming && gm.cursor->activeSelf() && !gm.wasAimingBeforeVehicle},
        };
        for (const auto& row : left) EXPECT_TRUE(row.value) << "left: " << row.what;
        const Vector3 at = f.player().transform().position();
        // Only x and z are compared, so the height at which the player is set down does not
        // matter.
        EXPECT_LT(engine::math::Distance(Vector3(at.x, 0, at.z), Vector3(beside.x, 0, beside.z)), 1e-3f)
            << "2 m to its right";
        EXPECT_EQ(f.w.log().Count(kAimed), 1);
        // With the frame after the tap this is 4.91 s since the exit, just before the hide. The
        // next 0.2 s bring it to 5.11 s, just after.
        f.Seconds(4.9f);
        EXPECT_TRUE(f.second->activeSelf());
        f.Seconds(0.2f);
        EXPECT_FALSE(f.second->activeSelf()) << "gone 5 s after the exit";
    }
}

TEST(ScooterRoads, OnlyAnUnflaggedScooterRequestsAnInterstitial) {
    for (bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "isFirstScooty" : "ordinary scooter");
        Scooters f;
        // The difference is what counts, so requests logged while the fixture started up do not
        // disturb the result.
        const int before = f.interstitials();
        f.Mount(flagged ? f.first : f.second);
        f.Frames(5);
        EXPECT_EQ(f.interstitials() - before, flagged ? 0 : 1);
        EXPECT_EQ(f.w.log().Contains("*********i am hsowing ad"), !flagged);
    }
}

TEST(ScooterRoads, TheHideWaitsForNoRideAndNoSequence) {
    Scooters f;
    GameManager& gm = *f.gm;
    // Riding another scooter at the 5 s mark keeps the one left.
    gm.EnterScooty(f.trigger(f.first));
    gm.ExitScooty();
    f.Seconds(3.0f);
    gm.EnterScooty(f.trigger(f.second));
    // Now 5.5 s since the first scooter was left, so its hide has come due while the second is
    // ridden.
    f.Seconds(2.5f);
    EXPECT_TRUE(f.first->activeSelf());
    gm.ExitScooty();
    // The second scooter is hidden by its own timer, while the first, left more than 10 s ago,
    // still stands. A hide that comes at a bad moment is dropped, not put off.
    f.Seconds(5.1f);
    EXPECT_TRUE(f.first->activeSelf()) << "its hide came while a scooter was ridden";
    EXPECT_FALSE(f.second->activeSelf());

    // The phone scooter summoned again just before its hide comes due: the hide falls inside the
    // summon's fade and does nothing; the scooter is ridden, visible.
    f.Summon(0);
    // Long enough for a summon's fade to cover the screen and clear again; the later tests use the
    // same 1.1 s.
    f.Seconds(1.1f);
    ASSERT_TRUE(gm.currentScooty == f.phone);
    gm.ExitScooty();
    // Leaves about 0.2 s until the hide, less than the summon takes, so the timer runs out in the
    // middle of the sequence.
    f.Seconds(4.8f);
    f.Summon(0);
    f.Seconds(1.1f);
    EXPECT_TRUE(gm.currentScooty == f.phone);
    EXPECT_TRUE(f.phone->activeInHierarchy());
    // Longer than the 5 s delay, so a hide that had merely been postponed by the summon would show
    // up here.
    f.Seconds(6.0f);
    EXPECT_TRUE(f.phone->activeInHierarchy()) << "ridden: still there";
}

// ---- the guard ----

TEST(ScooterRoads, GuardTable) {
    // Each case brings the game into a state that must block the request, then makes the request.
    // The requests go straight to the game manager because the buttons for them may be hidden in
    // that state, as the phone button is while the phone car is driven.
    struct Case {
        const char* name;
        std::function<void(Scooters&)> setup;
        std::function<void(Scooters&)> act;
    };
    auto drivePhoneCar = [](Scooters& f) {
        f.SummonCar();
        // Runs the summon to its end, so the car is really being driven when the request comes.
        f.Seconds(1.1f);
    };
    auto ride = [](Scooters& f) { f.gm->EnterScooty(f.trigger(f.first)); };
    auto midSummon = [](Scooters& f) {
        f.SummonCar();
        // Only 0.2 s into the summon, so its sequence is still running when the request comes.
        f.Seconds(0.2f);
    };
    const Case cases[] = {
        {"mount while a car is driven", drivePhoneCar, [](Scooters& f) { f.gm->EnterScooty(f.trigger(f.second)); }},
        {"mount while a summon runs", midSummon, [](Scooters& f) { f.gm->EnterScooty(f.trigger(f.second)); }},
        {"mount of a hidden scooter", [](Scooters& f) { f.second->SetActive(false); },
         [](Scooters& f) { f.gm->EnterScooty(f.trigger(f.second)); }},
        {"phone car while riding", ride, [](Scooters& f) { f.gm->_selectCarPhone(0); }},
        {"phone car while the phone car is driven", drivePhoneCar, [](Scooters& f) { f.gm->_selectCarPhone(0); }},
        {"phone scooter while a car is driven", drivePhoneCar, [](Scooters& f) { f.gm->_selectScootyPhone(1); }},
        {"phone scooter while riding", ride, [](Scooters& f) { f.gm->_selectScootyPhone(1); }},
        {"phone scooter while a summon runs", midSummon, [](Scooters& f) { f.gm->_selectScootyPhone(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scooters f;
        GameManager& gm = *f.gm;
        c.setup(f);
        // Read after the setup, because the setup itself may raise an event: summoning the car
        // already makes enters 1. Only what the blocked request adds would be an error.
        const int enters = f.enters, exits = f.exits, ads = f.interstitials();
        const ObjectRef scooter = gm.currentScooty, car = gm.currentCarr;
        const bool twinShown = f.twin->activeSelf(), holderShown = gm.scooties_phone->activeSelf();
        c.act(f);
        // Gives a wrongly accepted request a few frames to show its effects before the state is
        // compared.
        f.Frames(3);
        EXPECT_EQ(f.enters, enters);
        EXPECT_EQ(f.exits, exits);
        EXPECT_EQ(f.interstitials(), ads);
        EXPECT_TRUE(gm.currentScooty == scooter);
        EXPECT_TRUE(gm.currentCarr == car);
        EXPECT_EQ(f.twin->activeSelf(), twinShown) << "the car being driven is never hidden";
        EXPECT_EQ(gm.scooties_phone->activeSelf(), holderShown);
        // The refusal must also leave a line in the log, so that a request with no effect can be
        // told from one that was never made.
        EXPECT_TRUE(f.w.log().Contains("ignored"));
    }
}

TEST(ScooterRoads, AScooterOfAnotherLayoutIsRefusedWithNothingChanged) {
    // Describes a scooter by its counts of children, since the game finds the parts by position:
    // the riders under child 0, the trigger at child 1 and the camera anchor at child 6. Six
    // children are the indices 0 to 5, so the anchor is the part that is absent.
    struct Case {
        const char* name;
        int children;     // direct children, the trigger at 1
        int riders;       // children of child 0
        int maleParts;    // children of the male dummy
        bool controller;  // a motorbike controller on the root
        // The expected result. The one row that is accepted shows that the hand-built scooter is
        // good enough to ride, so each refusal comes from the part its row leaves out.
        bool refused;
    };
    const Case cases[] = {
        {"the full layout rides", 7, 2, 3, true, false},
        {"six children: no camera anchor", 6, 2, 3, true, true},
        {"one rider dummy", 7, 1, 3, true, true},
        {"a male dummy without child 2", 7, 2, 2, true, true},
        {"no motorbike controller", 7, 2, 3, false, true},
    };
    for (const Case& c : cases) {
        // The phone summon and the world mount are separate ways in, and both have to check the
        // layout.
        for (bool viaPhone : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (viaPhone ? " (phone)" : " (world)"));
            Scooters f;
            GameManager& gm = *f.gm;
            engine::Object& root = viaPhone ? engine::CreateObject("OddScooty", &gm.scooties_phone->transform())
                                             : f.w.Create("OddScooty");
            // The phone takes child 0 of the holder. The regular phone scooter already sits there,
            // so the odd one has to be moved in front of it.
            if (viaPhone) root.transform().SetSiblingIndex(0);
            root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
            if (c.controller) root.AddComponent<motorbike::MotorbikeController>().isPhoneScooty = true;
            ObjectRef trig;
            // The order of creation fixes each part's index, so the trigger has to be made second.
            for (int i = 0; i < c.children; ++i) {
                engine::Object& part = f.w.Create(i == 1 ? "ScootyTrigger" : "Part" + std::to_string(i), &root.transform());
                if (i == 1) trig = part;
                if (i != 0) continue;
                // With one rider only index 0 exists, the female dummy, so the male dummy expected
                // at index 1 is absent.
                for (int r = 0; r < c.riders; ++r) {
                    engine::Object& rider = f.w.Create(r == 1 ? "MaleRider" : "FemaleRider", &part.transform());
                    if (r == 1)
                        for (int p = 0; p < c.maleParts; ++p) f.w.Create("Bit", &rider.transform());
                }
            }
            f.Frames();
            const int ads = f.interstitials();
            if (viaPhone) gm._selectScootyPhone(0);
            else gm.EnterScooty(trig);
            // The phone way shows its result only behind the covered screen, so the whole fade has
            // to pass before checking; the world mount needs no such wait.
            f.Seconds(1.1f);
            if (!c.refused) {
                EXPECT_TRUE(gm.currentScooty == root);
                continue;
            }
            // From here on the state must look as if nothing had been asked for: no event, no
            // interstitial, the player still on foot, the phone holder hidden and the screen
            // clear.
            EXPECT_FALSE(gm.currentScooty);
            EXPECT_EQ(f.enters, 0);
            EXPECT_EQ(f.interstitials(), ads);
            EXPECT_TRUE(f.player().activeSelf());
            EXPECT_TRUE(gm.playercanvas->activeSelf());
            EXPECT_FALSE(gm.scootyCamera->activeSelf());
            EXPECT_FALSE(gm.scooties_phone->activeSelf());
            EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
            EXPECT_TRUE(f.w.log().Contains("refused"));
        }
    }
}

TEST(ScooterRoads, NothingToMountAndAnchorLookUps) {
    Scooters f;
    GameManager& gm = *f.gm;
    // Must do nothing, since no trigger has yet given the game manager a scooter to mount.
    gm.EnterPlayerInScooty();  // no scooter touched yet
    engine::Object& loose = f.w.Create("LooseTrigger");
    gm.EnterScooty(loose);
    f.Frames();
    EXPECT_FALSE(gm.currentScooty);
    EXPECT_EQ(f.enters, 0);
    EXPECT_TRUE(f.w.log().Contains("Scooty enter refused: 'LooseTrigger' is not on a scooter"));

    EXPECT_EQ(gm.GetCurrentScooty(), nullptr);
    EXPECT_FALSE(f.w.log().Contains("current scooty name")) << "no scooter, no log line";
    engine::Object& stub = f.w.Create("Stub");
    // Three children give the indices 0 to 2, so asking for child 6 must return null rather than
    // reach past the end.
    for (int i = 0; i < 3; ++i) f.w.Create("Part", &stub.transform());
    gm.currentScooty = stub;
    EXPECT_EQ(gm.GetCurrentScooty(), nullptr) << "no child 6";
    // Set directly, without a mount, because only the lookup is under test here.
    gm.currentScooty = f.first;
    EXPECT_EQ(gm.GetCurrentScooty(), f.first->transform().GetChild(6));
    EXPECT_TRUE(f.w.log().Contains("current scooty name WorldScooty1"));

    // Clears the scooter put in by hand, so the exit that follows really starts with nobody
    // riding.
    gm.currentScooty.reset();
    gm.ExitScooty();
    EXPECT_EQ(f.exits, 1) << "an exit with no scooter only raises its event";
    EXPECT_TRUE(f.player().activeSelf());
}

// ---- the phone panel ----

TEST(ScooterRoads, PhonePanelTogglesAndItsComingSoonButtons) {
    Scooters f;
    GameManager& gm = *f.gm;
    ASSERT_FALSE(gm._phoneui->activeSelf());
    engine::UI::Tap("phoneBtn");
    f.Frames();
    EXPECT_TRUE(gm._phoneui->activeInHierarchy());
    // This button sits on the panel itself, while phoneBtn is outside it; either way the panel's
    // state must flip.
    engine::UI::Tap("Canvas/_phoneui/_togglePhone");
    f.Frames();
    EXPECT_FALSE(gm._phoneui->activeSelf()) << "twice: back as it was";

    engine::UI::Tap("phoneBtn");
    f.Frames();
    // The panel starts hidden, so it has to be searched for among inactive objects as well.
    engine::Object* soon = engine::FindIncludingInactive("ComingSoonPanel");
    ASSERT_NE(soon, nullptr);
    EXPECT_FALSE(soon->activeSelf());
    engine::UI::Tap("Canvas/_phoneui/Bike/ShowComingSoon");
    f.Frames();
    EXPECT_TRUE(soon->activeSelf());
}

TEST(ScooterRoads, PhoneCarTimelineAndExitThroughTheCarRoad) {
    Scooters f;
    GameManager& gm = *f.gm;
    f.Aim();
    engine::UI::Tap("phoneBtn");
    f.Frames();
    const int ads = f.interstitials();
    f.SummonCar();
    // The phone car raises its enter event right after the tap, before the screen is covered. The
    // phone scooter raises its own only behind the covered screen.
    EXPECT_EQ(f.enters, 1);
    EXPECT_TRUE(f.entered == f.twin->transform());
    EXPECT_TRUE(gm.currentCarr == f.twin);
    EXPECT_FALSE(gm.cursor->activeSelf());
    EXPECT_TRUE(gm.wasAimingBeforeVehicle);
    EXPECT_FALSE(f.twin->activeSelf()) << "it shows behind the covered screen";

    engine::Transform& spot = gm.trycarphonepos->transform();
    // The car appears while the screen is covered, so its first visible frame is the moment to
    // check both the fade and the exact position.
    ASSERT_TRUE(f.Until([&] { return f.twin->activeSelf(); }, 60));
    EXPECT_GT(f.alpha(), 0.95f);
    EXPECT_EQ(f.twin->transform().position(), spot.position()) << "exactly at the spot, no lift";
    EXPECT_EQ(f.twin->transform().rotation(), spot.rotation());
    EXPECT_FALSE(gm.trycarphonepos->activeSelf());
    EXPECT_TRUE(gm.isDrivingPhoneCar);
    // Being driven as the phone car is tracked by isDrivingPhoneCar, and this flag on the car
    // itself must stay off.
    EXPECT_FALSE(f.twin->GetComponent<ISplayerDrivingit>()->isplayerisDrivingThisCar);
    EXPECT_FALSE(gm.phoneBtn->activeSelf());
    EXPECT_FALSE(f.player().activeSelf());
    EXPECT_TRUE(gm.carcanvas->activeSelf() && gm.exitcarbutton->activeSelf());
    EXPECT_TRUE(gm.carcamera->activeSelf());
    EXPECT_EQ(gm.carcamera->GetComponent<SmoothCarCamera>()->followed(), &f.twin->transform())
        << "the car camera follows the summoned car";
    // Lets the fade run out, so that the checks after it see the finished summon.
    f.Seconds(0.6f);
    EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
    EXPECT_EQ(f.interstitials(), ads) << "a summon requests no interstitial";
    EXPECT_TRUE(f.petParent->activeSelf()) << "nor puts the pet away";
    EXPECT_TRUE(gm._phoneui->activeSelf()) << "the phone panel stays open";

    engine::UI::Tap("exitcarbutton");
    // Leaving a car runs through a fade as well, so the player and the phone button are checked
    // only once it is over.
    f.Seconds(1.1f);
    EXPECT_EQ(f.exits, 1);
    EXPECT_FALSE(gm.currentCarr);
    EXPECT_FALSE(gm.isDrivingPhoneCar);
    EXPECT_TRUE(f.player().activeSelf());
    EXPECT_FALSE(f.twin->activeSelf());
    EXPECT_TRUE(gm.phoneBtn->activeSelf());
    EXPECT_EQ(f.w.log().Count(kAimed), 1);
}

TEST(ScooterRoads, PhoneCarIndexEqualToTheCountChangesNothing) {
    Scooters f;
    GameManager& gm = *f.gm;
    f.Aim();
    // The car is shown beforehand, because otherwise a call that hid the drivable cars before
    // checking the index would go unnoticed.
    f.twin->SetActive(true);
    // The list holds one car, so this asks for index 1, the first value past the end. A bounds
    // check that let the size itself through would fail here.
    gm._selectCarPhone(static_cast<int>(gm.driveCarList.size()));
    // Waits as long as a real summon would take, so a sequence started by mistake would have had
    // time to show its effects.
    f.Seconds(1.1f);
    EXPECT_EQ(f.enters, 0);
    EXPECT_FALSE(gm.currentCarr);
    EXPECT_TRUE(f.twin->activeSelf()) << "no drivable car is hidden";
    EXPECT_TRUE(gm.isAiming);
    EXPECT_TRUE(gm.cursor->activeSelf());
    EXPECT_FALSE(gm.wasAimingBeforeVehicle);
    EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
    EXPECT_TRUE(f.player().activeSelf());
}

TEST(ScooterRoads, PhoneCarExitLeavesTheLastTrafficCarWhereItWas) {
    Scooters f;
    GameManager& gm = *f.gm;
    // An ordinary drive comes first, so the game manager has a last traffic car that the phone
    // car's exit could wrongly bring back or move.
    gm.EnterCar(0);
    f.Seconds(1.1f);
    ASSERT_TRUE(gm.currentCarr == f.twin);
    gm.ExitCar();
    f.Seconds(1.1f);
    ASSERT_FALSE(f.traffic->object().activeSelf());
    // Noted after the ordinary exit, since that drive may itself change where the traffic car
    // stands.
    const Vector3 left = f.traffic->transform().position();

    f.SummonCar();
    f.Seconds(1.1f);
    ASSERT_TRUE(gm.isDrivingPhoneCar);
    gm.ExitCar();
    f.Seconds(1.1f);
    EXPECT_EQ(f.traffic->transform().position(), left);
    EXPECT_FALSE(f.traffic->object().activeSelf());
    EXPECT_FALSE(f.twin->activeSelf());
    const Vector3 spot = gm.trycarphonepos->transform().position();
    // The phone car was not moved, so it still stands at its spot and the player must be set down
    // within 3 m of it.
    EXPECT_LT(engine::math::Distance(f.player().transform().position(), spot), 3.0f) << "beside the phone car";
}

// ---- the phone scooter ----

TEST(ScooterRoads, PhoneScooterTimelineWithItsSkin) {
    // One skin with a button and one number outside the range: the second must still give a
    // rideable scooter, only without new paint.
    struct Case {
        int skin;
        const char* texture;  // on both body panels; nullptr: unchanged
    };
    for (const Case c : {Case{1, "ScootySkin_Blue"}, Case{7, nullptr}}) {
        SCOPED_TRACE(c.skin);
        Scooters f;
        GameManager& gm = *f.gm;
        const int ads = f.interstitials();
        gm._selectScootyPhone(c.skin);  // the panel's buttons carry 0..2; 7 comes from elsewhere
        f.Frames();
        // The scooter is switched on at once, but the mount waits for the covered screen, so there
        // is no current scooter yet.
        EXPECT_TRUE(gm.scooties_phone->activeSelf() && f.phone->activeSelf());
        EXPECT_EQ(f.enters, 0) << "the event comes with the covered screen";
        EXPECT_FALSE(gm.currentScooty);

        ASSERT_TRUE(f.Until([&] { return static_cast<bool>(gm.currentScooty); }, 60));
        EXPECT_GT(f.alpha(), 0.9f) << "behind the covered screen";
        EXPECT_TRUE(gm.currentScooty == f.phone);
        EXPECT_EQ(f.enters, 1);
        EXPECT_TRUE(f.entered == f.phone->transform());
        engine::Transform& spot = gm.scootytryphone->transform();
        EXPECT_EQ(gm.scooties_phone->transform().position(), spot.position());
        // The scooter lies at its holder's origin, so moving the holder to the spot puts both at
        // the same position.
        EXPECT_EQ(f.phone->transform().position(), spot.position());
        EXPECT_FALSE(gm.scootytryphone->activeSelf());
        EXPECT_TRUE(Bike(f.phone).enabled() && Bike(f.phone).bikeSoundEnabled);
        EXPECT_FALSE(Body(f.phone).isKinematic());
        EXPECT_TRUE(gm.scootyCanvas->activeSelf() && gm.exitScootyButton->activeSelf());
        EXPECT_TRUE(Child(f.phone, "Body/MaleRider").activeSelf());
        EXPECT_FALSE(f.player().activeSelf());
        for (const char* panel : {"Body/BodyPanelLeft", "Body/BodyPanelRight"}) {
            auto* r = Child(f.phone, panel).GetComponent<engine::MeshRenderer>();
            // A panel without a material of its own counts as unpainted and gives null, which is
            // what the skin out of range expects.
            auto tex = r->HasInstanceMaterial() ? r->material()->GetTexture("_BaseMap") : nullptr;
            if (c.texture) {
                ASSERT_NE(tex, nullptr);
                EXPECT_EQ(tex->name(), c.texture);
            } else {
                EXPECT_EQ(tex, nullptr) << "a skin index out of range leaves the paint";
            }
        }
        f.Seconds(0.6f);
        EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
        EXPECT_EQ(f.interstitials(), ads);
        EXPECT_TRUE(f.petParent->activeSelf());
    }
}

TEST(ScooterRoads, TheSecondPhoneScooterSummonRides) {
    Scooters f;
    GameManager& gm = *f.gm;
    f.Summon(0);
    f.Seconds(1.1f);
    touchcontrols::TouchInput::SetAxis("Vertical", 1.0f);
    f.Seconds(1.5f);
    touchcontrols::TouchInput::SetAxis("Vertical", 0.0f);
    // The ride has to take the scooter away from its spot, or the return checked after the second
    // summon would prove nothing.
    ASSERT_GT(engine::math::Distance(f.phone->transform().position(), gm.scootytryphone->transform().position()), 1.0f);
    gm.ExitScooty();
    // Runs past the 5 s hide, so the second summon starts from a scooter that is hidden and has
    // its controller off.
    f.Seconds(6.0f);
    ASSERT_FALSE(f.phone->activeSelf()) << "hidden 5 s after the exit";
    ASSERT_FALSE(Bike(f.phone).enabled());

    f.Summon(2);
    ASSERT_TRUE(f.Until([&] { return gm.currentScooty == f.phone; }, 60));
    EXPECT_TRUE(f.phone->activeInHierarchy());
    // Riding moves the scooter itself and not its holder. Placing the holder at the spot again is
    // therefore not enough; the scooter's local offset has to go back to zero too.
    EXPECT_EQ(f.phone->transform().localPosition(), Vector3(0.0f)) << "back at its holder's origin";
    EXPECT_EQ(f.phone->transform().position(), gm.scootytryphone->transform().position());
    EXPECT_TRUE(Bike(f.phone).enabled());
    EXPECT_TRUE(Bike(f.phone).bikeSoundEnabled);
    // The speed of the first ride must not carry over into the second.
    EXPECT_EQ(Body(f.phone).velocity(), Vector3(0.0f)) << "at rest: the scooter's own body";
    f.Seconds(0.6f);
    // Measured after the fade, so the distance at the end comes from the throttle and not from
    // being placed at the spot.
    const Vector3 start = f.phone->transform().position();
    touchcontrols::TouchInput::SetAxis("Vertical", 1.0f);
    f.Seconds(1.5f);
    touchcontrols::TouchInput::SetAxis("Vertical", 0.0f);
    EXPECT_GT(engine::math::Distance(f.phone->transform().position(), start), 1.0f) << "and it rides";
}
