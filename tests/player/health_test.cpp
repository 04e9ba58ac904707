/*
 * Plays out damage to the player, shots from an NPC's gun and the proxy that follows the player,
 * in a small simulated world that the tests step by hand. Each test builds its own world from the
 * gameplay rig, then drives it through gameplay calls or by setting fields. Effects that need
 * time, such as bullet flight, delayed screens and destroyed objects, appear after the world is
 * stepped, so the steps between a call and its check are part of the test. Results are read back
 * from fields, live objects and the log.
 */
#include "content/gameplay_rig.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"
#include "engine/ui/image.h"
#include "gameplay/game_manager.h"
#include "npc/block_id.h"
#include "packages/third_person/third_person_controller.h"
#include "player/bullet_damage.h"
#include "player/npc_gun_controller.h"
#include "player/npc_shooter.h"
#include "player/player_detector_.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

// The world is declared before the rig, so it exists before the constructor fills the rig and
// outlives it on destruction. The two frames let first-frame setup run before a test touches
// anything.
struct Fixture {
    World w;
    content::GameplayRig rig;
    Fixture() {
        w.Build([&](engine::Scene& s) { rig = content::BuildGameplayRig(s); });
        w.StepFrames(2);
    }
    GameManager& gm() { return *rig.gm; }
};

TEST(PlayerHealth, HundredHitsGiveOneDeathAndOneFailScreen) {
    Fixture f;
    GameManager& gm = f.gm();
    // The hits go one by one so that the border is met exactly: 100 - 99 = 1 leaves the player
    // alive, and the next hit brings 0 and the death.
    for (int i = 0; i < 99; ++i) gm.PlayerTakeDamage(1.0f);
    EXPECT_FLOAT_EQ(gm.currentHealth, 1.0f);
    EXPECT_FALSE(f.w.log().Contains("PLAYER DEAD"));
    gm.PlayerTakeDamage(1.0f);
    EXPECT_FLOAT_EQ(gm.healthFillImage->fillAmount(), 0.0f);
    EXPECT_TRUE(gm.isdeadPlayer);
    EXPECT_FALSE(gm.playercanvas->activeSelf());
    auto* anim = f.rig.male->GetComponent<engine::Animator>();
    EXPECT_EQ(anim->triggerCount("Die"), 1);
    EXPECT_FALSE(f.rig.male->GetComponent<thirdperson::ThirdPersonController>()->enabled());
    gm.PlayerTakeDamage(1.0f);  // the dead take no more hits
    EXPECT_EQ(f.w.log().Count("PLAYER DEAD"), 1);
    // The fail screen is delayed: still hidden 3.4 s after the death, shown by 3.6 s.
    f.w.StepSeconds(3.4f);
    EXPECT_FALSE(gm.failscreen->activeSelf());
    f.w.StepSeconds(0.2f);
    EXPECT_TRUE(gm.failscreen->activeSelf());
    // Counted again after the delay, so that neither the extra hit nor the fail screen may replay
    // the death animation.
    EXPECT_EQ(anim->triggerCount("Die"), 1);
}

TEST(PlayerHealth, ClampsAtZeroAndEmptyBarWithoutMaxHealth) {
    Fixture f;
    GameManager& gm = f.gm();
    gm.currentHealth = 20.0f;
    // 20 - 30 would be -10; the stored health must stop at 0.
    gm.PlayerTakeDamage(30.0f);
    EXPECT_FLOAT_EQ(gm.currentHealth, 0.0f);
    // With a maximum of 0 the ratio 5 / 0 has no finite value, so the bar must read empty although
    // health is left.
    gm.maxHealth = 0.0f;
    gm.currentHealth = 5.0f;
    gm.UpdateHealthUI();
    EXPECT_FLOAT_EQ(gm.healthFillImage->fillAmount(), 0.0f);
}

TEST(PlayerHealth, DeathWithoutAnimatorStillMarksTheDeath) {
    Fixture f;
    GameManager& gm = f.gm();
    engine::Destroy(*f.rig.male->GetComponent<engine::Animator>());
    // The step lets the destruction take effect, so the killing hit really meets a model without
    // an animator.
    f.w.StepFrames(1);
    gm.PlayerTakeDamage(1000.0f);
    EXPECT_TRUE(gm.isdeadPlayer);
    EXPECT_FALSE(gm.playercanvas->activeSelf());
}

