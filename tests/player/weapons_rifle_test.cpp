// The rifle: the weapon button's draw and holster, the fire button's cooldown, the aim ray, the
// bullet's direction, hit-scan damage, the crosshair tint, the gun list and the rifle skin.
#include "weapons_rig.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweening.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"
#include "npc/npc_ai.h"
#include "npc/park_ped_exersing.h"
#include "player/gun_skin_controller.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;
using engine::testing::World;
using weapons_test::WeaponsRig;

namespace {

// Logged for each shot that really leaves the rifle, so counting it tells accepted presses from
// refused ones.
constexpr const char* kShotLine = "----- BULLET INFO -----";

// Finds the layer by name, so the index may change. The model must carry an animator with that
// layer, because neither lookup is checked here.
float AimLayerWeight(engine::Object& model) {
    auto* anim = model.GetComponent<engine::Animator>();
    return anim->GetLayerWeight(anim->GetLayerIndex("playeraiming"));
}

// Compares axis by axis, so that a failure shows which component is off.
void ExpectVecNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(WeaponButton, DrawAndHolsterStateTable) {
    WeaponsRig f;
    GameManager& gm = f.gm();
    // Before the first draw the pick-up hint is visible and the weapon button is animated. The
    // first tap must end both, and the rows below check that they do not come back.
    ASSERT_TRUE(gm.picktherifle->activeSelf());
    ASSERT_TRUE(engine::tween::IsTweening(gm.riflegunbutton->transform()));

    struct Row {
        const char* step;
        bool drawn;  // rifle, aim button, crosshair, aiming, holder flags; the punch button the reverse
        float offset;  // follow camera's shoulder offset 0.3 s after the tap
    };
    // The third row repeats the first to show that holstering leaves nothing behind that would
    // spoil the next draw.
    const Row rows[] = {{"draw", true, 0.25f}, {"holster", false, 0.0f}, {"draw again", true, 0.25f}};
    float before = 0.0f;
    for (const Row& r : rows) {
        engine::UI::Tap("riflegunbutton");
        f.w.StepFrames(1);
        EXPECT_EQ(f.weapons.male.rifle->activeSelf(), r.drawn) << r.step;
        EXPECT_EQ(gm.aimbutton->activeSelf(), r.drawn) << r.step;
        EXPECT_EQ(gm.cursor->activeSelf(), r.drawn) << r.step;
        EXPECT_EQ(gm.punchBtn->activeSelf(), !r.drawn) << r.step;
        EXPECT_EQ(gm.isAiming, r.drawn) << r.step;
        EXPECT_EQ(f.holder().isquiped, r.drawn) << r.step;
        // -1 stands for no gun in hand.
        EXPECT_EQ(f.holder().currentGunIndex, r.drawn ? 0 : -1) << r.step;
        EXPECT_FLOAT_EQ(AimLayerWeight(f.male()), r.drawn ? 1.0f : 0.0f) << r.step;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("pickrifle", 0), 1) << r.step;
        EXPECT_FALSE(gm.picktherifle->activeSelf()) << r.step;
        EXPECT_FALSE(engine::tween::IsTweening(gm.riflegunbutton->transform())) << r.step;
        // Stopping the button's animation halfway could leave it at an odd size, so the scale must
        // be back at 1.
        EXPECT_FLOAT_EQ(gm.riflegunbutton->transform().localScale().x, 1.0f) << r.step;

        f.w.StepSeconds(0.12f);  // on its way
        const float mid = f.follow().rightOffset;
        // The shoulder offset has to glide: about 0.14 s after the tap it must have left the old
        // value and not yet reached the new one. Going from 0 to 0.25, for example, it must lie at
        // least 0.01 away from both.
        EXPECT_GT(std::abs(mid - before), 0.01f) << r.step;
        EXPECT_GT(std::abs(mid - r.offset), 0.01f) << r.step;
        f.w.StepSeconds(0.2f);
        EXPECT_NEAR(f.follow().rightOffset, r.offset, 1e-4f) << r.step;
        before = r.offset;
    }
}

