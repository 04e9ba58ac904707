// OpenWifiSettings: opens the Android Wi-Fi settings screen through the Android bridge. Owns
// nothing. Named call "OpenWiFiSettings" (bound to an on-screen button).
#pragma once

#include "engine/core/behaviour.h"

class OpenWifiSettings : public engine::Behaviour {
public:
    static void Methods(engine::MethodTable& m);
    void OpenWiFiSettings();
};
