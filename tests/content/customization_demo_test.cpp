// The customization content in the demo city: pickups on open sidewalk in blocks 5, 6 and 8, the
// live models and the preview templates on the very outfit materials the panel changes, and
// templates that never announce themselves as the live player.
#include "content/city.h"
#include "content/customization_demo.h"
#include "content/gameplay_rig.h"
#include "content/gameplay_scene.h"
#include "content/jobs_home_pet.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "gameplay/pet_follower.h"
#include "player/animation_manager.h"
#include "player/character_customization.h"
#include "player/player_customization.h"
#include "player/punch_controller.h"
#include "player/random_consumables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

engine::MaterialPtr OutfitMaterial(const engine::Object& model) {
    engine::Transform* outfit = model.transform().Find("Outfit");
    auto* r = outfit ? outfit->object().GetComponent<engine::Renderer>() : nullptr;
    return r ? r->sharedMaterial() : nullptr;
}

// The block whose 60 m square holds the point (0 for the roads).
int BlockOf(const content::CityOptions& city, const engine::Vector3& p) {
    for (int id = 1; id <= 9; ++id) {
        const engine::Vector3 c = content::BlockCenter(city, id);
        if (std::abs(p.x - c.x) <= city.blockSize * 0.5f && std::abs(p.z - c.z) <= city.blockSize * 0.5f) return id;
    }
    return 0;
}

struct DemoCity {
    engine::testing::World w;
    content::CityOptions options;
    content::GameplayRig rig;
    content::CustomizationDemo demo;
    explicit DemoCity(bool pet = false) {
        w.Build([&](engine::Scene& s) {
            const content::City city = content::BuildCity(s, options);
            rig = content::BuildGameplayRig(s, {.spawn = city.playerSpawn, .ground = false});
            demo = content::AddCustomizationDemo(s, rig, options);
            if (pet) content::AddJobsHomePet(s, rig, options);
        });
        w.StepFrames(3);
    }
};

}  // namespace

// In the whole scene 2: nothing solid stands where the player walks into a pickup (no building,
// seat, car or other prop), one pickup in block 5 near the spawn, two in block 6, one in block 8.
TEST(CustomizationDemo, PickupsStandOnOpenSidewalkInBlocks568) {
    engine::testing::World w;
    w.Build([](engine::Scene& s) { content::BuildGameplayScene(s); });
    w.StepFrames(2);
    const content::CityOptions options;
    std::map<int, int> perBlock;
    std::vector<RandomConsumables*> pickups = engine::FindObjectsOfType<RandomConsumables>(true);
    ASSERT_EQ(pickups.size(), 4u);
    for (RandomConsumables* p : pickups) {
        const engine::Vector3 at = p->transform().position();
        ++perBlock[BlockOf(options, at)];
        EXPECT_TRUE(p->object().activeSelf()) << p->name();
        for (engine::Collider* c :
             engine::Physics::OverlapSphere(at + engine::Vector3(0.0f, 1.1f, 0.0f), 0.9f, engine::Physics::AllLayers,
                                            engine::QueryTriggerInteraction::Ignore))
            ADD_FAILURE() << p->name() << " overlaps " << c->object().path();
    }
    EXPECT_EQ(perBlock, (std::map<int, int>{{5, 1}, {6, 2}, {8, 1}}));
    ASSERT_TRUE(GameManager::instance && GameManager::instance->player);
    engine::Object* backpack = engine::Find("Pickup_Backpack");
    ASSERT_TRUE(backpack);
    EXPECT_LT(engine::math::Distance(GameManager::instance->player->position(), backpack->transform().position()), 5.0f)
        << "the block 5 pickup stands near the spawn";
}

// The live models, the preview templates and the panel share the two outfit materials; a
// template carries the accessories, the emote triggers "0" to "5" and no PunchController.
TEST(CustomizationDemo, ModelsAndTemplatesShareTheOutfitMaterials) {
    DemoCity d;
    PlayerCustomization& pc = *d.demo.customization;
    ASSERT_TRUE(pc.boyMaterial && pc.girlMaterial);
    EXPECT_EQ(OutfitMaterial(*d.rig.male), pc.boyMaterial);
    EXPECT_EQ(OutfitMaterial(*d.rig.female), pc.girlMaterial);
    EXPECT_TRUE(d.rig.male->GetComponent<CharacterCustomization>());
    EXPECT_TRUE(d.rig.female->GetComponent<CharacterCustomization>());
    struct Case {
        const engine::Prefab* prefab;
        engine::MaterialPtr material;
    };
    for (const Case& c : {Case{&pc.boyPrefab, pc.boyMaterial}, Case{&pc.girlPrefab, pc.girlMaterial}}) {
        engine::Object& preview = engine::Instantiate(*c.prefab);
        EXPECT_EQ(OutfitMaterial(preview), c.material) << c.prefab->name;
        EXPECT_FALSE(preview.GetComponent<PunchController>()) << c.prefab->name;
        auto* cc = preview.GetComponent<CharacterCustomization>();
        ASSERT_TRUE(cc);
        EXPECT_EQ(cc->glasses.size(), 4u);
        EXPECT_EQ(cc->caps.size(), 4u);
        EXPECT_EQ(cc->bags.size(), 4u);
        auto* anim = preview.GetComponent<engine::Animator>();
        ASSERT_TRUE(anim);
        for (int i = 0; i < content::kEmotes; ++i)
            EXPECT_TRUE(anim->HasParameter(std::to_string(i), engine::AnimatorControllerParameterType::Trigger)) << i;
    }
    EXPECT_EQ(d.demo.emotes->boyPrefab.name, pc.boyPrefab.name);
}

// The pet pickup of block 8 calls the scene's pet companion: touched by the player, the pet shows
// behind it.
TEST(CustomizationDemo, PetPickupCallsTheScenePet) {
    DemoCity d(true);
    RandomConsumables* pickup = nullptr;
    for (const auto& p : d.demo.pickups)
        if (p && p->name() == "Pickup_Pet") pickup = p.get();
    ASSERT_TRUE(pickup);
    ASSERT_TRUE(PetFollower::instance && PetFollower::instance->petParent);
    EXPECT_FALSE(PetFollower::instance->petParent->activeSelf());
    d.rig.gm->player->SetPosition(pickup->transform().position());
    d.w.StepFrames(3);
    EXPECT_FALSE(pickup->object().activeSelf());
    EXPECT_TRUE(PetFollower::instance->petParent->activeSelf());
}