TEST(WeaponButton, AimWithoutTheAimingLayerLogsAndKeepsTheCamera) {
    WeaponsRig f;
    engine::Destroy(*f.male().GetComponent<engine::Animator>());
    // The old animator has to be gone before the new one is added, or the model would carry two
    // and the lookup could find the one that has the layer.
    f.w.StepFrames(1);
    f.male().AddComponent<engine::Animator>();  // no "playeraiming" layer
    engine::UI::Tap("riflegunbutton");
    f.w.StepSeconds(0.5f);
    EXPECT_TRUE(f.gm().isAiming);  // the draw sets it before the aim
    EXPECT_TRUE(f.weapons.male.rifle->activeSelf());
    // The camera does not move to the shoulder when the aim fails, although the rifle is drawn.
    EXPECT_FLOAT_EQ(f.follow().rightOffset, 0.0f);
    engine::UI::Tap("riflegunbutton");
    f.w.StepFrames(1);
    // The same text appears once at each level over the draw and the holster, so the lines are
    // counted by level and not by text alone.
    int info = 0, warning = 0;
    for (const auto& line : f.w.log().Lines()) {
        if (line.text != "PlayerAiming layer not found!") continue;
        info += line.level == engine::LogLevel::Info;
        warning += line.level == engine::LogLevel::Warning;
    }
    EXPECT_EQ(info, 1);
    EXPECT_EQ(warning, 1);
    // The missing layer must not keep the holster from putting the rifle away.
    EXPECT_FALSE(f.weapons.male.rifle->activeSelf());
}

TEST(FireButton, CooldownPresses) {
    struct Row {
        float gap;
        int shots;
    };
    // The cooldown ends between 0.1 s and 0.25 s after a shot: the first gap is refused, the
    // second accepted.
    for (const Row r : {Row{0.1f, 1}, Row{0.25f, 2}}) {
        WeaponsRig f;
        engine::UI::Tap("riflegunbutton");
        f.w.StepFrames(1);
        engine::UI::Tap("fireBtn");
        f.w.StepFrames(1);
        // One frame has already passed since the first tap and is taken off, so the taps lie `gap`
        // apart: 0.1 s needs another 0.083 s.
        f.w.StepSeconds(r.gap - 1.0f / 60.0f);
        engine::UI::Tap("fireBtn");
        f.w.StepFrames(1);
        EXPECT_EQ(f.w.log().Count(kShotLine), r.shots) << r.gap;
        EXPECT_EQ(WeaponsRig::CountNamed("PlayerBullet(Clone)"), r.shots) << r.gap;
    }
}

TEST(FireButton, HolsteredPressRaisesTheAimAndShootsNothing) {
    WeaponsRig f;
    f.gm().Fire();
    EXPECT_TRUE(f.gm().isAiming);
    EXPECT_FLOAT_EQ(AimLayerWeight(f.male()), 1.0f);
    EXPECT_EQ(f.w.log().Count(kShotLine), 0);
    EXPECT_TRUE(f.holder().canFire);  // no cooldown started
    // Equipped and fired without a step in between, which works only because the holstered press
    // left no cooldown running.
    f.holder().EquipGun(0);
    f.gm().Fire();
    EXPECT_EQ(f.w.log().Count(kShotLine), 1);
}

TEST(FireButton, CooldownEndsWhileTheModelIsSwitchedOff) {
    WeaponsRig f;
    engine::UI::Tap("riflegunbutton");
    f.w.StepFrames(1);
    f.gm().Fire();
    ASSERT_FALSE(f.holder().canFire);
    f.male().SetActive(false);  // e.g. a vehicle entered during the cooldown
    // Twice the longest gap used in CooldownPresses, all of it while the model is inactive. A
    // cooldown that could end only on an active model would leave the gun locked for good.
    f.w.StepSeconds(0.5f);
    f.male().SetActive(true);
    f.w.StepFrames(1);
    f.gm().Fire();
    EXPECT_EQ(f.w.log().Count(kShotLine), 2);
}

// A shooting range without a gameplay controller: an aim camera at (0, 1, 0) looking along +Z,
// the muzzle 0.5 m ahead of it, and a body facing +X that the shot turns.
struct Range {
    World w;
    engine::Ref<PlayerShooter> shooter;
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Camera> camera;