// A bullet fired at `target` by a real NPC gun, through real triggers.
struct Shot {
    engine::Ref<NPCGunController> gun;
};

// Builds an NPC with the gun as its child and returns a reference to the controller. The
// controller sits on the parent because the gun object itself is switched off until it is
// equipped. The gun's own transform serves as the muzzle, so bullets start at `at`.
Shot MakeGun(World& w, const engine::Vector3& at, float damage, bool enemy) {
    Shot shot;
    w.Build([&](engine::Scene& s) {
        engine::Object& npc = s.CreateObject("npc");
        npc.transform().SetPosition(at);
        engine::Object& gunObj = s.CreateObject("gun", &npc.transform());
        auto& shooter = gunObj.AddComponent<NPCShooter>();
        shooter.firePoint = gunObj.transform();
        shooter.bulletPrefab = content::EnemyBulletPrefab(damage, enemy);
        auto& gun = npc.AddComponent<NPCGunController>();
        gun.gunObject = gunObj;
        shot.gun = gun;
    });
    return shot;
}

TEST(BulletContact, PlayerHitByAnyBulletAndEnemyImpactEffect) {
    for (bool enemy : {false, true}) {
        Fixture f;
        GameManager& gm = f.gm();
        // The gun is 3 m from the player at the same height. At the bullet speed of 20 m/s the
        // flight takes about 0.15 s, well inside the 0.5 s stepped below.
        Shot s = MakeGun(f.w, {0.0f, 1.0f, -3.0f}, 10.0f, enemy);
        EXPECT_FALSE(s.gun->gunObject->activeSelf());
        s.gun->FireAt({0.0f, 1.0f, 0.0f});  // not equipped: nothing
        f.w.StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(gm.currentHealth, 100.0f);
        s.gun->EquipGun();
        s.gun->FireAt({0.0f, 1.0f, 0.0f});
        f.w.StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(gm.currentHealth, 90.0f) << enemy;
        int effects = 0;
        // The comparison adds 1 for each live object of that name, so this counts the effects in
        // the scene.
        engine::ForEachObject([&](engine::Object& o) { effects += o.name == "acidEffect(Clone)"; });
        EXPECT_EQ(effects, enemy ? 1 : 0);
        if (enemy) {
            EXPECT_TRUE(f.w.log().Contains("Hit Effect should Spawn"));
        }
        // The effect is temporary: 3.1 s later no copy may be left.
        f.w.StepSeconds(3.1f);
        effects = 0;
        engine::ForEachObject([&](engine::Object& o) { effects += o.name == "acidEffect(Clone)"; });
        EXPECT_EQ(effects, 0);
    }
}

TEST(BulletContact, ProxyAndBlocksAreIgnoredAndWallsStopOnlyEnemyBullets) {
    for (bool enemy : {false, true}) {
        Fixture f;
        f.w.Build([&](engine::Scene& s) {
            engine::Object& block = s.CreateObject("block5");
            block.tag = "block";
            block.AddComponent<BlockId>().id = 5;
            auto& vol = block.AddComponent<engine::BoxCollider>();
            // The trigger reaches 100 m to each side and 25 m up and down, so the bullet starts
            // and flies inside it. A block that counted as a hit would show up in the log.
            vol.SetSize({200.0f, 50.0f, 200.0f});
            vol.SetIsTrigger(true);
            engine::Object& wall = s.CreateObject("wall");
            wall.transform().SetPosition({20.0f, 1.0f, 0.0f});
            // The wall's near face is at x = 19.5, so a bullet from x = 10 needs about 0.48 s of
            // the 1 s stepped.
            wall.AddComponent<engine::BoxCollider>().SetSize({1.0f, 4.0f, 10.0f});
        });
        Shot s = MakeGun(f.w, {10.0f, 1.0f, 0.0f}, 10.0f, enemy);
        s.gun->EquipGun();
        s.gun->FireAt({20.0f, 1.0f, 0.0f});
        f.w.StepSeconds(1.0f);
        EXPECT_FALSE(f.w.log().Contains("Bullet hit block5"));
        EXPECT_TRUE(f.w.log().Contains("Bullet hit wall"));
        int bullets = 0;
        engine::ForEachObject([&](engine::Object& o) { bullets += o.name == "EnemyBullet(Clone)"; });
        // Both kinds log the wall, but the plain bullet is still alive afterwards.
        EXPECT_EQ(bullets, enemy ? 0 : 1) << enemy;
    }
}

