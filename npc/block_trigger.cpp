/*
 * Turns contacts with tagged block volumes into AddBlock and RemoveBlock calls that carry the
 * volume's id.
 */
#include "npc/block_trigger.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "gameplay/game_manager.h"
#include "npc/block_id.h"

void BlockTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("block")) return;
    engine::Log::Info("player enter wotj n;pcl");
    const BlockId* block = other.object().GetComponent<BlockId>();
    // A tagged volume without an id component is ignored, as is a contact while no manager lives.
    if (!block || !GameManager::instance) return;
    GameManager::instance->AddBlock(block->id);
}

void BlockTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("block")) return;
    const BlockId* block = other.object().GetComponent<BlockId>();
    if (!block || !GameManager::instance) return;
    GameManager::instance->RemoveBlock(block->id);
}
