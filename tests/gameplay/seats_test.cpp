// Seats and rides on the real engine: the gameplay rig with the player's guns, the park's props
// from the content builder and the five seat triggers on both models. The player walks into a
// prop by a teleport of its body; entries and exits are real trigger reports of the next physics
// step, and the rides move by real tweens.
#include "content/demo_traffic.h"
#include "content/gameplay_rig.h"
#include "content/park_seats.h"
#include "content/player_weapons.h"
#include "content/scooters_phone.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "gameplay/bench_sit_interaction.h"
#include "gameplay/chair_sit_interaction.h"
#include "gameplay/enable_bench_dummy.h"
#include "gameplay/enable_chair_dummy.h"
#include "gameplay/enable_julla_dummy.h"
#include "gameplay/game_manager.h"
#include "gameplay/jhulla.h"
#include "gameplay/jhulla_interaction.h"
#include "gameplay/jhulla_peeng.h"
#include "gameplay/jhulla_peeng_interaction.h"
#include "gameplay/seesaw.h"
#include "gameplay/seesaw_interaction.h"
#include "npc/kinematic_traffic_car.h"
#include "player/player_gun_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using engine::Vector3;
using engine::testing::World;

namespace {

// 180 / pi, which turns the radians of atan2 into degrees.
constexpr float kDeg = 57.2957795f;
const Vector3 kRowStart{10.0f, 0.0f, -20.0f};
// Tests teleport the player here to raise the exit reports, so this point has to stay outside all
// the seat triggers, including the ones a test adds itself.
const Vector3 kAway{0.0f, 0.0f, 0.0f};

// Angles of a local rotation about one of its parent's axes, in (-180, 180].
float AboutX(const engine::Quaternion& q) {
    // A turn by a about X takes (0, 1, 0) to (0, cos a, sin a), so atan2 of z and y gives back a
    // with its sign. The number means something only while the rotation is about X alone, which
    // the seesaw test checks separately on each frame.
    const Vector3 v = q * Vector3(0, 1, 0);
    return std::atan2(v.z, v.y) * kDeg;
}
float AboutY(const engine::Quaternion& q) {
    // The same idea about Y: (0, 0, 1) goes to (sin a, 0, cos a), so x comes first in atan2.
    // Swapping the arguments would give 90 - a.
    const Vector3 v = q * Vector3(0, 0, 1);
    return std::atan2(v.x, v.z) * kDeg;
}
// The turn from `from` to `to` about the local Z axis of `from`.
float TurnAboutZ(const engine::Quaternion& from, const engine::Quaternion& to) {
    // Multiplying by the inverse of `from` first expresses the turn in the ride's own resting
    // frame, so a ride that rests tilted still starts at 0. The result wraps: a turn of 200
    // degrees reads as -160 and a whole turn reads as 0.
    const Vector3 v = (engine::math::Inverse(from) * to) * Vector3(1, 0, 0);
    return std::atan2(v.y, v.x) * kDeg;
}

// A prop made in the test: a trigger box with the seat component and two hidden dummies.
template <class Seat>
Seat& MakeProp(engine::Scene& s, const std::string& name, const Vector3& at) {
    // The returned reference points into the scene, so callers store it in an engine::Ref and use
    // that once the build is over.
    engine::Object& o = s.CreateObject(name);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    // With this centre and size the trigger reaches 1.5 to each side in x and z and from 0 to 2 in
    // height above `at`. The overlap test places its props by these numbers.
    box.SetCenter({0, 1, 0});
    box.SetSize({3, 2, 3});
    box.SetIsTrigger(true);
    auto& seat = o.AddComponent<Seat>();
    for (const char* d : {"maleBenchDummy", "femaleBenchDummy"}) {
        engine::Object& dummy = engine::CreateObject(d, &o.transform());
        dummy.AddComponent<engine::SkinnedMeshRenderer>();
        // Hidden means the seat is free: the tests read a shown dummy as an occupied seat, so it
        // has to start inactive.
        dummy.SetActive(false);
        (std::string(d) == "maleBenchDummy" ? seat.maleBenchDummy : seat.femaleBenchDummy) = dummy;
    }
    return seat;
}

// The common fixture: one world with the rig, guns, seat props and HUD entries. A test that needs
// a clean start builds a new one, since drawn guns, touched props and moved rides carry over
// within a park.
struct Park {
    // Declared first so that it is destroyed last, after the members below that refer to objects
    // in its scene.
    World w;
    content::GameplayRig rig;
    content::PlayerWeapons weapons;
    content::ParkSeats seats;
    GameManager* gm = nullptr;

