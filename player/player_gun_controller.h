// PlayerGunController: the gun holder on each player model. Owns the list of the model's gun
// objects (index 0 is the rifle), shows one of them at a time and fires the shown gun's
// PlayerShooter with a cooldown of `fireRate` seconds of game time (a time stamp, so a holder
// deactivated while cooling fires again once the time has passed). No events, no routines;
// named calls: "NextGun", "UnequipGun", "FireCurrentGun", "EquipGun" (int).
#pragma once

#include "engine/core/behaviour.h"

#include <vector>

class PlayerGunController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> guns;  // index 0: the rifle
    float fireRate = 0.2f;                          // s between shots
    bool isquiped = false;                          // a gun is out
    int currentGunIndex = -1;                       // -1: none
    bool canFire = true;                            // false while cooling

    bool IsEquipped() const { return currentGunIndex != -1; }

    // Shows guns[index] alone; an index outside the list, or an empty entry, changes nothing
    // (an empty entry still hides the others).
    void EquipGun(int index);
    void UnequipGun();
    // The next gun after the current one, wrapping; from none it takes gun 0.
    void NextGun();
    // One shot of the shown gun's PlayerShooter, then the cooldown (also when the shooter declined).
    void FireCurrentGun();

    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;
    void Update() override;

private:
    void HideAll();
    void RefreshCooldown();
    double readyAt_ = 0.0;  // scaled game time at which the cooldown ends
};