    // `extra` adds a test's targets during the same build, so they exist before the two frames are
    // stepped.
    explicit Range(const std::function<void(engine::Scene&)>& extra = {},
                   const engine::Quaternion& cameraRotation = engine::math::Identity()) {
        w.Build([&](engine::Scene& s) {
            engine::Object& body = s.CreateObject("Body");
            // Facing +X, a quarter turn away from the aim, so the tests can tell that the shot
            // turned the body.
            body.transform().SetRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));
            root = body.transform();
            engine::Object& cam = s.CreateObject("AimCamera");
            cam.transform().SetPositionAndRotation({0.0f, 1.0f, 0.0f}, cameraRotation);
            camera = cam.AddComponent<engine::Camera>();
            // The gun is not a child of the body, so turning the body leaves the muzzle at (0, 1,
            // 0.5) and the expected directions stay simple.
            engine::Object& gun = s.CreateObject("Gun");
            engine::Object& muzzle = s.CreateObject("Muzzle", &gun.transform());
            muzzle.transform().SetPosition({0.0f, 1.0f, 0.5f});
            auto& sh = gun.AddComponent<PlayerShooter>();
            sh.aimCamera = camera;
            sh.firePoint = muzzle.transform();
            sh.bulletPrefab = content::PlayerBulletPrefab();
            sh.playerRoot = root;
            shooter = sh;
            // Calling an empty std::function throws, and the default argument is empty.
            if (extra) extra(s);
        });
        w.StepFrames(2);
    }
};

// Returns the new object so that the caller can change it further, for instance give it a parent.
engine::Object& Box(engine::Scene& s, const char* name, const Vector3& at, const Vector3& size, bool trigger = false,
                    int layer = 0) {
    engine::Object& o = s.CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return o;
}

TEST(AimRay, MaskTriggersAndTheFarPointOfAMiss) {
    struct Row {
        const char* what;
        std::function<void(engine::Scene&)> scene;
        engine::LayerMask mask;
        // A miss ends at the far point, 200 m along the view. The wall is centred at z = 10 and 1
        // m thick, so a hit ends on its near face at 9.5.
        float endZ;  // where the debug ray ends
        bool hit;
    };
    // Each obstacle that must be ignored stands directly in the ray's path, so ending at 200
    // proves that it was passed and not merely missed.
    const Row rows[] = {
        {"nothing ahead", {}, engine::LayerMask::all(), 200.0f, false},
        {"a trigger ahead", [](engine::Scene& s) { Box(s, "Trigger", {0, 1, 5}, {2, 2, 1}, true); },
         engine::LayerMask::all(), 200.0f, false},
        {"a wall on a masked layer",
         [](engine::Scene& s) { Box(s, "Masked", {0, 1, 8}, {2, 2, 1}, false, 9); },
         ~engine::LayerMask::Of(9), 200.0f, false},
        {"a wall", [](engine::Scene& s) { Box(s, "Wall", {0, 1, 10}, {2, 4, 1}); }, engine::LayerMask::all(), 9.5f,
         true},
    };
    for (const Row& r : rows) {
        Range range(r.scene);
        // Set after the range's first frames, so the row's mask is the one in force when the shot
        // is fired.
        range.shooter->raycastMask = r.mask;
        range.shooter->Fire();
        const auto lines = engine::DebugDraw::Lines();
        // Stops here if nothing was drawn, because back() on an empty list is undefined. The last
        // line is the one the shot just drew.
        ASSERT_FALSE(lines.empty()) << r.what;
        ExpectVecNear(lines.back().from, {0, 1, 0}, 1e-4f, r.what);
        ExpectVecNear(lines.back().to, {0, 1, r.endZ}, 1e-3f, r.what);
        EXPECT_EQ(lines.back().color, r.hit ? engine::Color::Red() : engine::Color::Green()) << r.what;
        // The body turns to the target at once and the bullet flies there, level.
        ExpectVecNear(range.root->forward(), {0, 0, 1}, 1e-4f, r.what);
        engine::Object* bullet = engine::Find("PlayerBullet(Clone)");
        ASSERT_NE(bullet, nullptr) << r.what;
        auto* body = bullet->GetComponent<engine::Rigidbody>();
        // Camera and muzzle are both at height 1, so the direction has no vertical part and the
        // whole speed of 20 lies on z.
        ExpectVecNear(body->velocity(), {0, 0, 20}, 1e-3f, r.what);
        // At 20 m/s the bullet covers about 0.33 m in a 60 Hz frame. Continuous detection sweeps
        // that path, so a thin collider is not jumped over.
        EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::Continuous) << r.what;
        EXPECT_EQ(body->interpolation(), engine::RigidbodyInterpolation::Interpolate) << r.what;
    }
}

