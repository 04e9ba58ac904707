// The jobs, the house and the pet of the gameplay scene: the jobs panel with its JobsManager (the
// police fight areas and their spawn points in blocks 3 and 9, the taxi job's car area in block 1,
// the officer-pack template, the "play more" notice), the house panel with its HomeManager (the
// house and its camera in block 4), the pet with its agent, animator and leash, the leash hands
// on both player models, and the HUD buttons that open the two panels. DemoPoliceFight stands in
// for the player's fight in the demo: it strikes the officers of every spawned pack down.
//
// Objects (paths from the scene root):
//   JobsManager                         JobsManager
//   JobAreas/policeFightArea_0, _1      blocks 3 and 9; JobAreas/policePackSpawnPoint_0, _1
//   JobAreas/carArea                    block 1
//   PoliceOfficerPack(Clone)            each spawned pack: officers PoliceOfficer_1.._3 and their posts
//   Canvas/jobsPanel                    PoliceJob/DoJob (0), TaxiJob/DoJob (1), PetJob/DoJob (2),
//                                       MoreJobs/DoJob (3), PlayMoreGameToUnlock, CloseJobs
//   Canvas/playMorePanel                the 3 s notice
//   HomeManager                         HomeManager; HomeManager/cam (the house camera),
//                                       HomeManager/hosueLocation (the house's door, block 4)
//   House                               the house, block 4
//   Canvas/homePanel                    ViewHouse, GoThere, ClosePanel
//   homeCanvas                          the canvas shown while looking at the house: GoBack
//   Canvas/playercanvas/OpenJobs, OpenPanel
//   PetFollower                         PetFollower; petParent/pet (agent, animator), stringLine (leash)
//   MalePlayer/boyHandAnchor, FemalePlayer/girlHandAnchor
#pragma once

#include "content/city.h"
#include "content/gameplay_rig.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

#include <string>
#include <utility>
#include <vector>

class JobsManager;
class HomeManager;
class PetFollower;

namespace content {

constexpr const char* kOfficerPackName = "PoliceOfficerPack";
constexpr int kOfficersPerPack = 3;

// The police group spawned for each police job: three armed police officers on guard posts round
// the pack's origin.
engine::Prefab PoliceOfficerPackPrefab();

class DemoPoliceFight : public engine::Behaviour {
public:
    float strikeAfter = 3.0f;  // s a pack stands before its officers are struck
    float interval = 0.5f;     // s between strikes
    float strikeDamage = 40.0f;

    void Strike();
    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;

private:
    std::vector<std::pair<engine::Ref<engine::Object>, float>> packs_;  // spawned packs, first seen at
};

struct JobsHomePet {
    engine::Ref<JobsManager> jobs;
    engine::Ref<HomeManager> home;
    engine::Ref<PetFollower> pet;
    engine::Ref<DemoPoliceFight> fight;
};

JobsHomePet AddJobsHomePet(engine::Scene& scene, GameplayRig& rig, const CityOptions& city);

}  // namespace content