    // `extra` runs at the end of the build, when gm, weapons and seats are already filled, so it
    // can place its props relative to the park's own. Two frames then run, so a test body starts
    // on a scene that has already been stepped.
    explicit Park(const std::function<void(engine::Scene&, Park&)>& extra = {}) {
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            gm = rig.gm.get();
            weapons = content::EquipPlayerWeapons(rig);
            seats = content::AddParkSeats(s, kRowStart);
            content::AddSeatTriggers(rig);
            content::FillSeatHud(*gm);
            if (extra) extra(s, *this);
        });
        w.StepFrames(2);
    }
    // Looked up through the game manager on each call, so it names whichever model is the live
    // player.
    engine::Object& player() { return gm->player->object(); }
    template <class T>
    bool Sitting() {
        // Needs the component to be there, so a test that destroys one of the player's seat
        // triggers must not ask for that type afterwards, nor call SittingCount().
        return player().GetComponent<T>()->isSitting;
    }
    int SittingCount() {
        // Each flag adds 0 or 1. Expecting 1 therefore proves both that a sit happened and that no
        // other kind was flagged along with it; a bench and a chair taken together would give 2.
        return Sitting<BenchSitInteraction>() + Sitting<ChairSitInteraction>() +
               Sitting<JhullaPeengInteraction>() + Sitting<JhullaInteraction>() +
               Sitting<SeesawInteraction>();
    }
    // Teleports the live player there and runs the physics step that reports it.
    void MoveTo(const Vector3& p) {
        // Only the position changes here. The fields and the button change during the frames
        // stepped below, so checking them before that would see the state of the old place.
        gm->player->SetPosition(p);
        w.StepFrames(3);
    }
    // One button does both jobs: it sits the player down at the touched props and, when seated,
    // stands the player up. Which one happens depends on the state left by earlier calls.
    void Press() { gm->_E_buttonClicked(); }
    bool ButtonShown() { return gm->ebutton->activeSelf(); }
};

// One row per kind of seat, so that a single loop can run the same checks on all five. The
// accessors take the Park because the props exist only after it is built.
struct KindCase {
    const char* name;
    std::function<engine::Object&(Park&)> prop;  // the object the field names
    std::function<Vector3(Park&)> spot;          // where the player touches it
    // A pointer to member, so `gm.*field` reads the right slot for each kind without a switch.
    engine::Ref<engine::Object> GameManager::*field;
    std::function<bool(Park&)> flag;  // the seated flag of the kind
    std::function<SeatBase&(Park&)> seat;
    std::function<engine::Ref<engine::Object>(Park&)> rideCamera;  // empty for a bench or a chair
};

std::vector<KindCase> Kinds() {
    // The empty reference tests false, and that is how the loop knows to skip the camera checks
    // for benches and chairs.
    auto none = [](Park&) { return engine::Ref<engine::Object>{}; };
    // The rotating ride is touched 0.5 below its own position and the seesaw 0.6 below; the motion
    // tests use the same offsets and have to change together with these.
    return {
        {"bench", [](Park& p) -> engine::Object& { return p.seats.benches[0]->object(); },
         [](Park& p) { return p.seats.benches[0]->transform().position(); }, &GameManager::currentBench,
         [](Park& p) { return p.Sitting<BenchSitInteraction>(); },
         [](Park& p) -> SeatBase& { return *p.seats.benches[0]; }, none},
        {"chair", [](Park& p) -> engine::Object& { return p.seats.chairs[0]->object(); },
         [](Park& p) { return p.seats.chairs[0]->transform().position(); }, &GameManager::currentchair,
         [](Park& p) { return p.Sitting<ChairSitInteraction>(); },
         [](Park& p) -> SeatBase& { return *p.seats.chairs[0]; }, none},
        // The crossed pairing: the rotating ride keeps its flag on JhullaPeengInteraction ...
        {"rotating ride", [](Park& p) -> engine::Object& { return p.seats.jhulla->object(); },
         [](Park& p) { return p.seats.jhulla->transform().position() - Vector3(0, 0.5f, 0); },
         &GameManager::currentJulla, [](Park& p) { return p.Sitting<JhullaPeengInteraction>(); },
         [](Park& p) -> SeatBase& { return *p.seats.jhulla; },
         [](Park& p) { return p.seats.jhulla->swingcamera; }},
        // ... and the pendulum swing on JhullaInteraction.
        {"pendulum swing", [](Park& p) -> engine::Object& { return p.seats.swing->object(); },
         [](Park& p) { return p.seats.swing->transform().position(); }, &GameManager::currentSwing,
         [](Park& p) { return p.Sitting<JhullaInteraction>(); },
         [](Park& p) -> SeatBase& { return *p.seats.swing; },
         [](Park& p) { return p.seats.swing->swingcamera; }},
        {"seesaw", [](Park& p) -> engine::Object& { return p.seats.seesaw->object(); },
         [](Park& p) { return p.seats.seesaw->transform().position() - Vector3(0, 0.6f, 0); },
         &GameManager::seesawjulla, [](Park& p) { return p.Sitting<SeesawInteraction>(); },
         [](Park& p) -> SeatBase& { return *p.seats.seesaw; },
         [](Park& p) { return p.seats.seesaw->swingcamera; }},
    };
}

}  // namespace

// ---- sit, stand, sit again on the trigger rule ----

