/*
 * Places, shows and hides the pet object, switching its leash line along with it.
 */
#include "gameplay/pet_follower.h"

#include "engine/render/line_renderer.h"

void PetFollower::Awake() { instance = this; }

void PetFollower::SetLeashOn(bool on) {
    if (stringLine) stringLine->SetEnabled(on);
}

void PetFollower::ActivatePet() {
    if (!selectedPlayer || !petParent) return;
    const engine::Transform& p = *selectedPlayer;
    // Only x and z are offset, so the pet keeps the player's height: a player at z 10 facing +z
    // gets it at z 8.5.
    engine::Vector3 back = p.forward() * 1.5f;
    engine::Vector3 pos = p.position();
    petParent->transform().SetPosition({pos.x - back.x, pos.y, pos.z - back.z});
    petParent->SetActive(true);
    SetLeashOn(true);
}

void PetFollower::DeactivatePet() {
    if (petParent) petParent->SetActive(false);
    SetLeashOn(false);
}
