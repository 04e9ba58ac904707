/*
 * Puts a set of UI animation widgets on one canvas and returns pointers to them, so that other
 * code can start or check them. Each widget is an object with the component that drives it, and
 * the helpers write their pointers into the shared UiWidgetsDemo. The pause panel starts hidden,
 * and the hint starts active but scaled to nothing.
 */
#include "content/ui_widgets_demo.h"

#include "content/ui_helpers.h"
#include "frontend/pause_checker.h"
#include "frontend/scroll_from_bottom_to_top.h"
#include "frontend/simple_animation_player.h"
#include "frontend/smooth_image_fill.h"
#include "frontend/to_do_after_enable.h"
#include "frontend/ui_fill_amount_tween.h"
#include "frontend/ui_panel_tween.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"

namespace content {

namespace {

// The Filled type draws just the share of the image set by its fill amount, which is what the ring
// and the bar animate.
engine::Image& FilledImage(engine::Transform& parent, const std::string& name) {
    engine::Image& image = MakeImage(parent, name);
    image.type = engine::ImageType::Filled;
    return image;
}

void AddPausePanel(engine::Transform& canvas, UiWidgetsDemo& demo) {
    // No tween on this panel: tweens run on game time, which the keeper stops.
    engine::Image& panel = MakeImage(canvas, "PauseKeeperPanel", 0.85f);
    MakeText(panel.transform(), "PausedLabel", "Paused");
    demo.pausePanel = &panel.object();
    demo.pauseKeeper = &panel.object().AddComponent<PauseChecker>();
    // Hidden last, once the label and the keeper are in place. Left visible, it would hold the
    // game frozen from the start.
    panel.object().SetActive(false);
}

void AddBadge(engine::Transform& canvas, UiWidgetsDemo& demo) {
    // No method is bound here: playOnButtonClick makes the tween react to the Button on its own
    // object, so the two must stay together.
    engine::Button& badge = MakeButton(canvas, nullptr, "", {}, "RewardBadge");
    UIPanelTween& punch = badge.object().AddComponent<UIPanelTween>();
    punch.animation = UIPanelTween::PunchScale;
    punch.endValue = {0, 0, 0};
    punch.playOnButtonClick = true;
    demo.badgePunch = &punch;
}

void AddHint(engine::Transform& canvas, UiWidgetsDemo& demo) {
    engine::Image& hint = MakeImage(canvas, "HintBubble");
    MakeText(hint.transform(), "HintLabel", "Tap the badge!");
    // Zero scale hides the bubble while its object stays active. Switching the object off instead
    // would also stop the timer that sits on it.
    hint.transform().SetLocalScale({0, 0, 0});
    UIPanelTween& pop = hint.object().AddComponent<UIPanelTween>();
    pop.animation = UIPanelTween::Scale;
    pop.ease = engine::Ease::OutBack;
    demo.hintPop = &pop;
    ToDoAfterEnable& timer = hint.object().AddComponent<ToDoAfterEnable>();
    timer.time = 2.0f;
    // The chain runs from the timer, after its 2 s, to the tween's "Play", which scales the bubble
    // up. The method is bound by name, so a rename in UIPanelTween has to be made here too.
    timer.ActionToDo.AddPersistentListener(pop, "Play");
    demo.hintTimer = &timer;
}

}  // namespace

// The pointers returned are plain ones into the scene's objects, so drop them when the scene is
// unloaded.
UiWidgetsDemo AddUiWidgetsDemo(engine::Scene& scene) {
    UiWidgetsDemo demo;
    engine::Transform& canvas = MakeCanvas(scene, "WidgetsCanvas").transform();
    AddPausePanel(canvas, demo);
    AddBadge(canvas, demo);
    demo.loadingRing = &FilledImage(canvas, "LoadingRing").object().AddComponent<SmoothImageFill>();
    demo.xpBar = &FilledImage(canvas, "XpBar").object().AddComponent<UIFillAmountTween>();
    demo.xpBar->delay = 0.5f;

    engine::Object& credits = engine::CreateObject("CreditsView", &canvas);
    credits.AddComponent<engine::RectTransform>();
    // Leaves only vertical scrolling, the direction the credits move in.
    credits.AddComponent<engine::ScrollRect>().horizontal = false;
    demo.credits = &credits.AddComponent<ScrollFromBottomToTop>();
    demo.credits->duration = 4.0f;

    engine::Object& coin = engine::CreateObject("SpinningCoin", &canvas);
    coin.AddComponent<engine::RectTransform>();
    // The coin gets its Animator before the player component that is handed the clip.
    coin.AddComponent<engine::Animator>();
    demo.coin = &coin.AddComponent<SimpleAnimationPlayer>();
    demo.coin->clip = engine::AnimationClip::Create("coin_spin", 1.0f, true);

    AddHint(canvas, demo);
    return demo;
}

}  // namespace content
