// The UI animation widgets of the gameplay scene on their own canvas: a pause keeper panel, a
// reward badge punched by its button, a loading ring and an XP bar that fill, a credits view
// that scrolls up, a spinning coin and a hint that pops in after a few seconds.
#pragma once

#include "engine/core/scene.h"

class PauseChecker;
class ScrollFromBottomToTop;
class SimpleAnimationPlayer;
class SmoothImageFill;
class ToDoAfterEnable;
class UIFillAmountTween;
class UIPanelTween;

namespace content {

struct UiWidgetsDemo {
    engine::Object* pausePanel = nullptr;  // hidden; showing it freezes the game
    PauseChecker* pauseKeeper = nullptr;
    UIPanelTween* badgePunch = nullptr;  // plays on the badge's own button
    SmoothImageFill* loadingRing = nullptr;
    UIFillAmountTween* xpBar = nullptr;
    ScrollFromBottomToTop* credits = nullptr;
    SimpleAnimationPlayer* coin = nullptr;
    ToDoAfterEnable* hintTimer = nullptr;  // plays hintPop 2 s after the scene starts
    UIPanelTween* hintPop = nullptr;
};

// Adds a canvas "WidgetsCanvas" holding the widgets above.
UiWidgetsDemo AddUiWidgetsDemo(engine::Scene& scene);

}  // namespace content
