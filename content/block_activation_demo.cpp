/*
 * Groups the scene's buildings, NPCs and cars by city block for AITrafficPedManager.
 * AddBlockActivation first makes one manager entry per city block, then looks up each resident by
 * name and appends it to the entry with its block id, and last puts a BlockTrigger on the player
 * models.
 */
#include "content/block_activation_demo.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "npc/ai_traffic_ped_manager.h"
#include "npc/block_trigger.h"

namespace content {

namespace {

// Searches depth first and tests an object before its children, so among equal names the first in
// that order wins.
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

void AddTrigger(const engine::Ref<engine::Object>& model) {
    // The check keeps a repeated call from giving a model a second trigger.
    if (model && !model->GetComponent<BlockTrigger>()) model->AddComponent<BlockTrigger>();
}

}  // namespace

// The names must equal those AddDemoNpcs gives its objects, such as "ArmedNPC_B6_" followed by
// "1"; a renamed NPC would drop out of its block.
std::vector<BlockResident> DemoBlockResidents() {
    return {
        {"ParkedCar_1", 2},    {"ParkedCar_2", 2},    {"DriverNPC_1", 2},    {"DriverNPC_2", 2},
        {"ArmedNPC_B6_1", 6},  {"ArmedNPC_B6_2", 6},  {"ParkPed_1", 7},      {"ParkPed_2", 7},
        {"ParkPed_3", 7},      {"ParkPed_4", 7},      {"ArmedNPC_B8_1", 8},  {"ArmedNPC_B8_2", 8},
    };
}

AITrafficPedManager& AddBlockActivation(engine::Scene& scene, const City& city, const GameplayRig& rig,
                                        const std::vector<BlockResident>& residents) {
    auto& manager = scene.CreateObject("AITrafficPedManager").AddComponent<AITrafficPedManager>();
    for (const CityBlock& block : city.blocks) {
        AITrafficPedManager::Block entry;
        entry.blockID = block.id;
        if (block.buildings) entry.objectsInBlock.emplace_back(block.buildings);
        manager.blocks.push_back(std::move(entry));
    }
    for (const BlockResident& r : residents) {
        engine::Object* found = FindInScene(scene, r.name);
        if (!found) {
            engine::LogWarning("AddBlockActivation: no object {} for block {}", r.name, r.block);
            continue;
        }
        for (AITrafficPedManager::Block& entry : manager.blocks)
            if (entry.blockID == r.block) entry.objectsInBlock.emplace_back(*found);
    }
    AddTrigger(rig.male);
    AddTrigger(rig.female);
    return manager;
}

}  // namespace content
