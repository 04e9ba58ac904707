// FocusHolder: a full-screen ad (of either network) or a click-through takes the app's focus
// while it is up and gives it back when the last one is gone (Engine::SetApplicationFocus, which
// the engine delivers at the start of the next frame). Process-wide count, reset with static state.
#pragma once

namespace sdkcommon {

// When a full-screen ad closes: the app regains focus a frame before the SDK's hidden (closed)
// callback, or the callback comes first and the focus follows at the next frame.
enum class CloseOrder { FocusThenHidden, HiddenThenFocus };

class FocusHolder {
public:
    // Takes the focus; the first taker makes the app lose it.
    static void Take();
    // Gives one hold back; returns true when this was the last one and the app regains focus.
    // A release without a hold does nothing.
    static bool Release();
    static int holds();
};

}  // namespace sdkcommon
