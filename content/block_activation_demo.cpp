/*
 * Fills an AITrafficPedManager with one entry per city block, listing the objects that belong to
 * it, and adds the trigger object that goes with it. Entries start with the block's buildings;
 * residents are then looked up in the scene by name and appended to the entry with their block
 * number. The residents must therefore already be in the scene when AddBlockActivation runs.
 */
#include "content/block_activation_demo.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "npc/ai_traffic_ped_manager.h"
#include "npc/block_trigger.h"
#include "npc/block_trigger_follower.h"

namespace content {

namespace {

// Depth-first search that tests the object before its children and stops at the first match, so of
// several objects with one name only the first is found. Active state is not checked.
engine::Object* FindIn(engine::Object& o, const std::string& name) {
    if (o.name == name) return &o;
    for (const auto& child : o.children())
        if (engine::Object* found = FindIn(*child, name)) return found;
    return nullptr;
}

engine::Object* FindInScene(engine::Scene& scene, const std::string& name) {
    for (const auto& root : scene.roots())
        if (engine::Object* found = FindIn(*root, name)) return found;
    return nullptr;
}

}  // namespace

std::vector<BlockResident> DemoBlockResidents() {
    return {
        {"ArmedNPC_B6_1", 6}, {"ArmedNPC_B6_2", 6}, {"ParkPed_1", 7},      {"ParkPed_2", 7},
        {"ParkPed_3", 7},     {"ParkPed_4", 7},     {"Football", 7},       {"ArmedNPC_B8_1", 8},
        {"ArmedNPC_B8_2", 8},
    };
}

engine::Object& BuildBlockTriggerCarrier(engine::Scene& scene, const engine::Vector3& at) {
    engine::Object& carrier = scene.CreateObject("BlockTriggerCarrier");
    carrier.layer = kBlockTriggerLayer;
    carrier.transform().SetPosition(at);
    auto& body = carrier.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body is neither pushed by contacts nor pulled down.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& sphere = carrier.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.25f);
    // With radius 0.25 and its centre 1 above the origin, the sphere spans heights 0.75 to 1.25
    // over the carrier's position.
    sphere.SetCenter({0.0f, 1.0f, 0.0f});
    sphere.SetIsTrigger(true);
    carrier.AddComponent<BlockTrigger>();
    carrier.AddComponent<BlockTriggerFollower>();
    return carrier;
}

AITrafficPedManager& AddBlockActivation(engine::Scene& scene, const City& city, const GameplayRig&,
                                        const std::vector<BlockResident>& residents) {
    auto& manager = scene.CreateObject("AITrafficPedManager").AddComponent<AITrafficPedManager>();
    for (const CityBlock& block : city.blocks) {
        AITrafficPedManager::Block entry;
        entry.blockID = block.id;
        // A block without buildings still gets an entry, so residents can be added to it below.
        if (block.buildings) entry.objectsInBlock.emplace_back(block.buildings);
        manager.blocks.push_back(std::move(entry));
    }
    // Runs after the entries exist, since it matches on blockID: ParkPed_1 with block 7 joins
    // entry 7, behind its buildings. A name not found is logged and skipped, and the rest still go
    // in.
    for (const BlockResident& r : residents) {
        engine::Object* found = FindInScene(scene, r.name);
        if (!found) {
            engine::LogWarning("AddBlockActivation: no object {} for block {}", r.name, r.block);
            continue;
        }
        for (AITrafficPedManager::Block& entry : manager.blocks)
            if (entry.blockID == r.block) entry.objectsInBlock.emplace_back(*found);
    }
    SetBlockLayerCollisions();
    BuildBlockTriggerCarrier(scene, city.playerSpawn);
    return manager;
}

}  // namespace content
