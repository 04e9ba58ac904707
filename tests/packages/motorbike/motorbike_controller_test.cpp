/*
 * Exercises a scooter made by BuildScooter: its timed parking, its sounds, and riding by touch
 * axes. Parking means the controller is disabled and the body kinematic; it falls due two seconds
 * after the start for a world scooter, and mounting undoes or prevents it. The first frame also
 * silences the scooter, so tests that want sound switch it on after stepping once. Inputs come
 * from the shared touch axes or from SetInput.
 */
#include "packages/motorbike/motorbike_controller.h"
#include "packages/motorbike/scooter_rig.h"

#include "packages/touch_controls/touch_input.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using motorbike::MotorbikeController;

namespace {
struct Rig {
    engine::testing::World w;
    engine::Object& ground = w.Create("Ground");
    engine::Object& scooter = w.Create("Scooty");
    MotorbikeController* bike = nullptr;
    engine::AudioSource* horn = nullptr;
    explicit Rig(bool phone = false) {
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize({1000, 1, 1000});
        ground.transform().SetPosition({0, -0.5f, 0});
        scooter.transform().SetPosition({0, 0.05f, 0});
        bike = &motorbike::BuildScooter(scooter);
        // Set before the world is first stepped, since the decision whether to park belongs to the
        // scooter's start.
        bike->isPhoneScooty = phone;
        // A child of the scooter and not known to the controller by any field set here, so it
        // shows that silencing reaches sounds below the scooter too.
        horn = &w.Create("Horn", &scooter.transform()).AddComponent<engine::AudioSource>();
        horn->SetClip(engine::AudioClip::Create("Horn", 1.0f));
        horn->playOnAwake = false;
    }
    engine::Rigidbody& body() { return *bike->body; }
    // Mounts the scooter the way the game does.
    void Mount() {
        // Undoes what parking did, body first, so the controller never runs on a kinematic body.
        body().SetIsKinematic(false);
        bike->SetEnabled(true);
        bike->SetBikeSound(true);
    }
};
}  // namespace

TEST(MotorbikeController, WorldScooterParksItselfTwoSecondsAfterStartPhoneScooterNever) {
    struct Case {
        bool phone;
        bool parkedAfter;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        // A new world for each case, so the two-second timer starts from zero.
        Rig r(c.phone);
        // 1.9 s is just short of the deadline, and the next 0.2 s carries the clock to 2.1 s, just
        // past it.
        r.w.StepSeconds(1.9f);
        EXPECT_TRUE(r.bike->enabled()) << "phone " << c.phone;
        EXPECT_FALSE(r.body().isKinematic());
        r.w.StepSeconds(0.2f);
        EXPECT_EQ(!r.bike->enabled(), c.parkedAfter) << "phone " << c.phone;
        EXPECT_EQ(r.body().isKinematic(), c.parkedAfter) << "phone " << c.phone;
        // Checked again later: the phone scooter is not merely late, and the parked one stays
        // parked.
        r.w.StepSeconds(3.0f);
        EXPECT_EQ(r.body().isKinematic(), c.parkedAfter) << "phone " << c.phone;
    }
}

TEST(MotorbikeController, StartTurnsTheSoundOff) {
    Rig r;
    // Everything is switched on before the first frame, so that the silence afterwards must come
    // from Start.
    r.bike->engineSound->Play();
    r.horn->Play();
    r.bike->bikeSoundEnabled = true;
    r.w.StepFrames(1);
    EXPECT_FALSE(r.bike->bikeSoundEnabled);
    EXPECT_FALSE(r.bike->engineSound->isPlaying());
    EXPECT_FALSE(r.horn->isPlaying());
}