TEST(Seats, SitStandAndSitAgainOnEveryKind) {
    // One park serves all five kinds, so each must leave the player standing and its field clear,
    // or the checks of the next one fail.
    Park p;
    GameManager& gm = *p.gm;
    // Held from before the first sit, so all the later checks look at the same camera.
    engine::Ref<engine::Object> boyCam = gm.playercamera;
    ASSERT_TRUE(boyCam == p.rig.boyCam);
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        engine::Object& prop = k.prop(p);
        SeatBase& seat = k.seat(p);
        engine::Ref<engine::Object> rideCam = k.rideCamera(p);
        p.MoveTo(k.spot(p));
        ASSERT_TRUE(gm.*k.field == prop);
        EXPECT_TRUE(p.ButtonShown());

        // The second round starts from the entry raised at the end of the first, with the player
        // still inside the trigger. It catches a stand that leaves state behind and so blocks the
        // next sit.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first sit" : "sit again without leaving");
            p.Press();
            EXPECT_TRUE(k.flag(p));
            EXPECT_EQ(p.SittingCount(), 1);
            EXPECT_FALSE(p.player().activeSelf());
            EXPECT_TRUE(seat.maleBenchDummy->activeSelf());
            EXPECT_FALSE(seat.femaleBenchDummy->activeSelf());
            // rfind with position 0 can match only at the start of the name, so this is a
            // starts-with test. It accepts a material whose name has something added after the
            // skin's name.
            EXPECT_EQ(seat.maleBenchDummy->GetComponent<engine::Renderer>()->material()->name().rfind(
                          "MaleSkin0", 0),
                      0u);
            EXPECT_FALSE(gm.objectsToToggle[0]->activeSelf());
            if (rideCam) {
                EXPECT_TRUE(rideCam->activeSelf());
                EXPECT_FALSE(boyCam->activeSelf());
            }
            // Seated, the player raises no exit: the button and the field stay for standing up.
            p.w.StepFrames(3);
            EXPECT_TRUE(gm.*k.field == prop);
            EXPECT_TRUE(p.ButtonShown());

            p.Press();
            EXPECT_FALSE(k.flag(p));
            EXPECT_TRUE(p.player().activeSelf());
            EXPECT_FALSE(seat.maleBenchDummy->activeSelf());
            // The press itself clears the field, before any physics step has run. The entry
            // further down can then be seen as a new one and not as a leftover.
            EXPECT_TRUE(gm.*k.field == nullptr);
            EXPECT_TRUE(gm.objectsToToggle[0]->activeSelf());
            if (rideCam) {
                EXPECT_FALSE(rideCam->activeSelf());
                EXPECT_TRUE(boyCam->activeSelf());
            }
            // Shown again inside the trigger: a fresh entry offers the prop at once.
            p.w.StepFrames(3);
            EXPECT_TRUE(gm.*k.field == prop);
            EXPECT_TRUE(p.ButtonShown());
        }
        p.MoveTo(kAway);
        EXPECT_TRUE(gm.*k.field == nullptr);
        EXPECT_FALSE(p.ButtonShown());
    }
    EXPECT_TRUE(p.w.log().Contains("🟢 Enter Bench ID: "));
    EXPECT_TRUE(p.w.log().Contains("🔴 Exit Bench ID: "));
    EXPECT_TRUE(p.w.log().Contains("🔴 Exit chair ID: "));
    EXPECT_TRUE(p.w.log().Contains("🟢 Enter julla ID: "));
    EXPECT_TRUE(p.w.log().Contains("🔴 Exit julla ID: "));
    EXPECT_TRUE(p.w.log().Contains("🟢 Enter seesaw ID: "));
    EXPECT_TRUE(p.w.log().Contains("🔴 Exit seesaw ID: "));
    EXPECT_EQ(p.w.log().Count("i am start rotation julla"), 6);  // the three rides, twice each
    // Leaving a chair is logged but entering one is not, at least not in these words, so the pair
    // is uneven on purpose in this check.
    EXPECT_FALSE(p.w.log().Contains("Enter chair"));
}

TEST(Seats, FemaleDummyWearsTheSavedSkin) {
    World w;
    // Park creates its world and builds the scene in one go. This test assembles its own so that
    // the preferences can be written between the two steps.
    engine::PlayerPrefs::SetString("SelectedGender", "Female");
    engine::PlayerPrefs::SetInt("SelectedMaterialIndex", 1);
    content::GameplayRig rig;
    content::ParkSeats seats;
    w.Build([&](engine::Scene& s) {
        rig = content::BuildGameplayRig(s);
        seats = content::AddParkSeats(s, kRowStart);
        // No guns are equipped and no HUD entries are filled in here, so the sit below also shows
        // that a player without them can be seated.
        content::AddSeatTriggers(rig);
    });
    w.StepFrames(2);
    rig.gm->player->SetPosition(seats.benches[0]->transform().position());
    w.StepFrames(3);
    rig.gm->_E_buttonClicked();
    EXPECT_TRUE(rig.female->GetComponent<BenchSitInteraction>()->isSitting);
    EXPECT_FALSE(rig.female->activeSelf());
    EXPECT_TRUE(seats.benches[0]->femaleBenchDummy->activeSelf());
    EXPECT_FALSE(seats.benches[0]->maleBenchDummy->activeSelf());
    // Index 1 was saved above, so the dummy's material has to start with FemaleSkin1; a dummy that
    // ignored the preference would carry another name.
    EXPECT_EQ(seats.benches[0]->femaleBenchDummy->GetComponent<engine::Renderer>()->material()->name().rfind(
                  "FemaleSkin1", 0),
              0u);
}

// ---- the button's edges ----

TEST(Seats, PressWithoutPropOnlyPutsTheRifleAndCursorAway) {
    Park p;
    GameManager& gm = *p.gm;
    gm._weaponbuttonclicked();  // the rifle out, the cursor on
    ASSERT_TRUE(p.weapons.male.rifle->activeSelf());
    ASSERT_TRUE(gm.cursor->activeSelf());
    p.Press();
    EXPECT_FALSE(p.weapons.male.rifle->activeSelf());
    EXPECT_FALSE(gm.cursor->activeSelf());
    EXPECT_TRUE(p.player().activeSelf());
    EXPECT_EQ(p.SittingCount(), 0);
    EXPECT_TRUE(gm.objectsToToggle[0]->activeSelf());
    // Nothing gives them back: no one sat down.
    p.Press();
    EXPECT_FALSE(p.weapons.male.rifle->activeSelf());
    EXPECT_FALSE(gm.cursor->activeSelf());
}

