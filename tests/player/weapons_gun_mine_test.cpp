// The turn-and-shoot gun: the smooth turn to the camera's heading, one ray within the threshold,
// damage on the hit collider's own object only, NPC mode and the cooldown presses.
#include "weapons_rig.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "npc/npc_ai.h"
#include "npc/park_ped_exersing.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vector3;
using weapons_test::WeaponsRig;

namespace {

// The centre at 0.9 with a height of 1.8 puts the capsule's bottom at the object's origin, so
// targets are placed by their feet.
void AddCapsule(engine::Object& o) {
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    capsule.SetRadius(0.5f);
    capsule.SetHeight(1.8f);
}

// An NPC brain standing at `at`, its collider on its own object or on a child.
engine::Ref<NPC_AI> AddNpc(engine::Scene& s, const Vector3& at, bool childCollider) {
    engine::Object& o = s.CreateObject("TargetNpc");
    o.transform().SetPosition(at);
    auto& brain = o.AddComponent<NPC_AI>();
    // The target is there to be hit; its own shooting stays out of the test.
    brain.canShoot = false;
    if (childCollider) {
        // Here the collider's object has no brain, only its parent does. That is the case in which
        // this gun does no damage.
        AddCapsule(s.CreateObject("TargetNpcHitbox", &o.transform()));
    } else {
        AddCapsule(o);
    }
    return brain;
}

// The rig with the second gun out.
struct MineRig : WeaponsRig {
    using WeaponsRig::WeaponsRig;
    // Index 1 is the second gun. The frame afterwards runs the gun's first-frame setup, which
    // replaces the player root, so tests that set their own root do it after this call.
    void Draw() {
        holder().EquipGun(1);
        w.StepFrames(1);
    }
    // Counts rays by their log lines, hits and misses alike. The name is matched as a beginning,
    // so "TargetNpcHitbox" counts too, while a hit on the ground does not.
    int Shots() { return w.log().Count("🎯 Target hit: TargetNpc") + w.log().Count("❌ No hit"); }
};

TEST(GunMine, FirstFrameTakesTheMaskAndTheLivePlayer) {
    MineRig f;
    f.Draw();
    // Clearing bits 2 and 8 removes 4 + 256 = 260 from a mask of all ones, and ~260 is -261 as a
    // signed number.
    EXPECT_TRUE(f.w.log().Contains("Gun received raycast mask: -261"));  // all but layers 2 and 8
    EXPECT_TRUE(f.mine().playerRoot == f.gm().player);
    EXPECT_FALSE(f.mine().raycastMask.Contains(content::kPlayerLayer));
}

TEST(GunMine, TurnsByTheRateAndCastsOneRayWithinTheThreshold) {
    engine::Ref<NPC_AI> npc;
    MineRig f([&](engine::Scene& s, WeaponsRig&) { npc = AddNpc(s, {6.0f, 0.0f, 0.0f}, false); });
    f.Draw();
    f.follow().SetOrbit(90.0f, 10.0f);  // the camera looks along +X, the body along +Z
    f.w.StepFrames(1);
    // Only the camera's yaw counts for the body; the 10 degrees of pitch are left out of the goal.
    const engine::Quaternion goal = engine::math::Euler(0.0f, 90.0f, 0.0f);
    engine::Transform& body = f.male().transform();
    ASSERT_NEAR(engine::math::Angle(body.rotation(), goal), 90.0f, 1e-3f);

    f.mine().Fire();
    std::vector<float> angles{engine::math::Angle(body.rotation(), goal)};
    // The limit of 60 frames keeps a turn that does not end from hanging the test. From 90 degrees
    // down to 1 takes about 25 frames.
    for (int i = 0; i < 60 && f.mine().turning(); ++i) {
        EXPECT_EQ(f.Shots(), 0) << "frame " << i << " at " << angles.back() << " degrees";
        f.w.StepFrames(1);
        angles.push_back(engine::math::Angle(body.rotation(), goal));
    }
    ASSERT_FALSE(f.mine().turning());
    EXPECT_EQ(f.Shots(), 1);
    // One hit takes 40 from the NPC's 100; a second ray would leave 20.
    EXPECT_FLOAT_EQ(npc->currentHealth(), 60.0f);
    // Each frame closes 10 x frame time of what is left; the frame after the turn comes within
    // 1 degree shoots without turning further.
    const float keep = 1.0f - 10.0f / 60.0f;
    // Guards the subtraction below: the size is unsigned and would wrap round if there were fewer
    // than two angles.
    ASSERT_GE(angles.size(), 4u);
    // The last entry comes from the frame that shoots without turning, so the one before it is the
    // first angle within the threshold.
    const size_t within = angles.size() - 2;
    for (size_t i = 0; i < within; ++i) {
        EXPECT_GT(angles[i], 1.0f) << i;
        EXPECT_NEAR(angles[i + 1] / angles[i], keep, 0.01f) << i;
    }
    EXPECT_LE(angles[within], 1.0f);
    EXPECT_FLOAT_EQ(angles.back(), angles[within]);
    EXPECT_EQ(WeaponsRig::CountNamed("PlayerBullet(Clone)"), 1);
}

TEST(GunMine, DamageOnlyOnTheHitCollidersOwnObject) {
    struct Row {
        const char* what;
        bool child;
        float health;
    };
    // Both rows cast a ray that hits. They differ in where the NPC's brain is: on the collider's
    // object (100 - 40 = 60) or on its parent, which this gun does not search (100).
    for (const Row r : {Row{"own collider", false, 60.0f}, Row{"child collider", true, 100.0f}}) {
        engine::Ref<NPC_AI> npc;
        MineRig f([&](engine::Scene& s, WeaponsRig&) { npc = AddNpc(s, {0.0f, 0.0f, 6.0f}, r.child); });
        f.Draw();
        f.mine().Fire();  // body and camera share the heading: the shot leaves at once
        EXPECT_EQ(f.Shots(), 1) << r.what;
        EXPECT_FLOAT_EQ(npc->currentHealth(), r.health) << r.what;
    }
    // A park pedestrian reacts to a hit on its own collider.
    engine::Ref<engine::Animator> pedAnimator;
    MineRig f([&](engine::Scene& s, WeaponsRig&) {
        engine::Object& o = s.CreateObject("TargetNpcPed");
        o.transform().SetPosition({0.0f, 0.0f, 6.0f});
        auto& anim = o.AddComponent<engine::Animator>();
        anim.AddParameter("hit", engine::AnimatorControllerParameterType::Trigger);
        pedAnimator = anim;
        o.AddComponent<ParkPedExersing>();
        AddCapsule(o);
    });
    f.Draw();
    f.mine().Fire();
    EXPECT_EQ(pedAnimator->triggerCount("hit"), 1);
}

TEST(GunMine, CameraStraightDownShootsNothingButCoolsDown) {
    MineRig f([](engine::Scene& s, WeaponsRig& r) {
        engine::Object& cam = s.CreateObject("DownCamera");
        // Pitched by 90 degrees, the view has no horizontal part, so there is no heading for the
        // body to turn to.
        cam.transform().SetPositionAndRotation({0.0f, 5.0f, 0.0f}, engine::math::Euler(90.0f, 0.0f, 0.0f));
        r.weapons.male.gunMine->playerCamera = cam.AddComponent<engine::Camera>();
    });
    f.Draw();
    const engine::Quaternion before = f.male().transform().rotation();
    f.mine().Fire();
    f.w.StepFrames(10);
    // The press still counts: ten frames later, about 0.17 s, the gun is cooling down although no
    // ray was cast.
    EXPECT_FALSE(f.mine().canFire);
    EXPECT_FALSE(f.w.log().Contains("🎯 Target hit: Ground"));
    EXPECT_FALSE(f.w.log().Contains("❌ No hit"));
    EXPECT_EQ(WeaponsRig::CountNamed("PlayerBullet(Clone)"), 0);
    EXPECT_NEAR(engine::math::Angle(before, f.male().transform().rotation()), 0.0f, 1e-4f);
}

TEST(GunMine, RefusedWithoutCameraAndNoCooldown) {
    MineRig f;
    f.Draw();
    f.mine().playerCamera = nullptr;
    f.mine().Fire();
    // Without a camera the press is refused before the cooldown starts, unlike with a camera that
    // looks straight down.
    EXPECT_TRUE(f.mine().canFire);
    EXPECT_FALSE(f.w.log().Contains("🎯"));
}

TEST(GunMine, TurnEndsWhenTheBodyOrTheCameraGoes) {
    for (bool destroyBody : {true, false}) {
        engine::Ref<engine::Object> body, camera;
        MineRig f([&](engine::Scene& s, WeaponsRig&) {
            // A separate body stands in for the player's model, so it can be destroyed without
            // taking the rest of the rig along.
            body = s.CreateObject("Stand-in");
            camera = s.CreateObject("TurnCamera");
            camera->transform().SetPosition({0.0f, 1.6f, -4.0f});
            camera->AddComponent<engine::Camera>();
        });
        f.Draw();
        // The body starts 90 degrees off the camera's heading. That turn needs about 25 frames, so
        // three frames later it is still under way.
        body->transform().SetRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));
        f.mine().playerRoot = body->transform();
        f.mine().playerCamera = camera->GetComponent<engine::Camera>();
        f.mine().Fire();
        f.w.StepFrames(3);
        ASSERT_TRUE(f.mine().turning());
        engine::Destroy(destroyBody ? *body : *camera);
        // Together with the first three frames this is longer than the full turn, so a turn that
        // went on regardless would have fired by now.
        f.w.StepFrames(30);
        EXPECT_FALSE(f.mine().turning()) << destroyBody;
        EXPECT_EQ(f.Shots(), 0) << destroyBody;
        EXPECT_EQ(f.w.log().CountLevel(engine::LogLevel::Error), 0) << destroyBody;
    }
}