TEST(BulletDirection, HeightClampAndNearZeroFallback) {
    const Vector3 muzzle{0.0f, 1.0f, 0.0f};
    // Points along +X while the targets lie along +Z or +Y, so a result of +X can only be the
    // fallback.
    const Vector3 forward{1.0f, 0.0f, 0.0f};
    struct Row {
        const char* what;
        Vector3 target, expected;
    };
    // The height difference is limited to 0.5 m before normalising: 3 m up becomes 0.5, 3 m down
    // becomes -0.5 and 0.3 stays. Straight above, what is left is (0, 0.5, 0), which normalises to
    // plain up. At or within a millionth of a metre of the muzzle there is no usable direction, so
    // the given forward is returned.
    const Row rows[] = {
        {"10 m ahead, 3 m up", {0, 4, 10}, engine::math::Normalized(Vector3(0, 0.5f, 10))},
        {"10 m ahead, 3 m down", {0, -2, 10}, engine::math::Normalized(Vector3(0, -0.5f, 10))},
        {"0.3 m up is kept", {0, 1.3f, 10}, engine::math::Normalized(Vector3(0, 0.3f, 10))},
        {"straight above", {0, 5, 0}, {0, 1, 0}},
        {"at the muzzle", muzzle, forward},
        {"1e-6 m away", muzzle + Vector3(0, 0, 1e-6f), forward},
    };
    for (const Row& r : rows)
        ExpectVecNear(PlayerShooter::BulletDirection(muzzle, r.target, forward), r.expected, 1e-5f, r.what);
}

TEST(AimRay, TargetStraightAboveLeavesTheHeadingAlone) {
    // The camera looks straight up at the underside of the ceiling at y = 9.5. Seen from the body,
    // the target has no horizontal distance and so gives no heading.
    Range range([](engine::Scene& s) { Box(s, "Ceiling", {0, 10, 0}, {4, 1, 4}); },
                engine::math::Euler(-90.0f, 0.0f, 0.0f));
    const engine::Quaternion before = range.root->rotation();
    range.shooter->Fire();
    const engine::Quaternion after = range.root->rotation();
    // Turning towards a direction of length zero could fill the rotation with NaN. This check
    // names that case, where the angle below would merely fail.
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.w));
    EXPECT_NEAR(engine::math::Angle(before, after), 0.0f, 1e-3f);
    // The shot itself still goes off; only the turn is left out.
    EXPECT_NE(engine::Find("PlayerBullet(Clone)"), nullptr);
}

