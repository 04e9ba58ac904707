/*
 * Finds or creates the process-wide watchdog, and builds the Wi-Fi canvas with its button.
 */
#include "content/watchdog_demo.h"

#include "AdsScipts/services/main_thread_dispatcher.h"
#include "AdsScipts/services/open_wifi_settings.h"
#include "content/ui_helpers.h"
#include "engine/core/object.h"

namespace content {

MainThreadDispatcher* AddWatchdogRoot(engine::Scene& scene) {
    // The search comes before CreateObject, so a repeated call leaves the scene untouched.
    if (auto* live = engine::FindObjectOfType<MainThreadDispatcher>(true)) return live;
    engine::Object& root = scene.CreateObject("MainThreadDispatcher");
    auto& dispatcher = root.AddComponent<MainThreadDispatcher>();
    engine::DontDestroyOnLoad(root);
    return &dispatcher;
}

OpenWifiSettings* AddWifiSettingsDemo(engine::Scene& scene) {
    engine::Object& canvas = MakeCanvas(scene, "WifiCanvas");
    auto& wifi = canvas.AddComponent<OpenWifiSettings>();
    // The target sits on the button's own parent canvas, so the two share one lifetime.
    MakeButton(canvas.transform(), &wifi, "OpenWiFiSettings");
    return &wifi;
}

}  // namespace content
