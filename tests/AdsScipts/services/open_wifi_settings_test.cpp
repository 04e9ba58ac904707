/*
 * Taps the Wi-Fi settings button of a demo scene and checks that it starts the matching Android
 * intent or logs why it could not. Each case scripts the Android bridge, taps, runs a frame and
 * then reads the bridge's record and the World's log.
 */
#include "AdsScipts/services/open_wifi_settings.h"
#include "content/watchdog_demo.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"
#include "packages/android/android_bridge.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

TEST(OpenWifiSettings, ButtonStartsTheWifiSettingsIntentOrLogsTheFailure) {
    struct Case {
        const char* name;
        void (*script)();
        int started;
        const char* log;
    };
    const Case cases[] = {
        {"opens", [] {}, 1, "android: the Wi-Fi settings screen opens"},
        {"no activity", [] { android::Bridge::SetHasActivity(false); }, 0,
         "Failed to open WiFi settings: no current activity"},
        {"refused", [] { android::Bridge::FailNext("startActivity", "Permission Denial"); }, 0,
         "Failed to open WiFi settings: Permission Denial"},
        {"intent fails", [] { android::Bridge::FailNext("Intent", "no such class"); }, 0,
         "Failed to open WiFi settings: no such class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.Build([](engine::Scene& s) { content::AddWifiSettingsDemo(s); });
        w.StepFrames(1);
        // Scripted after the scene is up and before the tap, so that the failure meets the
        // button's own calls.
        c.script();
        engine::UI::Tap("OpenWiFiSettings");
        w.StepFrames(1);
        EXPECT_EQ(android::Bridge::intentsStarted(), c.started);
        EXPECT_EQ(w.log().Count(c.log), 1);
        // Holds for the failing cases too: an error halfway must still release the Java objects
        // taken so far.
        EXPECT_EQ(android::Bridge::liveObjects(), 0);
        if (c.started) {
            const auto calls = android::Bridge::calls();
            bool wifi = false;
            // The count of intents does not tell which screen was asked for, so the action string
            // is looked up as well.
            for (const auto& call : calls)
                if (call.method == "startActivity" && call.detail.find("android.settings.WIFI_SETTINGS") != std::string::npos)
                    wifi = true;
            EXPECT_TRUE(wifi);
        }
    }
}

}  // namespace
