/*
 * Registers a named call that asks the current Android activity to open the Wi-Fi settings screen;
 * a missing activity or a standard exception ends in an error log line, so the caller gets no
 * failure back.
 */
#include "AdsScipts/services/open_wifi_settings.h"

#include "engine/core/log.h"
#include "engine/core/method_table.h"
#include "packages/android/android_bridge.h"

#include <exception>
#include <memory>

void OpenWifiSettings::Methods(engine::MethodTable& m) { m.add("OpenWiFiSettings", &OpenWifiSettings::OpenWiFiSettings); }

void OpenWifiSettings::OpenWiFiSettings() {
    try {
        std::shared_ptr<android::Activity> activity = android::Player::currentActivity();
        if (!activity) {
            engine::LogError("Failed to open WiFi settings: no current activity");
            return;
        }
        const android::Intent intent(android::Intent::ACTION_WIFI_SETTINGS);
        activity->startActivity(intent);
    } catch (const std::exception& e) {
        engine::LogError("Failed to open WiFi settings: {}", e.what());
    }
}
