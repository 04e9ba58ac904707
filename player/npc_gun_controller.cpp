/*
 * Gates an NPC's shots on a flag that changes together with the gun object's active state. The
 * shooter is looked up once in Awake, and shots are dropped until EquipGun has run.
 */
#include "player/npc_gun_controller.h"

#include "player/npc_shooter.h"

void NPCGunController::Awake() {
    if (!gunObject) return;
    shooter = gunObject->GetComponent<NPCShooter>();
    gunObject->SetActive(false);
}

void NPCGunController::EquipGun() {
    if (!gunObject) return;
    gunObject->SetActive(true);
    isEquipped = true;
}

void NPCGunController::UnequipGun() {
    if (!gunObject) return;
    gunObject->SetActive(false);
    isEquipped = false;
}

void NPCGunController::FireAt(const engine::Vector3& targetPoint) {
    if (isEquipped && shooter) shooter->FireAt(targetPoint);
}

void NPCGunController::FireForward() {
    if (isEquipped && shooter) shooter->FireForward();
}
