/*
 * Creates the dispatcher on its own root and the Wi-Fi canvas beside it; OpenWifiSettings goes on
 * the canvas before the button is made, because the button is bound to it.
 */
#include "content/watchdog_demo.h"

#include "AdsScipts/services/main_thread_dispatcher.h"
#include "AdsScipts/services/open_wifi_settings.h"
#include "content/ui_helpers.h"
#include "engine/core/object.h"

namespace content {

WatchdogDemo AddWatchdogDemo(engine::Scene& scene) {
    WatchdogDemo demo;
    demo.dispatcher = &scene.CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
    engine::Object& canvas = MakeCanvas(scene, "WifiCanvas");
    demo.wifi = &canvas.AddComponent<OpenWifiSettings>();
    MakeButton(canvas.transform(), demo.wifi, "OpenWiFiSettings");
    return demo;
}

}  // namespace content
