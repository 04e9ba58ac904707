// NPCGunController: an armed NPC's gun. Hidden from creation, shown while its NPC fights;
// passes shots on to the NPCShooter of its gun object while equipped.
#pragma once

#include "engine/core/behaviour.h"

class NPCShooter;

class NPCGunController : public engine::Behaviour {
public:
    engine::Ref<engine::Object> gunObject;
    engine::Ref<NPCShooter> shooter;
    bool isEquipped = false;

    void EquipGun();
    void UnequipGun();
    void FireAt(const engine::Vector3& targetPoint);
    void FireForward();

protected:
    void Awake() override;
};