TEST(Seats, StandingGivesBackTheRifleAndCursorAsTheyWere) {
    struct Case {
        const char* name;
        bool drawn;
    };
    for (const Case c : {Case{"drawn", true}, Case{"holstered", false}}) {
        SCOPED_TRACE(c.name);
        // A new park for each case, because the drawn rifle of the first would otherwise carry
        // into the holstered one.
        Park p;
        GameManager& gm = *p.gm;
        if (c.drawn) gm._weaponbuttonclicked();
        p.MoveTo(p.seats.benches[0]->transform().position());
        p.Press();
        ASSERT_TRUE(p.Sitting<BenchSitInteraction>());
        EXPECT_FALSE(p.weapons.male.rifle->activeSelf());
        EXPECT_FALSE(gm.cursor->activeSelf());
        p.Press();
        ASSERT_FALSE(p.Sitting<BenchSitInteraction>());
        // Comparing with c.drawn checks both directions: a drawn rifle comes back, and a holstered
        // one is not brought out by standing up.
        EXPECT_EQ(p.weapons.male.rifle->activeSelf(), c.drawn);
        EXPECT_EQ(gm.cursor->activeSelf(), c.drawn);
        // A drawn rifle is the one the holder fires; a shown gun is never a hidden one.
        EXPECT_EQ(p.weapons.male.holder->isquiped, c.drawn);
    }
}

TEST(Seats, MissingTriggerOrRifleIsSkippedWithAWarning) {
    Park p;
    GameManager& gm = *p.gm;
    p.MoveTo(p.seats.chairs[0]->transform().position());
    ASSERT_TRUE(gm.currentchair);
    // The chair is touched first, so its field is already set when the component goes. The press
    // then finds a prop to sit on but no trigger on the player to do it with.
    engine::Destroy(*p.player().GetComponent<ChairSitInteraction>());
    p.weapons.male.holder->guns.clear();
    // Gives the destroy a frame to take effect before the press.
    p.w.StepFrames(1);
    p.Press();
    EXPECT_TRUE(p.player().activeSelf());
    EXPECT_FALSE(p.seats.chairs[0]->maleBenchDummy->activeSelf());
    EXPECT_TRUE(p.w.log().Contains("the live player has no ChairSitInteraction"));
    EXPECT_TRUE(p.w.log().Contains("the live player has no first gun to put away"));
}

TEST(Seats, BenchAndChairAtOnceSitAndStandTogether) {
    // Declared before the park because the park's constructor runs the lambda that fills it.
    engine::Ref<enableChairDummy> chair;
    Park p([&](engine::Scene& s, Park& park) {
        chair = &MakeProp<enableChairDummy>(s, "ChairOnBench", park.seats.benches[0]->transform().position());
    });
    GameManager& gm = *p.gm;
    // Both triggers cover this spot, so one teleport sets both fields and one press acts on both.
    p.MoveTo(p.seats.benches[0]->transform().position());
    ASSERT_TRUE(gm.currentBench && gm.currentchair);
    p.Press();
    EXPECT_TRUE(p.Sitting<BenchSitInteraction>());
    EXPECT_TRUE(p.Sitting<ChairSitInteraction>());
    EXPECT_TRUE(p.seats.benches[0]->maleBenchDummy->activeSelf());
    EXPECT_TRUE(chair->maleBenchDummy->activeSelf());
    p.Press();
    EXPECT_EQ(p.SittingCount(), 0);
    EXPECT_FALSE(p.seats.benches[0]->maleBenchDummy->activeSelf());
    EXPECT_FALSE(chair->maleBenchDummy->activeSelf());
    EXPECT_TRUE(p.player().activeSelf());
}

TEST(Seats, LeavingClearsOnlyTheFieldOfTheLeftPropAndTheButtonWhenNoneIsLeft) {
    engine::Ref<enableBenchDummy> second;
    engine::Ref<enableChairDummy> chair;
    Park p([&](engine::Scene& s, Park& park) {
        // A second bench overlapping the first on its north side, and a chair overlapping it too.
        const Vector3 b = park.seats.benches[0]->transform().position();
        // The box made by MakeProp is 3 deep, so from b this trigger runs from z +1.0 to +4.0. The
        // stops below use that: 0 is short of it, +1.0 is on its near edge while still in the
        // first bench, and +3.0 is well inside it.
        second = &MakeProp<enableBenchDummy>(s, "SecondBench", b + Vector3(0, 0, 2.5f));
        chair = &MakeProp<enableChairDummy>(s, "NearChair", b + Vector3(0, 0, 2.5f));
    });
    GameManager& gm = *p.gm;
    const Vector3 b = p.seats.benches[0]->transform().position();
    p.MoveTo(b);  // the first bench only
    ASSERT_TRUE(gm.currentBench == p.seats.benches[0]->object());
    p.MoveTo(b + Vector3(0, 0, 1.0f));  // inside both benches and the chair: the last entry wins
    ASSERT_TRUE(gm.currentBench == second->object());
    ASSERT_TRUE(gm.currentchair == chair->object());
    // The chair is still touched here too. The button follows all the seat fields together, so it
    // may go only when the last of them is cleared.
    p.MoveTo(b + Vector3(0, 0, 3.0f));  // out of the first bench: the field names the second, it stays
    EXPECT_TRUE(gm.currentBench == second->object());
    EXPECT_TRUE(p.ButtonShown());
    p.MoveTo(kAway);  // out of all
    EXPECT_TRUE(gm.currentBench == nullptr);
    EXPECT_TRUE(gm.currentchair == nullptr);
    EXPECT_FALSE(p.ButtonShown());
    // A press then seats nobody.
    p.Press();
    EXPECT_EQ(p.SittingCount(), 0);
    EXPECT_TRUE(p.player().activeSelf());
}

