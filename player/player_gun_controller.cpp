/*
 * Switches between guns and limits how fast the shown one fires. EquipGun hides the whole list
 * before it shows an entry, and NextGun goes through it, so both share its range check. A shot
 * sets a time stamp that Update and FireCurrentGun compare with game time to lift the cooldown.
 */
#include "player/player_gun_controller.h"

#include "engine/core/time.h"
#include "player/player_shooter.h"

void PlayerGunController::Methods(engine::MethodTable& m) {
    m.add("EquipGun", &PlayerGunController::EquipGun);
    m.add("UnequipGun", &PlayerGunController::UnequipGun);
    m.add("NextGun", &PlayerGunController::NextGun);
    m.add("FireCurrentGun", &PlayerGunController::FireCurrentGun);
}

void PlayerGunController::Start() {
    HideAll();
    isquiped = false;
}

void PlayerGunController::Update() {
    if (!canFire) RefreshCooldown();
}

void PlayerGunController::HideAll() {
    for (auto& gun : guns)
        if (gun) gun->SetActive(false);
}

void PlayerGunController::EquipGun(int index) {
    if (index < 0 || index >= static_cast<int>(guns.size())) return;
    HideAll();
    auto& gun = guns[static_cast<size_t>(index)];
    if (!gun) return;
    gun->SetActive(true);
    currentGunIndex = index;
    isquiped = true;
}

void PlayerGunController::UnequipGun() {
    HideAll();
    isquiped = false;
    currentGunIndex = -1;
}

void PlayerGunController::NextGun() {
    if (guns.empty()) return;
    // Wide arithmetic: the field is public, so the sum must not overflow whatever it holds.
    const long long count = static_cast<long long>(guns.size());
    // From -1 the sum is 0, the first gun; with 3 guns, index 2 gives 3 % 3 = 0.
    EquipGun(static_cast<int>((static_cast<long long>(currentGunIndex) + 1) % count));
}

void PlayerGunController::RefreshCooldown() {
    if (engine::Time::timeAsDouble() >= readyAt_) canFire = true;
}

void PlayerGunController::FireCurrentGun() {
    // Checked here as well because Update may not have run since the cooldown ended, for instance
    // right after the holder is reactivated.
    RefreshCooldown();
    if (!isquiped || !canFire) return;
    if (currentGunIndex < 0 || currentGunIndex >= static_cast<int>(guns.size())) return;
    engine::Ref<engine::Object> gun = guns[static_cast<size_t>(currentGunIndex)];
    if (!gun) return;
    engine::Ref<PlayerShooter> shooter = gun->GetComponent<PlayerShooter>();
    if (!shooter) return;
    shooter->Fire();
    canFire = false;
    // A shot at 10.0 s with a fireRate of 0.2 blocks further ones until 10.2 s.
    readyAt_ = engine::Time::timeAsDouble() + static_cast<double>(fireRate);
}
