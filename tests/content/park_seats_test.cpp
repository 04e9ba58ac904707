// Scene 2 as built: the seats and rides in the park (block 7), the seat triggers on both player
// models, the HUD that sitting hides, the jobs' places in blocks 1, 3 and 9, the house in block 4
// and the pet with its leash hands.
#include "content/city.h"
#include "content/gameplay_scene.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "gameplay/bench_sit_interaction.h"
#include "gameplay/chair_sit_interaction.h"
#include "gameplay/enable_bench_dummy.h"
#include "gameplay/enable_chair_dummy.h"
#include "gameplay/game_manager.h"
#include "gameplay/home_manager.h"
#include "gameplay/jhulla.h"
#include "gameplay/jhulla_interaction.h"
#include "gameplay/jhulla_peeng.h"
#include "gameplay/jhulla_peeng_interaction.h"
#include "gameplay/jobs_manager.h"
#include "gameplay/pet_follower.h"
#include "gameplay/seesaw.h"
#include "gameplay/seesaw_interaction.h"
#include "gameplay/swing_camera_follow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

// The block of the default 3 x 3 city a ground point lies in (0 on a road or outside).
int BlockAt(const Vector3& p) {
    // Default options, so the answer fits only a city built with the defaults.
    const content::CityOptions city;
    for (int id = 1; id <= 9; ++id) {
        const Vector3 c = content::BlockCenter(city, id);
        // Height is ignored and the edges count as inside: with a blockSize of 40, a point 20 from
        // the centre in x or z still belongs to the block.
        if (std::fabs(p.x - c.x) <= city.blockSize * 0.5f && std::fabs(p.z - c.z) <= city.blockSize * 0.5f)
            return id;
    }
    return 0;
}

// Builds the whole gameplay scene anew for each test and runs two frames, so the checks see it
// after its first-frame callbacks.
struct Scene2 {
    engine::testing::World w;
    GameManager* gm = nullptr;
    Scene2() {
        w.Build([](engine::Scene& s) { content::BuildGameplayScene(s); });
        w.StepFrames(2);
        // Read after the build, as this scene has no manager before it.
        gm = GameManager::instance.get();
    }
    template <class T>
    std::vector<T*> All() {
        // An object that holds several components of the type adds each of them, so the counts
        // below are of components and not of objects.
        std::vector<T*> out;
        engine::ForEachObject([&](engine::Object& o) {
            for (T* c : o.GetComponents<T>()) out.push_back(c);
        });
        return out;
    }
};

}  // namespace

// Benches, chairs and the three kinds of ride are gathered as SeatBase pointers, so the checks on
// block, dummies and trigger are written once. The rides get an extra check of their cameras
// first.
TEST(ParkSeatsScene, SeatsAndRidesStandInTheParkWithTheirDummiesAndCameras) {
    Scene2 s;
    std::vector<SeatBase*> seats;
    for (auto* b : s.All<enableBenchDummy>()) seats.push_back(b);
    for (auto* c : s.All<enableChairDummy>()) seats.push_back(c);
    // Counted before the rides join the list: 4 benches and chairs here, 7 seats in the last loop.
    ASSERT_EQ(seats.size(), 4u);
    // swingcamera is read while the concrete ride type is still known, and kept beside the base
    // pointer for the loop.
    auto rides = std::vector<std::pair<SeatBase*, engine::Ref<engine::Object>>>{};
    for (auto* j : s.All<Jhulla>()) rides.emplace_back(j, j->swingcamera);
    for (auto* j : s.All<JhullaPeeng>()) rides.emplace_back(j, j->swingcamera);
    for (auto* j : s.All<Seesaw>()) rides.emplace_back(j, j->swingcamera);
    ASSERT_EQ(rides.size(), 3u);
    for (auto& [ride, cam] : rides) {
        seats.push_back(ride);
        // Has to stop the test when the camera is missing, because the next lines go through it.
        ASSERT_TRUE(cam) << ride->object().name;
        EXPECT_FALSE(cam->activeSelf());
        auto* follow = cam->GetComponent<SwingCameraFollow>();
        ASSERT_NE(follow, nullptr);
        EXPECT_TRUE(follow->target);
    }
    for (SeatBase* seat : seats) {
        SCOPED_TRACE(seat->object().name);
        EXPECT_EQ(BlockAt(seat->transform().position()), 7);
        ASSERT_TRUE(seat->maleBenchDummy && seat->femaleBenchDummy);
        EXPECT_FALSE(seat->maleBenchDummy->activeSelf());
        EXPECT_FALSE(seat->femaleBenchDummy->activeSelf());
        // A trigger reports the player without blocking, so one can walk into the seat's area.
        EXPECT_TRUE(seat->GetComponentInChildren<engine::Collider>(true)->isTrigger());
    }
    ASSERT_TRUE(s.All<JhullaPeeng>()[0]->pivot);
}

