// The jobs panel on the real engine: the content builder's JobsManager with its areas, buttons and
// officer-pack template, the guide arrow, the sound player and the pet; deaths are real NPC deaths
// (NPC_AI::TakeDamage), the notice's hide a real routine.
#include "gameplay/jobs_manager.h"
#include "content/gameplay_rig.h"
#include "content/guide_arrow_demo.h"
#include "content/jobs_home_pet.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "frontend/sfx_manager.h"
#include "gameplay/dynamic_arrow_path.h"
#include "gameplay/pet_follower.h"
#include "npc/npc_ai.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using engine::testing::World;

namespace {

// Drives the jobs panel through a fixture that builds the rig, guide arrow, sounds and jobs
// content in a new world and steps two frames. Tests start jobs or cause deaths, then read the
// outcome from the manager's counters, the arrow, the clones at the scene root and the play
// counts. Deaths raise a running count that decides the police area and when the police button
// unlocks; starting the police job sets the count back to zero and locks the button.
struct Jobs {
    World w;
    content::GameplayRig rig;
    content::JobsHomePet built;
    engine::Ref<DynamicArrowPath> arrow;
    engine::Ref<engine::Transform> startTarget;

    // The callback runs last inside the build, so it can override what was just set up, and its
    // changes are in place before the first frames are stepped.
    explicit Jobs(const std::function<void(Jobs&)>& tune = {}) {
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            auto& sfx = s.CreateObject("SFX_Manager").AddComponent<SFX_Manager>();
            sfx.clickSound = engine::AudioClip::Create("click", 0.2f);
            sfx.errorSound = engine::AudioClip::Create("error", 0.4f);
            content::GuideArrowDemo demo = content::AddGuideArrowDemo(s, nullptr);
            arrow = demo.arrow;
            // Kept so that a test can tell an arrow nobody redirected from one a job has moved.
            startTarget = demo.target->transform();
            built = content::AddJobsHomePet(s, rig, content::CityOptions{});
            built.fight->interval = 0.0f;  // the demo's strikes stay out of these tests
            if (tune) tune(*this);
        });
        w.StepFrames(2);
    }
    JobsManager& jobs() { return *built.jobs; }
    int Plays(const char* clip) { return engine::AudioService::Current()->PlayCount(clip); }
    // Finds packs by exact clone name among root objects, so a pack placed under a parent would
    // not be counted. Packs whose officers have been struck down still count as long as the object
    // remains.
    std::vector<engine::Object*> Packs() {
        std::vector<engine::Object*> out;
        for (engine::Object* o : w.scene().GetRootGameObjects())
            if (o->name == "PoliceOfficerPack(Clone)") out.push_back(o);
        return out;
    }
    // A real NPC death: a bare brain struck down.
    void Death() {
        engine::Object& npc = w.Create("Victim");
        auto& brain = npc.AddComponent<NPC_AI>();
        brain.canShoot = false;
        w.StepFrames(1);
        brain.TakeDamage(1000.0f);
    }
    // Reads the first button without a bounds check, so it must not be called after a test has
    // cleared the button list.
    bool PoliceButtonOn() { return jobs().jobsBtn[0]->interactable(); }
};

}  // namespace

