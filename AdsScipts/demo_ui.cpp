/*
 * Each GUI pass lays out the buttons and keeps the clicks of the working ones in local flags. The
 * flags are acted on only after every layout group is closed, so no ad call runs in the middle of
 * the layout.
 */
#include "AdsScipts/demo_ui.h"

#include "AdsScipts/ads_manager.h"

#include "engine/app/screen.h"
#include "engine/core/log.h"

#include <algorithm>

engine::Rect DemoUi::PanelArea(int screenWidth, int screenHeight) {
    // Takes the margin off both sides: a screen 1000 wide leaves 600, and one of 400 or less is
    // held at 0.
    const float width = std::max(0.0f, static_cast<float>(screenWidth) - 2.0f * kMargin);
    return engine::Rect{kMargin, kMargin, width, static_cast<float>(screenHeight)};
}

// Reports a click only in the pass that sees it; nothing is remembered for the next one.
bool DemoUi::Button(const char* label) {
    const bool clicked = engine::GUILayout::Button(label, &buttonStyle_, kButtonWidth, kButtonHeight);
    engine::GUILayout::Space(kSpacing);
    return clicked;
}

void DemoUi::OnGUI() {
    using engine::GUILayout;
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    GUILayout::BeginArea(PanelArea(width, height));
    // The returned position must be stored back, or the view would not stay scrolled between
    // passes.
    scrollPosition = GUILayout::BeginScrollView(scrollPosition, static_cast<float>(width), static_cast<float>(height));
    GUILayout::BeginHorizontal();

    GUILayout::BeginVertical();
    const bool banner = Button("Show Banner");
    const bool medium = Button("Show MediumBanner");
    Button("Show Interstitial");
    GUILayout::EndVertical();

    GUILayout::BeginVertical();
    const bool rewarded = Button("Show Rewarded");
    Button("Show OpenApp");
    Button("ShowAdmob Interstitial");
    GUILayout::EndVertical();

    GUILayout::EndHorizontal();
    GUILayout::EndScrollView();
    GUILayout::EndArea();

    AdsManager* ads = AdsManager::instance.get();
    // Without a live manager the buttons are still drawn, but their clicks are dropped.
    if (!ads) return;
    if (banner) ads->ShowSmallBanner();
    if (medium) ads->ShowMediumBanner();
    // The reward holds nothing of the panel: it may run after the panel (or its scene) is gone.
    if (rewarded) ads->ShowRewardedVideo([] { engine::Log::Error("Get Reward 11111111111111111111 "); });
}
