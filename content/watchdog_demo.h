// The app services of the gameplay scene: the freeze watchdog and a "Wi-Fi settings" button on
// its own canvas.
#pragma once

#include "engine/core/scene.h"

class MainThreadDispatcher;
class OpenWifiSettings;

namespace content {

struct WatchdogDemo {
    MainThreadDispatcher* dispatcher = nullptr;
    OpenWifiSettings* wifi = nullptr;
};

// Adds a root "MainThreadDispatcher" and a canvas "WifiCanvas" whose button "OpenWiFiSettings"
// opens the Wi-Fi settings screen.
WatchdogDemo AddWatchdogDemo(engine::Scene& scene);

}  // namespace content