// The target stands 10 m ahead with its collider on a child object.
TEST(HitScan, DamageReachesTheTargetThroughAChildColliderOnlyWhenOn) {
    for (bool on : {false, true}) {
        engine::Ref<NPC_AI> npc;
        engine::Ref<engine::Animator> pedAnimator;
        Range range([&](engine::Scene& s) {
            engine::Object& o = s.CreateObject("Npc");
            // With a radius of 0.6 the hitbox spans x from -1.1 to 0.1, so the ray at x = 0 hits
            // it near its edge and a ray at x = 0.6 passes it.
            o.transform().SetPosition({-0.5f, 0.0f, 10.0f});
            npc = o.AddComponent<NPC_AI>();
            engine::Object& hitbox = s.CreateObject("Hitbox", &o.transform());
            auto& capsule = hitbox.AddComponent<engine::CapsuleCollider>();
            capsule.SetCenter({0.0f, 0.9f, 0.0f});
            capsule.SetRadius(0.6f);
            capsule.SetHeight(1.8f);
            // A park pedestrian behind a second ray, also hit through a child collider.
            engine::Object& p = s.CreateObject("ParkPed");
            p.transform().SetPosition({0.6f, 0.0f, 20.0f});
            auto& anim = p.AddComponent<engine::Animator>();
            anim.AddParameter("hit", engine::AnimatorControllerParameterType::Trigger);
            pedAnimator = anim;
            p.AddComponent<ParkPedExersing>();
            // The box is placed in world space first and given its parent afterwards. It spans x
            // from 0.1 to 1.1, in the way of the second ray.
            Box(s, "PedHitbox", {0.6f, 1, 20}, {1, 2, 1}).transform().SetParent(&p.transform());
        });
        range.shooter->applyDamageOnHit = on;
        ASSERT_FLOAT_EQ(npc->currentHealth(), 100.0f);
        range.shooter->Fire();
        // Damage travels with the ray and not with the bullet: one hit takes 25 of 100 at once,
        // before any frame is stepped. The brain is found on the parent of the hit collider,
        // unlike with the turn-and-shoot gun.
        EXPECT_FLOAT_EQ(npc->currentHealth(), on ? 75.0f : 100.0f) << on;
        // Move the camera a little right so the ray passes the NPC and reaches the pedestrian.
        range.camera->transform().SetPosition({0.6f, 1.0f, 0.0f});
        // Fires again without waiting. The shooter has no cooldown of its own; that is kept by the
        // gun holder in `canFire`.
        range.shooter->Fire();
        // Still 75 and not 50, which shows that the second ray went past the NPC.
        EXPECT_FLOAT_EQ(npc->currentHealth(), on ? 75.0f : 100.0f) << on;
        EXPECT_EQ(pedAnimator->triggerCount("hit"), on ? 1 : 0) << on;
    }
}

TEST(Crosshair, TintFollowsAPedestrianUnderTheCentre) {
    engine::Ref<engine::Object> ped;
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f}, yellow{1.0f, 1.0f, 0.0f, 1.0f};
    WeaponsRig f([&](engine::Scene& s, WeaponsRig& r) {
        // Both colours are set here, so the test does not depend on the rig's defaults.
        r.rig.gm->normalCursorColor = grey;
        r.rig.gm->pedCursorColor = yellow;
        engine::Object& o = s.CreateObject("Walker");
        // The tint looks for this tag; the object needs no pedestrian component.
        o.tag = "ped";
        o.transform().SetPosition({0.0f, 0.0f, 5.0f});
        auto& capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        capsule.SetRadius(0.5f);
        capsule.SetHeight(1.8f);
        ped = o;
    });
    // Drawing the rifle brings up the crosshair whose colour is read below.
    engine::UI::Tap("riflegunbutton");
    f.w.StepFrames(3);
    auto* image = f.gm().cursor->GetComponent<engine::Image>();
    EXPECT_EQ(image->color(), yellow);
    ped->transform().SetPosition({30.0f, 0.0f, 5.0f});
    f.w.StepFrames(3);
    EXPECT_EQ(image->color(), grey);
    // A pedestrian's trigger does not count: the tint ray ignores triggers.
    ped->GetComponent<engine::CapsuleCollider>()->SetIsTrigger(true);
    // Back at the spot that gave yellow before, so the trigger setting is the one difference that
    // can explain the grey.
    ped->transform().SetPosition({0.0f, 0.0f, 5.0f});
    f.w.StepFrames(3);
    EXPECT_EQ(image->color(), grey);
}