TEST(ParkSeatsScene, BothModelsCarryTheSeatTriggersAndTheHudIsListed) {
    Scene2 s;
    GameManager& gm = *s.gm;
    // The two models are separate objects, so an interaction missing on one would leave only that
    // player unable to use the seat.
    for (const auto& model : {gm.malePlayer, gm.femalePlayer}) {
        SCOPED_TRACE(model->name);
        EXPECT_TRUE(model->GetComponent<BenchSitInteraction>());
        EXPECT_TRUE(model->GetComponent<ChairSitInteraction>());
        EXPECT_TRUE(model->GetComponent<JhullaPeengInteraction>());
        EXPECT_TRUE(model->GetComponent<JhullaInteraction>());
        EXPECT_TRUE(model->GetComponent<SeesawInteraction>());
    }
    // Guards the indexing below. The first eight entries have to be filled; later ones may be
    // empty, which is why the loop tests entry first.
    ASSERT_GE(gm.objectsToToggle.size(), 8u);
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) EXPECT_TRUE(gm.objectsToToggle[i]) << i;
    for (const auto& entry : gm.objectsToToggle) {
        // Sitting hides what is in this list, so the button and the cursor must stay out of it or
        // they would vanish with the rest.
        EXPECT_FALSE(entry && entry == gm.ebutton);
        EXPECT_FALSE(entry && entry == gm.cursor);
    }
    // At least one click handler has to come with the scene, or the button would do nothing once
    // shown.
    EXPECT_GE(gm.ebutton->GetComponent<engine::Button>()->onClick.persistentCount(), 1);
    EXPECT_FALSE(gm.ebutton->activeSelf());
}

TEST(ParkSeatsScene, JobsHouseAndPetArePlacedByTheCityPlan) {
    Scene2 s;
    // at() throws when the scene has no such manager, which fails the test, where an index of 0
    // into an empty vector would be undefined.
    JobsManager& jobs = *s.All<JobsManager>().at(0);
    ASSERT_EQ(jobs.policeFightArea.size(), 2u);
    ASSERT_EQ(jobs.policePackSpawnPoint.size(), 2u);
    // The two police lists run in parallel: index 0 is block 3 in both and index 1 is block 9, so
    // a fight area and its spawn point share an index.
    EXPECT_EQ(BlockAt(jobs.policeFightArea[0]->position()), 3);
    EXPECT_EQ(BlockAt(jobs.policePackSpawnPoint[0]->position()), 3);
    EXPECT_EQ(BlockAt(jobs.policeFightArea[1]->position()), 9);
    EXPECT_EQ(BlockAt(jobs.policePackSpawnPoint[1]->position()), 9);
    EXPECT_EQ(BlockAt(jobs.carArea->position()), 1);
    EXPECT_TRUE(jobs.policerOfficerPack);
    EXPECT_GT(jobs.totalPolicemanInArea, 0);
    ASSERT_EQ(jobs.jobsBtn.size(), 3u);
    EXPECT_FALSE(jobs.jobsPanel->activeSelf());
    EXPECT_FALSE(jobs.playMorePanel->activeSelf());

    HomeManager& home = *s.All<HomeManager>().at(0);
    EXPECT_EQ(BlockAt(home.hosueLocation->position()), 4);
    EXPECT_FALSE(home.cam->activeSelf());
    EXPECT_FALSE(home.homePanel->activeSelf());
    EXPECT_FALSE(home.homeCanvas->activeSelf());
    // The house has to hold the same canvas object as the game manager, not one of its own.
    EXPECT_TRUE(home.playerCanvas == s.gm->playercanvas);

    PetFollower& pet = *PetFollower::instance;
    // Each anchor hangs under its own model, so the leash end moves along with that model's hand.
    EXPECT_TRUE(pet.boyHandAnchor->IsChildOf(s.gm->malePlayer->transform()));
    EXPECT_TRUE(pet.girlHandAnchor->IsChildOf(s.gm->femalePlayer->transform()));
    EXPECT_FALSE(pet.petParent->activeSelf());
    EXPECT_TRUE(pet.petAnimator->HasParameter("isWalking"));
    EXPECT_TRUE(pet.stringLine);
}