TEST(Seats, HudEntriesFiveToSevenStayHiddenAfterStanding) {
    Park p;
    GameManager& gm = *p.gm;
    ASSERT_GE(gm.objectsToToggle.size(), 8u);
    // Sitting hides the whole list. If the seat button were in it, the player would lose the way
    // to stand up.
    for (const auto& entry : gm.objectsToToggle) EXPECT_FALSE(entry == gm.ebutton);
    // Shows all the entries first, so that what is hidden later was hidden by the sit and did not
    // merely start that way. Empty slots are allowed and skipped.
    for (size_t i = 0; i < gm.objectsToToggle.size(); ++i)
        if (gm.objectsToToggle[i]) gm.objectsToToggle[i]->SetActive(true);
    p.MoveTo(p.seats.benches[0]->transform().position());
    p.Press();
    for (const auto& entry : gm.objectsToToggle)
        if (entry) {
            EXPECT_FALSE(entry->activeSelf()) << entry->name;
        }
    p.Press();
    for (size_t i = 0; i < gm.objectsToToggle.size(); ++i) {
        if (!gm.objectsToToggle[i]) continue;
        // Entries 0 to 4 and those from 8 on come back, while 5, 6 and 7 stay hidden: index 4
        // expects true, 5 and 7 expect false, 8 expects true.
        EXPECT_EQ(gm.objectsToToggle[i]->activeSelf(), i < 5 || i > 7)
            << i << " " << gm.objectsToToggle[i]->name;
    }
}

TEST(Seats, JullaDummyStepsSetTheRotatingRidesFlag) {
    engine::Ref<enableJullaDummy> dummy;
    Park p([&](engine::Scene& s, Park&) {
        dummy = &MakeProp<enableJullaDummy>(s, "JullaDummy", {40, 0, 40});
    });
    // The steps are called directly, with no trigger entry and no button press, so the flag
    // checked next comes from this component alone.
    dummy->OnPlayerSit();
    EXPECT_TRUE(p.Sitting<JhullaPeengInteraction>());
    EXPECT_FALSE(p.player().activeSelf());
    EXPECT_TRUE(dummy->maleBenchDummy->activeSelf());
    dummy->onplayerStand();
    EXPECT_FALSE(p.Sitting<JhullaPeengInteraction>());
    EXPECT_TRUE(p.player().activeSelf());
}

// ---- vehicles and seats ----

namespace {

// The car roads' parts, a world scooter and the rig's phone parts beside the park's props.
void AddVehicles(engine::Scene& s, Park& park) {
    // Runs as the `extra` of Park, so gm is already set. The vehicles stand at 30 or more along
    // both x and z, away from the origin that kAway uses.
    GameManager& gm = *park.gm;
    auto ui = content::AddCarHud(s, gm);
    content::TrafficCarOptions o;
    o.name = "TrafficCar0";
    o.position = {30, 0, 30};
    o.parked = true;
    gm.cars = {content::BuildTrafficCar(s, o).object()};
    // Both car lists get exactly one entry, which makes 0 the only index the tests may pass to
    // EnterCar.
    gm.driveCarList = {content::BuildDrivableCar(s, "DriveCar0", {40, 0, 40}, ui)};
    auto vehicle = content::BuildNewTrafficVehicle(s, {-30, 0, 30}, 0.0f, {-30, 0, 40}, 0.0f,
                                                   engine::Material::Create("Paint"));
    gm.currentTrafficCar = vehicle.vehicle->transform();
    gm.positionToSpawn = vehicle.spawn;
    gm.newTrafficDriveCar = content::NewTrafficDriveCarPrefab(ui);
    content::ScootyOptions so;
    so.name = "WorldScooty1";
    so.position = {-30, 0, -30};
    engine::Object& scooter = content::BuildScooty(s, so);
    // The game manager gets the trigger child and not the scooter's root. The child has to exist
    // under this name, as the result is used directly.
    gm.scooty = scooter.transform().Find("ScootyTrigger")->object();
}

}  // namespace

