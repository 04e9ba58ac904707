// The app services in the scenes: the freeze watchdog on a root of its own that survives scene
// loads (built by scene 0, once per process), and a "Wi-Fi settings" button on its own canvas in
// the gameplay scene.
#pragma once

#include "engine/core/scene.h"

class MainThreadDispatcher;
class OpenWifiSettings;

namespace content {

// Adds the root "MainThreadDispatcher", kept across scene loads, unless a watchdog lives already
// (a later visit of scene 0): no copy is ever made, so none is ever destroyed, which would stop
// the monitoring for the whole process. Returns the live watchdog.
MainThreadDispatcher* AddWatchdogRoot(engine::Scene& scene);

// Adds a canvas "WifiCanvas" whose button "OpenWiFiSettings" opens the Wi-Fi settings screen.
OpenWifiSettings* AddWifiSettingsDemo(engine::Scene& scene);

}  // namespace content
