// JobsManager: the jobs panel: a police fight (the guide arrow leads to one of two fight areas, a
// group of officers is spawned there, the job's button stays disabled until enough NPCs have
// died), the taxi job (the arrow leads to the car area) and the pet walk. Listens to
// NPC_AI::OnNpcDie (first frame until destroyed) and counts every death. Routine: the 3 s "play
// more" notice. Bound buttons: OpenJobs, CloseJobs, DoJob (int), PlayMoreGameToUnlock.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

#include <vector>

namespace engine {
class Button;
}

class JobsManager final : public engine::Behaviour {
public:
    engine::Ref<engine::Object> jobsPanel;
    std::vector<engine::Ref<engine::Transform>> policeFightArea;  // by currentPoliceArea (2 entries)
    engine::Ref<engine::Transform> carArea;
    engine::Prefab policerOfficerPack;
    std::vector<engine::Ref<engine::Transform>> policePackSpawnPoint;  // indexed like policeFightArea
    int totalPolicemanInArea = 0;                      // NPC deaths that complete a police fight
    int currentKilledPoliceman = 0;                    // deaths since the last police job began
    std::vector<engine::Ref<engine::Button>> jobsBtn;  // 0: the police job
    engine::Ref<engine::Object> playMorePanel;

    static constexpr int kJobCount = 3;
    static constexpr float kPlayMoreSeconds = 3.0f;

    void OpenJobs();
    void CloseJobs();
    // 0 police, 1 taxi, 2 pet; 3 or more plays the error sound and changes nothing; below 0
    // starts nothing but still closes the panel.
    void DoJob(int index);
    void PlayMoreGameToUnlock();

    // Read access for tests and debug views.
    int policeArea() const { return currentPoliceArea; }
    int lastJob() const { return currentJobIndex; }

    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartPoliceJob();
    void NPC_AI_OnNpcDie(engine::Transform& npc, bool isPolice);
    void SetPoliceButtonInteractable(bool value);
    engine::Routine HidePlayMoreLater();

    int currentPoliceArea = 0;  // which fight area comes next: 0 or 1
    int currentJobIndex = -1;   // the job last chosen; -1 none yet
    bool subscribed_ = false;
};
