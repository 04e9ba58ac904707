// The NPC gunfight on the real engine: engage timing on real routines, a wall that holds fire,
// engagements across a deactivation, and the muzzle search order.
#include "npc_fixture.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "npc/npc_ai.h"
#include "npc/npc_shooter.h"
#include "player/npc_gun_controller.h"
#include "player/npc_shooter.h"

#include <gtest/gtest.h>

using npctest::Fixture;
using npctest::Vector3;

namespace {

// Tick interval in game seconds, far longer than any test here runs, so a test that wants a brain
// tick calls Tick() itself.
constexpr float kNoTicks = 1000.0f;

// An armed NPC at the origin facing +Z whose gun records the game time of every bullet.
struct Range {
    Fixture f;
    engine::Object* npc = nullptr;
    engine::Object* player = nullptr;
    NPC_Shooter* shooter = nullptr;
    // Held by shared_ptr because the bullet callback keeps its own copy: f is declared first and
    // so destroyed last, and a callback run during that teardown still writes to a live vector.
    std::shared_ptr<std::vector<double>> shots = std::make_shared<std::vector<double>>();

    // The ground is built first, then the gunman, then the player, by default 8 m straight ahead
    // on +Z. Two frames have already run when the constructor returns, so tests measure times from
    // Now() and not from zero.
    explicit Range(Vector3 playerAt = {0, 0, 8}) {
        f.Ground();
        npc = &f.Npc({.name = "Gunman", .armed = true, .tickInterval = kNoTicks});
        player = &f.Player(playerAt);
        shooter = npc->GetComponent<NPC_Shooter>();
        // NPCShooter sits on the gun and holds the bullet prefab; NPC_Shooter, without which
        // nothing engages, sits on the NPC. The two names differ only by the underscore.
        auto* spawner = npc->transform().Find("gun")->object().GetComponent<NPCShooter>();
        auto times = shots;
        // The prefab's build callback runs for a bullet and appends the current game time, so the
        // size of shots is the number of bullets and its entries are their times.
        spawner->bulletPrefab = {"TestBullet", [times](engine::Object&) { times->push_back(engine::Time::timeAsDouble()); }};
        f.w.StepFrames(2);
    }
    engine::Animator& anim() { return *npc->GetComponent<engine::Animator>(); }
};

TEST(NpcShooter, FirstShotAfterTheAimDelayThenEveryInterval) {
    Range r;
    const double t = r.f.Now();
    r.shooter->OnSeePlayer(r.player->transform());
    EXPECT_TRUE(r.npc->GetComponent<NPCGunController>()->isEquipped) << "drawn on detection";
    EXPECT_TRUE(r.anim().GetBool("isAiming"));
    EXPECT_TRUE(r.anim().GetBool("IsStrafing"));
    EXPECT_EQ(r.anim().GetLayerWeight(r.anim().GetLayerIndex("playeraiming")), 1.0f);
    r.f.w.StepSeconds(0.25f);
    r.shooter->OnSeePlayer(r.player->transform());  // a further sighting neither restarts nor re-aims
    r.f.w.StepSeconds(1.35f);
    ASSERT_EQ(r.shots->size(), 3u);
    // A wait can end only on a frame, so each time may be off by one frame of 1/64 s; the extra
    // 1e-6 absorbs rounding.
    const double frame = 1.0 / 64.0;
    EXPECT_NEAR((*r.shots)[0] - t, 0.5, frame + 1e-6);
    EXPECT_NEAR((*r.shots)[1] - (*r.shots)[0], 0.5, frame + 1e-6);
    EXPECT_NEAR((*r.shots)[2] - (*r.shots)[1], 0.5, frame + 1e-6);
}

TEST(NpcShooter, BlockedLineHoldsFireAndKeepsTheAim) {
    Range r;
    // The wall spans x -2 to 2, y 0 to 3 and z 3.85 to 4.15, so it cuts the straight line from the
    // gunman at z = 0 to the player at z = 8.
    auto& wall = r.f.Box("Wall", {0, 1.5f, 4}, {4, 3, 0.3f});
    // The sighting comes before the next frame is stepped, so the new collider has to be brought
    // to its place for queries first.
    r.f.Sync();
    r.shooter->OnSeePlayer(r.player->transform());
    // Two seconds is four times the 0.5 s aim delay, so an empty list means the shot was held and
    // not merely still to come.
    r.f.w.StepSeconds(2.0f);
    EXPECT_TRUE(r.shots->empty());
    EXPECT_TRUE(r.shooter->engaging()) << "the routine waits for a clear line";
    EXPECT_TRUE(r.anim().GetBool("isAiming"));
    wall.SetActive(false);
    // The 0.1 s is shorter than both the aim delay and the shot interval: one shot shows that the
    // routine fires without aiming anew, and a second cannot be due yet.
    r.f.w.StepSeconds(0.1f);
    EXPECT_EQ(r.shots->size(), 1u) << "fires once the line clears";
}

TEST(NpcShooter, LosingThePlayerAimsAgainOnTheNextSighting) {
    Range r;
    r.shooter->OnSeePlayer(r.player->transform());
    // 0.6 s takes in the shot at 0.5 s but not the one at 1.0 s, so exactly one bullet is
    // expected; the other tests use the same window.
    r.f.w.StepSeconds(0.6f);
    ASSERT_EQ(r.shots->size(), 1u);
    r.shooter->LosePlayer();
    EXPECT_FALSE(r.shooter->engaging());
    EXPECT_FALSE(r.anim().GetBool("isAiming"));
    EXPECT_FALSE(r.anim().GetBool("IsStrafing"));
    EXPECT_TRUE(r.npc->GetComponent<NPCGunController>()->isEquipped) << "the gun stays drawn";
    // The clock is read again because the new sighting must wait the full 0.5 s aim delay,
    // whatever was left of the earlier interval.
    const double t = r.f.Now();
    r.shooter->OnSeePlayer(r.player->transform());
    r.f.w.StepSeconds(0.6f);
    ASSERT_EQ(r.shots->size(), 2u);
    EXPECT_NEAR((*r.shots)[1] - t, 0.5, 1.0 / 64.0 + 1e-6);
}

// Deactivation ends the routine but leaves its handle set: a later sighting must engage again.
TEST(NpcShooter, EngagesAgainAfterADeactivation) {
    Range r;
    r.shooter->OnSeePlayer(r.player->transform());
    r.f.w.StepSeconds(0.6f);
    ASSERT_EQ(r.shots->size(), 1u);
    r.npc->SetActive(false);
    r.f.w.StepSeconds(1.0f);
    r.npc->SetActive(true);
    // The gun is drawn explicitly, so the rest of the test does not depend on the state in which
    // the reactivation leaves it.
    r.npc->GetComponent<NPCGunController>()->EquipGun();
    r.shooter->OnSeePlayer(r.player->transform());
    EXPECT_TRUE(r.shooter->engaging());
    r.f.w.StepSeconds(0.6f);
    // One bullet from before the deactivation and one 0.5 s after the new sighting; the inactive
    // second adds none.
    EXPECT_EQ(r.shots->size(), 2u);
}

TEST(NpcShooter, ShootingForbiddenEndsTheRoutine) {
    Range r;
    r.shooter->OnSeePlayer(r.player->transform());
    r.f.w.StepSeconds(0.6f);
    // Cleared while the routine runs: it has to notice the flag by itself, drop the aim and skip
    // the shot due at 1.0 s, which lies inside the next 0.6 s.
    r.shooter->canShoot = false;
    r.f.w.StepSeconds(0.6f);
    EXPECT_FALSE(r.shooter->engaging());
    EXPECT_FALSE(r.anim().GetBool("isAiming"));
    EXPECT_EQ(r.shots->size(), 1u);
    r.shooter->OnSeePlayer(r.player->transform());  // warns, starts a routine that ends at once
    // The log text is matched literally, spelling included, so a change to the message must be
    // made here too.
    EXPECT_TRUE(r.f.w.log().Contains("ncp cant shoot player."));
    EXPECT_FALSE(r.shooter->engaging());
}

TEST(NpcShooter, BrainDrivesTheFightAndDeathEndsIt) {
    Range r({0, 0, 6});
    NPC_AI& brain = *r.npc->GetComponent<NPC_AI>();
    brain.player = r.player->transform();
    // Ticked by hand because of kNoTicks; the engagement has to start inside this call, before
    // another frame runs.
    brain.Tick();
    EXPECT_TRUE(r.shooter->engaging());
    r.f.w.StepSeconds(1.1f);
    EXPECT_EQ(r.shots->size(), 2u);
    brain.TakeDamage(1000.0f);
    EXPECT_FALSE(r.shooter->engaging());
    // Without the death, this second would bring two more shots, due 1.5 and 2.0 s after the
    // sighting.
    r.f.w.StepSeconds(1.0f);
    EXPECT_EQ(r.shots->size(), 2u);
}

// Which transform of the gun is aimed: direct children by name order first, then the whole
// hierarchy (the gun itself and inactive ones included) in hierarchy order.
TEST(NpcShooter, MuzzleSearchOrder) {
    // A parent must be listed before its children, because the build loop looks it up by path:
    // "Body" comes before "Body/Muzzle".
    struct Node {
        const char* path;  // under the gun, '/' for depth
        bool active = true;
    };
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        const char* expected;  // name of the aimed transform ("gun": the gun itself)
        const char* gunName = "gun";
    };
    // In the third case Tip is created first and firePoint still wins, so sibling order does not
    // decide among direct children. In the fifth both matches are grandchildren, and Tip wins
    // because A comes before B.
    const Case cases[] = {
        {"a grandchild Tip is the only match", {{"Grip"}, {"Grip/Tip"}}, "Tip"},
        {"a direct Barrel beats a grandchild Muzzle", {{"Body"}, {"Body/Muzzle"}, {"Barrel"}}, "Barrel"},
        {"among direct children the name order wins", {{"Tip"}, {"firePoint"}}, "firePoint"},
        {"an inactive direct child counts", {{"MuzzlePoint", false}}, "MuzzlePoint"},
        {"hierarchy order in the second pass", {{"A"}, {"A/Tip"}, {"B"}, {"B/Muzzle"}}, "Tip"},
        {"the gun object itself matches in the second pass", {{"Stock"}}, "FirePoint", "FirePoint"},
        {"no match aims the gun itself", {{"Stock"}, {"Stock/Sight"}}, "gun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Ground();
        NPCGunController* holder = nullptr;
        NPC_Shooter* shooter = nullptr;
        engine::Object* gun = nullptr;
        f.Build([&](engine::Scene& s) {
            auto& npc = s.CreateObject("Gunman");
            gun = &engine::CreateObject(c.gunName, &npc.transform());
            gun->transform().SetLocalPosition({0, 1.3f, 0});
            for (const Node& n : c.nodes) {
                std::string path = n.path;
                engine::Transform* parent = &gun->transform();
                const auto slash = path.rfind('/');
                // For "Body/Muzzle" the parent is found as "Body" and the new object is named
                // "Muzzle"; a path without a slash hangs directly under the gun.
                if (slash != std::string::npos) parent = gun->transform().Find(path.substr(0, slash));
                auto& o = engine::CreateObject(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
                o.SetActive(n.active);
            }
            holder = &npc.AddComponent<NPCGunController>();
            // Set inside the same Build, so the gun is already known when the creation steps of
            // both components run.
            holder->gunObject = *gun;
            shooter = &npc.AddComponent<NPC_Shooter>();
        });
        // The gun must be drawn before aiming, since a holstered one is left unturned.
        holder->EquipGun();
        engine::Transform* muzzle = shooter->FindMuzzle();
        // A null result stands for the gun itself. The case with the gun named "FirePoint"
        // therefore needs a real match, as null would read "gun" here.
        const std::string found = muzzle ? muzzle->name() : "gun";
        EXPECT_EQ(found, c.expected);

        engine::Transform& aimed = muzzle ? *muzzle : gun->transform();
        engine::Object& target = f.w.Create("Target");
        // Aiming adds 0.6 m to the target's height, which cancels the -0.6 here: the direction
        // becomes (10, 0, 0), so forward must be exactly +X.
        target.transform().SetPosition(aimed.position() + Vector3(10, -0.6f, 0));
        shooter->AlignActiveGunMuzzleToTarget(target.transform());
        EXPECT_TRUE(engine::math::Approximately(aimed.forward(), Vector3(1, 0, 0), 1e-4f))
            << "points at the target + 0.6 m";
    }
}

TEST(NpcShooter, HolsteredGunIsNotAimed) {
    Range r;
    auto& gun = r.npc->transform().Find("gun")->object();
    const engine::Quaternion before = gun.transform().Find("Muzzle")->rotation();
    // No sighting has drawn the gun, so this call must neither turn the muzzle nor activate the
    // gun.
    r.shooter->AlignActiveGunMuzzleToTarget(r.player->transform());
    EXPECT_FALSE(gun.activeSelf());
    EXPECT_TRUE(engine::math::Angle(before, gun.transform().Find("Muzzle")->rotation()) < 1e-3f);
}

TEST(NpcShooter, ReturnWalkHomeAndItsCancel) {
    Range r;
    engine::Object& npc = *r.npc;
    const Vector3 home = r.shooter->initialPosition();
    r.shooter->ReturnToInitialPosition();
    EXPECT_FALSE(r.shooter->returning()) << "at home it finishes at once";
    npc.GetComponent<engine::NavMeshAgent>()->Warp(home + Vector3(6, 0, 0));
    r.shooter->ReturnToInitialPosition();
    EXPECT_TRUE(r.shooter->returning());
    r.shooter->ReturnToInitialPosition();  // a second call while one runs does nothing
    // The walk covers 6 m and is given 10 s of game time; the assertion stops the test if it never
    // ends, since the distance check would then mean nothing.
    ASSERT_TRUE(r.f.StepUntil([&] { return !r.shooter->returning(); }, 10.0f));
    EXPECT_LT(engine::math::Distance(npc.transform().position(), home), 0.5f);

    npc.GetComponent<engine::NavMeshAgent>()->Warp(home + Vector3(6, 0, 0));
    r.shooter->ReturnToInitialPosition();
    // Only 0.3 s pass, so the 6 m walk is still under way when the sighting comes. The cancel must
    // also clear the agent's path, or it would keep walking while the NPC shoots.
    r.f.w.StepSeconds(0.3f);
    r.shooter->OnSeePlayer(r.player->transform());  // a sighting cancels the walk
    EXPECT_FALSE(r.shooter->returning());
    EXPECT_TRUE(r.shooter->engaging());
    EXPECT_FALSE(npc.GetComponent<engine::NavMeshAgent>()->hasPath());
}

}  // namespace