TEST(Seats, NoVehicleEntryWhileSeatedAndTheCarAndScooterButtonsHideAtTheSit) {
    Park p(AddVehicles);
    GameManager& gm = *p.gm;
    p.MoveTo(p.seats.benches[0]->transform().position());
    // Shown by hand, since no vehicle is near the bench; otherwise the checks that the sit hides
    // them would pass without proving anything.
    gm.carEnterbutton->SetActive(true);
    gm.enterScootyButton->SetActive(true);
    gm.carselected = 0;
    p.Press();
    ASSERT_TRUE(gm.IsSeated());
    EXPECT_FALSE(gm.carEnterbutton->activeSelf());
    EXPECT_FALSE(gm.enterScootyButton->activeSelf());
    // EnterPlayerInCar is called with the flag both ways, so both of its routes have to refuse a
    // seated player.
    gm.isNewTrafficCar = false;
    gm.EnterPlayerInCar();
    gm.EnterCar(0);
    gm.isNewTrafficCar = true;
    gm.EnterPlayerInCar();
    gm.EnterInNewCar();
    gm.EnterPlayerInScooty();
    gm._selectCarPhone(0);
    gm._selectScootyPhone(0);
    // Leaves time for an entry that was only delayed to show itself before the state is checked.
    p.w.StepSeconds(1.5f);
    // One line for each of the seven calls above: EnterPlayerInCar twice, and EnterCar,
    // EnterInNewCar, EnterPlayerInScooty and the two phone choices once each. A call that refused
    // twice or silently would change the count.
    EXPECT_EQ(p.w.log().Count("ignored: the player is seated"), 7);
    EXPECT_FALSE(gm.VehicleBusy());
    EXPECT_TRUE(p.seats.benches[0]->maleBenchDummy->activeSelf());
    EXPECT_FALSE(p.player().activeSelf());
    // Standing up, the roads are open again.
    p.Press();
    gm.EnterCar(0);
    EXPECT_TRUE(gm.VehicleBusy());
}