TEST(MotorbikeController, SetBikeSoundStartsTheEngineAndStopsEverySound) {
    Rig r;
    // The first frame has to pass first, or Start would turn the sound off again.
    r.w.StepFrames(1);
    r.bike->SetBikeSound(true);
    EXPECT_TRUE(r.bike->bikeSoundEnabled);
    EXPECT_TRUE(r.bike->engineSound->isPlaying());
    EXPECT_TRUE(r.bike->engineSound->loop);
    r.horn->Play();
    // One-shots are counted apart from the source's own clip, so the stop below has to clear both.
    r.horn->PlayOneShot(engine::AudioClip::Create("Beep", 0.5f));
    r.w.StepSeconds(3.0f);
    EXPECT_TRUE(r.bike->engineSound->isPlaying()) << "the engine loops";

    r.bike->SetBikeSound(false);
    EXPECT_FALSE(r.bike->bikeSoundEnabled);
    EXPECT_FALSE(r.bike->engineSound->isPlaying());
    EXPECT_FALSE(r.horn->isPlaying());
    EXPECT_EQ(r.horn->oneShotCount(), 0);
}

TEST(MotorbikeController, MountedBeforeTheParkIsDueIsNotParkedUnderTheRider) {
    Rig r;
    r.w.StepSeconds(1.0f);
    r.Mount();
    // One second before mounting and two after make three, well past the deadline, so a timer left
    // running would have parked the scooter here.
    r.w.StepSeconds(2.0f);
    EXPECT_TRUE(r.bike->enabled());
    EXPECT_FALSE(r.body().isKinematic());
}

TEST(MotorbikeController, RidesFromTheTouchAxesAndStaysUpright) {
    Rig r;
    r.w.StepSeconds(2.5f);  // parked
    r.Mount();
    // The axes are shared static state, not part of the scooter. They keep their value until
    // written again, which is why they are set to zero before braking.
    touchcontrols::TouchInput::SetAxis("Vertical", 1.0f);
    r.w.StepSeconds(4.0f);
    EXPECT_GT(r.bike->speedKmh(), 15.0f);
    EXPECT_GT(r.scooter.transform().position().z, 10.0f);
    // 0.97 allows a lean of about 14 degrees from upright; the 0.95 used in the turn allows about
    // 18.
    EXPECT_GT(engine::math::Dot(r.scooter.transform().up(), engine::math::Up), 0.97f);

    touchcontrols::TouchInput::SetAxis("Horizontal", 1.0f);
    r.w.StepSeconds(3.0f);
    const float yaw = engine::math::ToEuler(r.scooter.transform().rotation()).y;
    EXPECT_GT(yaw, 20.0f);
    // The upper bound tells a right turn from a left one, which would show as negative or as a
    // large angle close to 360.
    EXPECT_LT(yaw, 200.0f) << "turned right";
    EXPECT_GT(engine::math::Dot(r.scooter.transform().up(), engine::math::Up), 0.95f) << "upright in the turn";

    touchcontrols::TouchInput::SetAxis("Vertical", 0.0f);
    touchcontrols::TouchInput::SetAxis("Horizontal", 0.0f);
    touchcontrols::TouchInput::SetButton("Brake", true);
    r.w.StepSeconds(4.0f);
    EXPECT_LT(std::fabs(r.bike->speedKmh()), 1.0f);
}

TEST(MotorbikeController, DisabledControllerDoesNothing) {
    // The phone kind does not park itself, so it is the explicit disabling below that is tested.
    Rig r(/*phone=*/true);
    r.w.StepFrames(1);
    r.bike->SetEnabled(false);
    r.bike->SetInput(1.0f, 0.0f, false);
    r.w.StepSeconds(2.0f);
    EXPECT_LT(engine::math::Magnitude(r.body().velocity()), 0.2f);
    // The input given while disabled is not kept, so it cannot take effect as a sudden throttle
    // later.
    EXPECT_EQ(r.bike->throttleInput(), 0.0f);
}

TEST(MotorbikeController, TextFormNamesTheScooterAndItsState) {
    Rig r;
    r.w.StepFrames(1);
    // After the first frame, since the start of the scooter switches the sound off and the text
    // would then differ.
    r.bike->SetBikeSound(true);
    const std::string text = r.bike->ToString();
    EXPECT_NE(text.find("Scooty"), std::string::npos);
    EXPECT_NE(text.find("MotorbikeController"), std::string::npos);
    EXPECT_NE(text.find("sound on"), std::string::npos);
}