TEST(JobsManager, DoJobTable) {
    struct Case {
        int index;
        bool panelOpen;
        int jobIndex;
        const char* target;  // the arrow's target after the job ("" the start target)
        int packs;
        bool pet;
        int errors;
        const char* log;
    };
    // The index -1 closes the panel silently, while 3 and 7 leave it open and play the error sound
    // once. These three rows all leave the last job at -1 and the arrow where it started.
    const Case cases[] = {
        {-1, false, -1, "", 0, false, 0, nullptr},
        {0, false, 0, "policeFightArea_0", 1, false, 0, nullptr},
        {1, false, 1, "carArea", 0, false, 0, "Do Taxi job"},
        {2, false, 2, "", 0, true, 0, "Do Pet job"},
        {3, true, -1, "", 0, false, 1, nullptr},
        {7, true, -1, "", 0, false, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Jobs j;
        JobsManager& jobs = j.jobs();
        // The panel has to be open first, or a row expecting it closed would pass without the job
        // having closed it.
        jobs.OpenJobs();
        ASSERT_TRUE(jobs.jobsPanel->activeSelf());
        jobs.DoJob(c.index);
        EXPECT_EQ(jobs.jobsPanel->activeSelf(), c.panelOpen);
        EXPECT_EQ(jobs.lastJob(), c.jobIndex);
        // An empty target stands for an arrow left alone: it must still hold the start target,
        // with auto-clear off.
        if (*c.target) {
            ASSERT_TRUE(j.arrow->target);
            EXPECT_EQ(j.arrow->target->name(), c.target);
            EXPECT_TRUE(j.arrow->autoClear());
        } else {
            EXPECT_TRUE(j.arrow->target == j.startTarget);
            EXPECT_FALSE(j.arrow->autoClear());
        }
        EXPECT_EQ(static_cast<int>(j.Packs().size()), c.packs);
        EXPECT_EQ(j.built.pet->petParent->activeSelf(), c.pet);
        EXPECT_EQ(j.Plays("error"), c.errors);
        // The police job, index 0, is the one row that locks the button.
        EXPECT_EQ(j.PoliceButtonOn(), c.index != 0);
        if (c.log) {
            EXPECT_TRUE(j.w.log().Contains(c.log));
        }
    }
}

TEST(JobsManager, PoliceJobSpawnsThePackAtTheAreasSpawnPointWithoutRotation) {
    Jobs j;
    // The spawn point is turned by 70 degrees so that a pack copying its rotation would fail the
    // angle check below.
    j.jobs().policePackSpawnPoint[0]->SetRotation(engine::math::Euler(0, 70, 0));
    j.jobs().DoJob(0);
    auto packs = j.Packs();
    ASSERT_EQ(packs.size(), 1u);
    engine::Transform& pack = packs[0]->transform();
    EXPECT_TRUE(engine::math::Approximately(pack.position(), j.jobs().policePackSpawnPoint[0]->position()));
    EXPECT_NEAR(engine::math::Angle(pack.rotation(), engine::math::Identity()), 0.0f, 1e-3f);
    const auto officers = packs[0]->GetComponentsInChildren<NPC_AI>();
    ASSERT_EQ(static_cast<int>(officers.size()), content::kOfficersPerPack);
    for (NPC_AI* o : officers) {
        EXPECT_TRUE(o->isPolice);
        // One waypoint per officer, compared with the pack's position, shows that the posts moved
        // with the clone instead of staying at the template.
        ASSERT_EQ(o->waypoints.size(), 1u);
        // Each guard post came along with the pack.
        EXPECT_LT(engine::math::Distance(o->waypoints[0]->position(), pack.position()), 2.0f);
        EXPECT_LT(engine::math::Distance(o->transform().position(), pack.position()), 2.0f);
    }
}

TEST(JobsManager, DeathsUnlockThePoliceJobAndSwitchTheArea) {
    Jobs j;
    JobsManager& jobs = j.jobs();
    // The steps below rely on this total: the third death is the one that reaches it.
    ASSERT_EQ(jobs.totalPolicemanInArea, 3);
    jobs.DoJob(0);
    ASSERT_FALSE(j.PoliceButtonOn());
    // The officers of the pack are struck down, then one NPC of any kind more.
    auto officers = j.Packs()[0]->GetComponentsInChildren<NPC_AI>();
    struct Step {
        int killed, area;
        bool unlocked;
    };
    // Below the total of 3 nothing changes, even at the odd count 1. From 3 on, parity picks the
    // area: 3 is odd and gives area 1, 4 is even and gives area 0. The button stays unlocked once
    // the total is reached.
    const Step steps[] = {{1, 0, false}, {2, 0, false}, {3, 1, true}, {4, 0, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.killed);
        // Counts 1 to 3 map to officers 0 to 2; the fourth death is an NPC outside the pack, which
        // must count as well.
        if (s.killed <= 3)
            officers[static_cast<size_t>(s.killed - 1)]->TakeDamage(1000.0f);
        else
            j.Death();
        EXPECT_EQ(jobs.currentKilledPoliceman, s.killed);
        EXPECT_EQ(jobs.policeArea(), s.area);
        EXPECT_EQ(j.PoliceButtonOn(), s.unlocked);
    }
    // The next police job goes to the area the parity left and counts afresh.
    jobs.DoJob(0);
    EXPECT_EQ(jobs.currentKilledPoliceman, 0);
    EXPECT_EQ(j.arrow->target->name(), "policeFightArea_0");
    EXPECT_FALSE(j.PoliceButtonOn());
    // The first pack is still at the scene root, so the second job brings the number to two.
    EXPECT_EQ(j.Packs().size(), 2u);
}

TEST(JobsManager, DeathsBeforeThePoliceJobCanSwitchTheAreaAndTheJobKeepsIt) {
    Jobs j;
    JobsManager& jobs = j.jobs();
    // Three deaths reach the total with no job started, which switches the area from 0 to 1.
    for (int i = 0; i < 3; ++i) j.Death();
    EXPECT_EQ(jobs.policeArea(), 1);
    jobs.DoJob(0);
    // Starting the job clears the count but leaves the area at 1, so the arrow and the pack both
    // use the second entries.
    EXPECT_EQ(jobs.currentKilledPoliceman, 0);
    EXPECT_EQ(jobs.policeArea(), 1);
    EXPECT_EQ(j.arrow->target->name(), "policeFightArea_1");
    ASSERT_EQ(j.Packs().size(), 1u);
    EXPECT_TRUE(engine::math::Approximately(j.Packs()[0]->transform().position(),
                                            jobs.policePackSpawnPoint[1]->position()));
}

TEST(JobsManager, MissingAreaSpawnPointOrButtonIsSkippedAndDeathsStillCount) {
    Jobs j([](Jobs& jj) {
        JobsManager& jobs = *jj.built.jobs;
        // Keeps area 0 alone, so index 1 is out of range here, and the emptied spawn point and
        // button lists fail for any index.
        jobs.policeFightArea.resize(1);
        jobs.policePackSpawnPoint.clear();
        jobs.jobsBtn.clear();
    });
    JobsManager& jobs = j.jobs();
    for (int i = 0; i < 3; ++i) j.Death();  // the area switches to 1, which is missing
    ASSERT_EQ(jobs.policeArea(), 1);
    jobs.DoJob(0);
    // All three messages must appear from one call, which shows that the job carries on past each
    // missing piece.
    EXPECT_TRUE(j.w.log().Contains("police fight area 1 is missing"));
    EXPECT_TRUE(j.w.log().Contains("police spawn point 1 is missing"));
    EXPECT_TRUE(j.w.log().Contains("no police job button"));
    EXPECT_TRUE(j.Packs().empty());
    EXPECT_TRUE(j.arrow->target == j.startTarget);
    EXPECT_FALSE(jobs.jobsPanel->activeSelf());
    j.Death();
    // Three deaths came before the job, so a count of 1 instead of 4 proves the job reset it
    // although no pack was spawned.
    EXPECT_EQ(jobs.currentKilledPoliceman, 1);
}

TEST(JobsManager, PanelButtonsClickAndTheNoticeHidesAfterThreeSeconds) {
    Jobs j;
    JobsManager& jobs = j.jobs();
    jobs.OpenJobs();
    EXPECT_TRUE(jobs.jobsPanel->activeSelf());
    jobs.CloseJobs();
    EXPECT_FALSE(jobs.jobsPanel->activeSelf());
    // Opening and closing add one click each.
    EXPECT_EQ(j.Plays("click"), 2);
    jobs.PlayMoreGameToUnlock();
    EXPECT_TRUE(jobs.playMorePanel->activeSelf());
    // The two steps bracket the three seconds: still shown at 2.9, hidden by 3.1.
    j.w.StepSeconds(2.9f);
    EXPECT_TRUE(jobs.playMorePanel->activeSelf());
    j.w.StepSeconds(0.2f);
    EXPECT_FALSE(jobs.playMorePanel->activeSelf());
}

TEST(DemoPoliceFight, StrikesTheSpawnedOfficersDownAfterAWhile) {
    // Replaces the zero interval set by the fixture, which keeps the strikes off in the other
    // tests.
    Jobs j([](Jobs& jj) { jj.built.fight->interval = 0.5f; });
    JobsManager& jobs = j.jobs();
    j.w.StepSeconds(2.0f);
    EXPECT_EQ(jobs.currentKilledPoliceman, 0);  // no pack, no strike
    jobs.DoJob(0);
    j.w.StepSeconds(2.5f);
    EXPECT_EQ(jobs.currentKilledPoliceman, 0);  // the pack stands first
    // By now 8.5 seconds have passed since the job started, enough for all three officers to fall
    // and the third death to unlock the button.
    j.w.StepSeconds(6.0f);
    EXPECT_EQ(jobs.currentKilledPoliceman, 3);
    EXPECT_TRUE(jobs.jobsBtn[0]->interactable());
}