TEST(Seats, VehicleEntryForgetsTheTouchedSeats) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> enter;
    };
    const Case cases[] = {
        {"traffic car", [](GameManager& gm) { gm.EnterCar(0); }},
        {"spawned car", [](GameManager& gm) { gm.EnterInNewCar(); }},
        {"world scooter", [](GameManager& gm) { gm.EnterPlayerInScooty(); }},
        {"phone car", [](GameManager& gm) { gm._selectCarPhone(0); }},
        {"phone scooter", [](GameManager& gm) { gm._selectScootyPhone(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way in leaves the game manager busy with a vehicle, so the next case needs a new
        // park.
        Park p(AddVehicles);
        GameManager& gm = *p.gm;
        p.MoveTo(p.seats.benches[0]->transform().position());
        ASSERT_TRUE(gm.currentBench && p.ButtonShown());
        gm.currentSwing = p.seats.swing->object();  // a prop touched before, left set by a lost exit
        c.enter(gm);
        EXPECT_TRUE(gm.VehicleBusy());
        // Checked with no frame stepped in between, so the entry call itself must clear the
        // fields; an exit reported by a later physics step would come too late.
        EXPECT_FALSE(gm.AnySeatFieldSet());
        EXPECT_FALSE(p.ButtonShown());
    }
}

TEST(Seats, ClearingForAVehicleKeepsAnOccupiedSeat) {
    Park p;
    GameManager& gm = *p.gm;
    p.MoveTo(p.seats.benches[0]->transform().position());
    p.Press();
    ASSERT_TRUE(gm.IsSeated());
    // Set by hand to stand for a prop that is touched but not sat on. Clearing must tell the two
    // apart: the chair goes, while the bench stays because standing up still needs its field.
    gm.currentchair = p.seats.chairs[0]->object();
    gm.ClearSeatsForVehicle();
    EXPECT_TRUE(gm.currentBench == p.seats.benches[0]->object());
    EXPECT_FALSE(gm.currentchair);
}

// ---- ride motion ----

TEST(Seats, RotatingRideSpinsAtItsSpeedAndStopsWhereItIs) {
    Park p;
    Jhulla& ride = *p.seats.jhulla;
    // Taken before the sit, so the turns below are measured from rest.
    const engine::Quaternion start = ride.transform().localRotation();
    p.MoveTo(ride.transform().position() - Vector3(0, 0.5f, 0));
    p.Press();
    ASSERT_TRUE(ride.spinning());
    // The ride turns 180 degrees a second, so the samples expect 45, 90 and 135 degrees. They stop
    // short of 180, where the measured angle would jump to the negative side.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        p.w.StepSeconds(0.25f);
        EXPECT_NEAR(TurnAboutZ(start, ride.transform().localRotation()), 180.0f * t, 1.0f) << t;
    }
    p.w.StepSeconds(0.25f + 1.0f);  // t = 2: one whole turn; the loop restarts seamlessly
    EXPECT_NEAR(std::fabs(TurnAboutZ(start, ride.transform().localRotation())), 0.0f, 1.0f);
    p.w.StepSeconds(0.5f);  // t = 2.5
    EXPECT_NEAR(TurnAboutZ(start, ride.transform().localRotation()), 90.0f, 1.0f);
    // The local forward axis stays up: the turn is about it alone.
    EXPECT_NEAR(ride.transform().forward().y, 1.0f, 1e-3f);

    // The time scale is global, so it has to be set back to 1 before anything below can move. The
    // frames stepped in between show that the ride follows game time.
    engine::Time::timeScale(0.0f);
    const engine::Quaternion frozen = ride.transform().localRotation();
    p.w.StepSeconds(1.0f);
    EXPECT_NEAR(engine::math::Angle(frozen, ride.transform().localRotation()), 0.0f, 1e-3f);
    engine::Time::timeScale(1.0f);

    p.Press();
    EXPECT_FALSE(ride.spinning());
    // Stopping leaves the ride at its current angle, unlike the pendulum swing, which returns to
    // its recorded rotation.
    const engine::Quaternion stopped = ride.transform().localRotation();
    p.w.StepSeconds(1.0f);
    EXPECT_NEAR(engine::math::Angle(stopped, ride.transform().localRotation()), 0.0f, 1e-3f);
}

TEST(Seats, SeesawRocksBetweenItsAnglesAndStopsWhereItIs) {
    Park p;
    Seesaw& seesaw = *p.seats.seesaw;
    p.MoveTo(seesaw.transform().position() - Vector3(0, 0.6f, 0));
    p.Press();
    ASSERT_TRUE(seesaw.rocking());
    EXPECT_NEAR(AboutX(seesaw.transform().localRotation()), -91.04f, 0.5f);
    // Both start on the far side of the range, so the first sample replaces them: lo can only fall
    // from 0 and hi can only rise from -180.
    float lo = 0.0f, hi = -180.0f;
    // A frame is 1/60 s and one way takes 1.2 s, so frame 36 is half way, 72 is the far end and
    // 144 is back at the start.
    for (int i = 1; i <= 144; ++i) {  // 2.4 s: one way and back
        p.w.StepFrames(1);
        const float a = AboutX(seesaw.transform().localRotation());
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        EXPECT_NEAR((seesaw.transform().localRotation() * Vector3(1, 0, 0)).x, 1.0f, 1e-4f);  // about X only
        if (i == 36) {
            // Sine easing is symmetric, so half the time gives half the path: (-91.04 - 115) / 2 =
            // -103.02 degrees.
            EXPECT_NEAR(a, (-91.04f - 115.0f) * 0.5f, 1.0f);  // 0.6 s: half way (sine in-out)
        }
        if (i == 72) {
            EXPECT_NEAR(a, -115.0f, 0.5f);  // 1.2 s: the far end
        }
    }
    // The slack of a few hundredths of a degree covers rounding only; an overshoot at either end
    // fails.
    EXPECT_GE(lo, -115.05f);
    EXPECT_LE(hi, -91.0f);
    EXPECT_NEAR(lo, -115.0f, 0.5f);
    EXPECT_NEAR(AboutX(seesaw.transform().localRotation()), -91.04f, 0.5f);  // 2.4 s: back

    // Moves the seesaw away from its end before freezing, where it is visibly in motion; near an
    // end it hardly moves and a failed freeze could go unnoticed.
    p.w.StepSeconds(0.5f);
    engine::Time::timeScale(0.0f);
    const float frozen = AboutX(seesaw.transform().localRotation());
    p.w.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(AboutX(seesaw.transform().localRotation()), frozen);
    engine::Time::timeScale(1.0f);

    p.Press();
    EXPECT_FALSE(seesaw.rocking());
    const float stopped = AboutX(seesaw.transform().localRotation());
    p.w.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(AboutX(seesaw.transform().localRotation()), stopped);
}

TEST(Seats, PendulumSwingsAboutItsPivotAndEasesBackAfterTheStop) {
    Park p;
    JhullaPeeng& swing = *p.seats.swing;
    engine::Transform& pivot = *swing.pivot;
    EXPECT_NEAR(engine::math::Angle(swing.recordedRotation(), engine::math::Identity()), 0.0f, 1e-3f);
    p.MoveTo(swing.transform().position());
    p.Press();
    ASSERT_TRUE(swing.swinging());
    EXPECT_TRUE(p.w.log().Contains("🎢 JhullaPeeng swinging started"));
    // Sitting puts the pivot at +50 at once, with no easing in from its rest at 0.
    EXPECT_NEAR(AboutY(pivot.localRotation()), 50.0f, 0.5f);
    float lo = 180.0f, hi = -180.0f;
    for (int i = 1; i <= 144; ++i) {  // 2.4 s: one full swing
        p.w.StepFrames(1);
        const float a = AboutY(pivot.localRotation());
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        EXPECT_NEAR((pivot.localRotation() * Vector3(0, 1, 0)).y, 1.0f, 1e-4f);  // about Y only
        if (i == 36) {
            EXPECT_NEAR(a, 0.0f, 1.0f);
        }
        if (i == 72) {
            EXPECT_NEAR(a, -50.0f, 0.5f);
        }
    }
    EXPECT_GE(lo, -50.05f);
    EXPECT_LE(hi, 50.05f);
    EXPECT_NEAR(AboutY(pivot.localRotation()), 50.0f, 0.5f);

    // 0.3 s into a swing the pivot is near 35 degrees. That leaves the return a real distance to
    // cover; after 0.6 s it would be near 0 and the easing could not be seen.
    p.w.StepSeconds(0.3f);
    engine::Time::timeScale(0.0f);
    const float frozen = AboutY(pivot.localRotation());
    p.w.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(AboutY(pivot.localRotation()), frozen);
    engine::Time::timeScale(1.0f);

    p.Press();
    EXPECT_TRUE(p.w.log().Contains("🛑 JhullaPeeng stopped & reset"));
    EXPECT_FALSE(swing.swinging());
    // The player is back at once and does not wait for the pivot to finish its return.
    EXPECT_TRUE(p.player().activeSelf());
    p.w.StepSeconds(0.25f);
    EXPECT_GT(std::fabs(AboutY(pivot.localRotation())), 0.5f);  // still easing back
    // 0.55 s after the stop in all, just past the 0.5 s the return takes.
    p.w.StepSeconds(0.3f);
    EXPECT_NEAR(engine::math::Angle(pivot.localRotation(), swing.recordedRotation()), 0.0f, 0.01f);
}

TEST(Seats, SwingRestartedWithinTheReturnFollowsOnlyTheNewSwing) {
    Park p;
    JhullaPeeng& swing = *p.seats.swing;
    engine::Transform& pivot = *swing.pivot;
    p.MoveTo(swing.transform().position());
    p.Press();
    p.w.StepSeconds(0.6f);  // mid-swing, near 0 degrees
    p.Press();              // stand: the 0.5 s return starts
    // Together with the three frames below this uses about 0.15 s of the 0.5 s return, so the
    // second sit falls well inside it. Longer waits here would let the return end and the test
    // would prove nothing.
    p.w.StepSeconds(0.1f);
    p.w.StepFrames(3);  // the fresh entry
    ASSERT_TRUE(p.gm->currentSwing);
    p.Press();  // sit again within the return
    ASSERT_TRUE(swing.swinging());
    // The swing starts at +50 and heads to -50; a return still running would drag it back to 0.
    p.w.StepSeconds(0.3f);
    // Sine in-out from +50 to -50 over 1.2 s. At 0.3 s a quarter of the time is gone: 1 - cos(45
    // degrees) is about 0.293, half of that times 100 is 14.6, so about 35.4 degrees are expected.
    // The old return would still have been running at this moment.
    const float expected = 50.0f - 100.0f * (1.0f - std::cos(0.3f / 1.2f * 3.14159265f)) * 0.5f;
    EXPECT_NEAR(AboutY(pivot.localRotation()), expected, 1.0f);
    // 0.3 + 0.9 = 1.2 s, the far end of the new swing.
    p.w.StepSeconds(0.9f);
    EXPECT_NEAR(AboutY(pivot.localRotation()), -50.0f, 0.5f);
}

TEST(Seats, SwingWithoutPivotSeatsWithTheRideCameraAndStandsOnTheNextPress) {
    Park p;
    JhullaPeeng& swing = *p.seats.swing;
    // Cleared after the build, so the swing has to cope with a missing pivot at the moment of the
    // sit.
    swing.pivot = nullptr;
    p.MoveTo(swing.transform().position());
    p.Press();
    EXPECT_TRUE(p.w.log().Contains("❌ Pivot not assigned!"));
    EXPECT_TRUE(p.Sitting<JhullaInteraction>());
    EXPECT_FALSE(p.player().activeSelf());
    EXPECT_TRUE(swing.swingcamera->activeSelf());
    EXPECT_FALSE(swing.swinging());
    EXPECT_FALSE(p.w.log().Contains("🎢 JhullaPeeng swinging started"));
    // The seat, the camera and the stop message must all work without a pivot, or the player would
    // be stuck on a ride that never started.
    p.Press();
    EXPECT_FALSE(p.Sitting<JhullaInteraction>());
    EXPECT_TRUE(p.player().activeSelf());
    EXPECT_FALSE(swing.swingcamera->activeSelf());
    EXPECT_TRUE(p.w.log().Contains("🛑 JhullaPeeng stopped & reset"));
}

TEST(Seats, RideWithoutAValidLoopSeatsButDoesNotMove) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        int ride;  // 0 rotating ride (rotationSpeed), 1 swing, 2 seesaw (duration)
        float value;
    };
    // The odd values get past simple checks: comparisons such as value <= 0 are false for NaN, and
    // infinity passes value > 0. A ride has to reject zero, negative and non-finite values alike.
    const Case cases[] = {{"spin 0", 0, 0.0f},   {"spin negative", 0, -90.0f}, {"spin NaN", 0, nan},
                          {"swing 0", 1, 0.0f},  {"swing negative", 1, -1.0f}, {"swing infinite", 1, inf},
                          {"seesaw 0", 2, 0.0f}, {"seesaw NaN", 2, nan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Park p;
        engine::Transform* moving = nullptr;
        Vector3 spot;
        std::function<bool()> moves;
        // Each branch sets the bad value before the sit and picks the transform that would turn:
        // the ride itself for the rotating ride and the seesaw, but the pivot for the swing.
        if (c.ride == 0) {
            p.seats.jhulla->rotationSpeed = c.value;
            moving = &p.seats.jhulla->transform();
            spot = moving->position() - Vector3(0, 0.5f, 0);
            moves = [&] { return p.seats.jhulla->spinning(); };
        } else if (c.ride == 1) {
            p.seats.swing->duration = c.value;
            moving = p.seats.swing->pivot.get();
            spot = p.seats.swing->transform().position();
            moves = [&] { return p.seats.swing->swinging(); };
        } else {
            p.seats.seesaw->duration = c.value;
            moving = &p.seats.seesaw->transform();
            spot = moving->position() - Vector3(0, 0.6f, 0);
            moves = [&] { return p.seats.seesaw->rocking(); };
        }
        const engine::Quaternion before = moving->localRotation();
        p.MoveTo(spot);
        p.Press();
        EXPECT_EQ(p.SittingCount(), 1);
        EXPECT_FALSE(p.player().activeSelf());
        EXPECT_FALSE(moves());
        p.w.StepSeconds(0.5f);
        // The ride must not even jump to its starting angle: a swing that put its pivot at +50 and
        // then failed to loop would be caught here.
        EXPECT_NEAR(engine::math::Angle(before, moving->localRotation()), 0.0f, 1e-3f);
        EXPECT_TRUE(p.w.log().Contains("gives no motion"));
        // The seat stays usable, so the next press lets the player stand up as usual.
        p.Press();
        EXPECT_TRUE(p.player().activeSelf());
    }
}