// An NPC-held gun in the rig's scene, its muzzle facing +Z.
struct NpcGun {
    engine::Ref<Gun_Mine> gun;
    engine::Ref<engine::ParticleSystem> flash;
    static NpcGun Add(engine::Scene& s) {
        NpcGun out;
        engine::Object& o = s.CreateObject("NpcGun");
        o.transform().SetPosition({5.0f, 1.2f, 0.0f});
        engine::Object& muzzle = s.CreateObject("NpcGunMuzzle", &o.transform());
        auto& mine = o.AddComponent<Gun_Mine>();
        mine.ownerIsPlayer = false;
        mine.bulletPrefab = content::PlayerBulletPrefab();
        mine.firePoint = muzzle.transform();
        auto& flash = muzzle.AddComponent<engine::ParticleSystem>();
        // Without this the effect could start by itself, and the play count would no longer tell
        // whether the gun fired.
        flash.main().playOnAwake = false;
        mine.muzzleFlash = flash;
        out.gun = mine;
        out.flash = mine.muzzleFlash;
        return out;
    }
};

TEST(GunMine, NpcModeFiresOnlyWhileThePlayerLives) {
    for (bool dead : {false, true}) {
        NpcGun g;
        MineRig f([&](engine::Scene& s, WeaponsRig&) { g = NpcGun::Add(s); });
        // Only the flag is set, with no damage dealt, so the gun's own check of it is what the
        // test sees.
        f.gm().isdeadPlayer = dead;
        g.gun->Fire();
        EXPECT_FALSE(g.gun->canFire) << dead;  // the press cools down either way
        EXPECT_EQ(g.flash->playCount(), dead ? 0 : 1) << dead;
        EXPECT_EQ(f.w.log().Contains("bullet spawned and its name is PlayerBullet(Clone)"), !dead) << dead;
        engine::Object* bullet = engine::Find("PlayerBullet(Clone)");
        EXPECT_EQ(bullet != nullptr, !dead) << dead;
        if (bullet) {
            const Vector3 v = bullet->GetComponent<engine::Rigidbody>()->velocity();
            EXPECT_NEAR(v.z, 20.0f, 1e-4f);
            // A z part of 20 together with a length of 20 leaves nothing for x and y: the bullet
            // flies exactly along the muzzle.
            EXPECT_NEAR(engine::math::Magnitude(v), 20.0f, 1e-4f);
        }
    }
}

TEST(GunMine, CooldownPressesAndADeactivatedGunFiresLater) {
    struct Row {
        float gap;
        bool offDuringCooldown;
        int shots;
    };
    // The cooldown ends between 0.2 s and 0.35 s. In the third row the gun is inactive while it
    // runs, and the press after 0.5 s must still fire, so a switched-off gun may not stay locked.
    for (const Row r : {Row{0.2f, false, 1}, Row{0.35f, false, 2}, Row{0.5f, true, 2}}) {
        NpcGun g;
        MineRig f([&](engine::Scene& s, WeaponsRig&) { g = NpcGun::Add(s); });
        g.gun->Fire();
        if (r.offDuringCooldown) g.gun->object().SetActive(false);
        f.w.StepSeconds(r.gap);
        // Needed for the third row; in the others the gun is already active.
        g.gun->object().SetActive(true);
        g.gun->Fire();
        EXPECT_EQ(f.w.log().Count("bullet spawned"), r.shots) << r.gap;
    }
}

}  // namespace
