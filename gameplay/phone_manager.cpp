/*
 * Passes a button press on to the ads manager, if there is one.
 */
#include "gameplay/phone_manager.h"

#include "AdsScipts/ads_manager.h"

void PhoneManager::Methods(engine::MethodTable& m) { m.add("ShowComingSoon", &PhoneManager::ShowComingSoon); }

void PhoneManager::ShowComingSoon() {
    if (AdsManager::instance) AdsManager::instance->ShowComingSoonPanel();
}