TEST(GunHolder, EquipAndNextGunBounds) {
    // A bare world with just a holder and three empty gun objects: no animator, no shooter and no
    // gameplay controller, so the holder has to cope without them.
    World w;
    engine::Ref<PlayerGunController> holder;
    std::vector<engine::Ref<engine::Object>> guns;
    w.Build([&](engine::Scene& s) {
        engine::Object& o = s.CreateObject("Model");
        for (const char* n : {"g0", "g1", "g2"}) guns.push_back(s.CreateObject(n, &o.transform()));
        holder = o.AddComponent<PlayerGunController>();
        // The holder gets its own copy of the list, so `guns` still names the objects after the
        // holder's list is cleared.
        holder->guns = guns;
    });
    w.StepFrames(1);
    PlayerGunController& h = *holder;
    // Gives the index of the one visible gun, -1 for none and -2 for more than one, so a single
    // comparison also proves that the others are hidden. Destroyed entries are skipped.
    auto shown = [&] {
        int n = -1, count = 0;
        for (size_t i = 0; i < guns.size(); ++i)
            if (guns[i] && guns[i]->activeSelf()) n = static_cast<int>(i), ++count;
        return count > 1 ? -2 : n;
    };
    EXPECT_EQ(shown(), -1);  // the first frame hides every gun
    EXPECT_FALSE(h.IsEquipped());

    h.NextGun();  // from none: gun 0
    EXPECT_EQ(shown(), 0);
    h.EquipGun(2);
    // From index 2 of three guns the next would be 3, which wraps to 0.
    h.NextGun();  // wraps
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(h.currentGunIndex, 0);
    // 3 is the first index past the end. A bad index must change nothing: gun 0 stays visible and
    // current.
    for (int bad : {3, -1, 1000}) {
        h.EquipGun(bad);
        EXPECT_EQ(shown(), 0) << bad;
        EXPECT_EQ(h.currentGunIndex, 0) << bad;
    }
    engine::Destroy(*guns[1]);
    w.StepFrames(1);
    h.EquipGun(1);  // an empty entry: all hidden, fields kept
    EXPECT_EQ(shown(), -1);
    // The fields still describe the gun held before, so after this case they say "equipped" while
    // no gun is visible.
    EXPECT_EQ(h.currentGunIndex, 0);
    EXPECT_TRUE(h.isquiped);
    h.UnequipGun();
    EXPECT_FALSE(h.isquiped);
    EXPECT_EQ(h.currentGunIndex, -1);
    h.FireCurrentGun();  // holstered, and no shooter anyway
    EXPECT_TRUE(h.canFire);
    // With no guns there is nothing to wrap round to, and a remainder by a size of 0 would be
    // undefined. The index has to stay at -1.
    h.guns.clear();
    h.NextGun();
    EXPECT_EQ(h.currentGunIndex, -1);
}

TEST(GunSkin, AppliesOnTheRifleCopyAndIgnoresBadIndices) {
    engine::Ref<GunSkinController> skin;
    // Three textures make 0 to 2 the valid indices.
    std::vector<engine::TexturePtr> textures = {engine::Texture::Create("camo0"), engine::Texture::Create("camo1"),
                                                engine::Texture::Create("camo2")};
    WeaponsRig f([&](engine::Scene& s, WeaponsRig&) {
        auto& c = s.CreateObject("SkinPanel").AddComponent<GunSkinController>();
        c.gunTextures = textures;
        skin = c;
    });
    auto* renderer = f.weapons.male.rifle->transform().GetChild(0)->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Keeps hold of the shared material to check later that the skin did not write into it.
    const engine::MaterialPtr asset = renderer->sharedMaterial();

    skin->ApplySkin(1);
    EXPECT_TRUE(f.gm().wasAimingBeforeVehicle);
    EXPECT_TRUE(renderer->HasInstanceMaterial());
    EXPECT_EQ(renderer->material()->GetTexture("_BaseMap"), textures[1]);
    // The texture must land on the renderer's own copy. Written to the shared asset, it would
    // change every renderer that uses the material.
    EXPECT_EQ(asset->GetTexture("_BaseMap"), nullptr);
    EXPECT_EQ(f.w.log().Count("Gun Skin Applied → Index: 1"), 1);

    // Cleared so that the loop can show that a refused index sets the flag as well, although it
    // changes no texture.
    f.gm().wasAimingBeforeVehicle = false;
    for (int bad : {5, 3, -1}) {
        skin->ApplySkin(bad);
        EXPECT_TRUE(f.gm().wasAimingBeforeVehicle) << bad;
        EXPECT_EQ(renderer->material()->GetTexture("_BaseMap"), textures[1]) << bad;
    }
    // Still the one line from the valid call, so the refused indices logged no success.
    EXPECT_EQ(f.w.log().Count("Gun Skin Applied"), 1);
}

}  // namespace