TEST(BulletLife, RemovesTheBulletAfterSevenSecondsOfGameTime) {
    Fixture f;
    Shot s = MakeGun(f.w, {0.0f, 50.0f, 0.0f}, 1.0f, false);
    s.gun->EquipGun();
    // Shot upwards from 50 m, so that its lifetime and not a contact ends the bullet.
    s.gun->FireAt({0.0f, 100.0f, 0.0f});
    auto count = [] {
        int n = 0;
        engine::ForEachObject([&](engine::Object& o) { n += o.name == "EnemyBullet(Clone)"; });
        return n;
    };
    f.w.StepSeconds(6.9f);
    EXPECT_EQ(count(), 1);
    // At time scale 0 the 120 frames add no game time, so the bullet's age stays at 6.9 s. Once
    // the scale is back at 1, another 0.2 s takes it past 7 s.
    engine::Time::timeScale(0.0f);
    f.w.StepFrames(120);
    EXPECT_EQ(count(), 1);
    engine::Time::timeScale(1.0f);
    f.w.StepSeconds(0.2f);
    EXPECT_EQ(count(), 0);
}

TEST(NPCShooter, APointWithinACentimetreFiresAlongTheMuzzle) {
    Fixture f;
    Shot s = MakeGun(f.w, {0.0f, 30.0f, 0.0f}, 1.0f, false);
    s.gun->EquipGun();
    // The target is 5 mm away, inside the centimetre, so the muzzle's heading decides. The gun is
    // not rotated and faces +Z, hence the full 20 m/s on z.
    s.gun->FireAt({0.0f, 30.0f, 0.005f});
    engine::Object* bullet = nullptr;
    engine::ForEachObject([&](engine::Object& o) {
        if (o.name == "EnemyBullet(Clone)") bullet = &o;
    });
    ASSERT_NE(bullet, nullptr);
    auto v = bullet->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, 20.0f, 1e-3f);
}

TEST(PlayerDetectorProxy, KeepsItsOffsetAndRetargetsWhenTheTargetIsDestroyed) {
    World w;
    content::GameplayRig rig;
    w.Build([&](engine::Scene& s) {
        rig = content::BuildGameplayRig(s);
        // Placed during the build, before the first frames, so that the proxy takes this position
        // as its offset from the player.
        rig.proxy->transform().SetPosition({0.0f, 0.0f, -2.0f});
    });
    w.StepFrames(2);
    auto* proxy = rig.proxy->GetComponent<PlayerDetector_>();
    ASSERT_TRUE(proxy->target == rig.male->transform());
    rig.male->transform().SetRotation(engine::math::Euler(0, 90, 0));
    w.StepFrames(1);
    // The offset turns with the player: a yaw of 90 degrees carries (0, 0, -2) to (-2, 0, 0).
    EXPECT_TRUE(engine::math::Approximately(rig.proxy->transform().position(), {-2.0f, 0.0f, 0.0f}, 1e-3f));
    // The model is destroyed: the proxy waits a frame, then follows the new live player.
    rig.female->SetActive(true);
    rig.female->transform().SetPosition({10.0f, 0.0f, 0.0f});
    // The new player is assigned before the old model is destroyed, so the proxy has a live one to
    // find.
    rig.gm->player = rig.female->transform();
    engine::Destroy(*rig.male);
    w.StepFrames(1);
    w.StepFrames(1);
    EXPECT_TRUE(proxy->target == rig.female->transform());
    w.StepFrames(1);
    // The new player is not rotated, so the offset applies as it is: (10, 0, 0) + (0, 0, -2).
    EXPECT_TRUE(engine::math::Approximately(rig.proxy->transform().position(), {10.0f, 0.0f, -2.0f}, 1e-3f));
    // Zero direction at the same point.
    rig.proxy->transform().SetPosition(rig.female->transform().position());
    // A vector of length zero cannot be normalised; the result must be exactly zero and not NaN.
    EXPECT_EQ(proxy->GetDirection(), engine::Vector3(0.0f));
}

}  // namespace
