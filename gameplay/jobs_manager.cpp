/*
 * Starts one of three jobs from a panel and tracks the police fight through NPC deaths.
 * StartPoliceJob locks its button and resets the count; the death handler counts up to the total,
 * switches to the other area and unlocks the button again. Scene references and singletons are
 * checked before use, so a missing one drops only its own part of a job.
 */
#include "gameplay/jobs_manager.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "frontend/sfx_manager.h"
#include "gameplay/dynamic_arrow_path.h"
#include "gameplay/pet_follower.h"
#include "gameplay/scene_refs.h"
#include "npc/npc_ai.h"

#include <limits>

namespace {

void Click() {
    if (SFX_Manager* sfx = SFX_Manager::Instance.get()) sfx->PlayClickSound();
}

void LeadArrowTo(engine::Transform* destination) {
    if (DynamicArrowPath* arrow = DynamicArrowPath::Instance.get())
        arrow->UpdateTarget(destination, true);
    else
        engine::LogWarning("JobsManager: no guide arrow to lead the way");
}

}  // namespace

void JobsManager::Methods(engine::MethodTable& m) {
    m.add("OpenJobs", &JobsManager::OpenJobs);
    m.add("CloseJobs", &JobsManager::CloseJobs);
    m.add("DoJob", &JobsManager::DoJob);
    m.add("PlayMoreGameToUnlock", &JobsManager::PlayMoreGameToUnlock);
}

void JobsManager::Start() {
    NPC_AI::OnNpcDie.add(this, &JobsManager::NPC_AI_OnNpcDie);
    subscribed_ = true;
}

void JobsManager::OnDestroy() {
    // Start may never have run on an object destroyed early, so only a made subscription is
    // removed.
    if (subscribed_) NPC_AI::OnNpcDie.remove(this, &JobsManager::NPC_AI_OnNpcDie);
    subscribed_ = false;
}

void JobsManager::OpenJobs() {
    Click();
    gameplay::SetActiveIf(jobsPanel, true);
}

void JobsManager::CloseJobs() {
    Click();
    gameplay::SetActiveIf(jobsPanel, false);
}

void JobsManager::DoJob(int index) {
    // Returns before the index is stored, so lastJob keeps its value and the panel stays open.
    if (index >= kJobCount) {
        if (SFX_Manager* sfx = SFX_Manager::Instance.get()) sfx->PlaySingleSound(sfx->errorSound, 1.0f);
        return;
    }
    currentJobIndex = index;
    switch (index) {
        case 0:
            StartPoliceJob();
            break;
        case 1:
            engine::LogInfo("Do Taxi job");
            LeadArrowTo(carArea.get());
            break;
        case 2:
            engine::LogInfo("Do Pet job");
            if (PetFollower* pet = PetFollower::instance.get()) pet->ActivatePet();
            break;
        default:
            break;  // below 0: no job
    }
    gameplay::SetActiveIf(jobsPanel, false);
}

void JobsManager::StartPoliceJob() {
    SetPoliceButtonInteractable(false);
    currentKilledPoliceman = 0;
    // The size checks below cover lists shorter than two entries; an empty entry counts as missing
    // too.
    const auto area = static_cast<size_t>(currentPoliceArea);
    engine::Transform* fight = area < policeFightArea.size() ? policeFightArea[area].get() : nullptr;
    // A missing fight area loses only the arrow; the officers are still spawned.
    if (fight)
        LeadArrowTo(fight);
    else
        engine::LogWarning("JobsManager: police fight area {} is missing, no arrow", currentPoliceArea);
    engine::Transform* spawn =
        area < policePackSpawnPoint.size() ? policePackSpawnPoint[area].get() : nullptr;
    if (!spawn) {
        engine::LogWarning("JobsManager: police spawn point {} is missing, no officers", currentPoliceArea);
        return;
    }
    if (!policerOfficerPack) {
        engine::LogWarning("JobsManager: no policerOfficerPack template, no officers");
        return;
    }
    // Only the spawn point's position is used; the pack appears unrotated whatever way the point
    // faces.
    engine::Instantiate(policerOfficerPack, spawn->position(), engine::math::Identity());
}

void JobsManager::NPC_AI_OnNpcDie(engine::Transform&, bool) {
    // Stops at the largest int, since going past it would be undefined behaviour.
    if (currentKilledPoliceman < std::numeric_limits<int>::max()) ++currentKilledPoliceman;
    // Both arguments are ignored, so deaths of NPCs other than the officers count too. With a
    // total of 5, deaths 1 to 4 leave here and the fifth goes on.
    if (currentKilledPoliceman < totalPolicemanInArea) return;
    currentPoliceArea = currentPoliceArea == 0 ? 1 : 0;
    SetPoliceButtonInteractable(true);
}

void JobsManager::SetPoliceButtonInteractable(bool value) {
    // An empty list and an empty first entry are treated alike: a warning and no change.
    engine::Button* button = jobsBtn.empty() ? nullptr : jobsBtn[0].get();
    if (!button) {
        engine::LogWarning("JobsManager: no police job button (jobsBtn[0])");
        return;
    }
    button->SetInteractable(value);
}

void JobsManager::PlayMoreGameToUnlock() {
    gameplay::SetActiveIf(playMorePanel, true);
    StartCoroutine(HidePlayMoreLater());
}

engine::Routine JobsManager::HidePlayMoreLater() {
    co_await engine::WaitSeconds{kPlayMoreSeconds};
    gameplay::SetActiveIf(playMorePanel, false);
}
