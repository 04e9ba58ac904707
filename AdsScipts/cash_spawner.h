// CashSpawner: the timed ad break. Counts `showInterval` seconds of running game time down (held
// while the time scale is 0), shows the "Ad in N" popup for the last six seconds, then opens the
// ad-break panel and counts nothing until something else closes it; a full interval follows.
// Owns the countdown routine. The panel's buttons call LikeAds (an interstitial) and
// RestartTimer. Missing scene objects are reported once each and skipped.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/static_state.h"
#include "engine/ui/text.h"

class CashSpawner : public engine::Behaviour {
public:
    static constexpr float kDefaultInterval = 80.0f;
    static constexpr float kPopupSeconds = 6.0f;

    // ---- fields, in their declared order ----
    static inline engine::Ref<CashSpawner> instance;  // the first live one
    engine::Ref<engine::Object> panel;                // scene: the ad-break panel
    engine::Ref<engine::Object> poptextbox;           // scene: the countdown popup
    engine::Ref<engine::Text> popuptext;              // scene
    engine::Ref<engine::Object> textPanel;            // scene: shown with the popup
    engine::Ref<engine::Text> countdownText;          // scene: the whole seconds left
    float showInterval = kDefaultInterval;            // scene: seconds of one countdown
    float currentTime = 0.0f;                         // seconds left
    engine::RoutineHandle countdownRoutine;

    // Panel buttons.
    void LikeAds();
    void RestartTimer();

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void Start() override;

private:
    void StartCountdown();
    engine::Routine Countdown();
    // The interval to count: a value that is not a positive finite number is refused once (with
    // a warning) and replaced by the default, so the break never runs back to back.
    float Interval();
    enum Field : unsigned { kPanel, kPoptextbox, kPopuptext, kTextPanel, kCountdownText };
    // The scene object, or nullptr with one warning per missing field.
    engine::Object* Need(const engine::Ref<engine::Object>& ref, Field field);
    engine::Text* Need(const engine::Ref<engine::Text>& ref, Field field);
    void ReportMissing(Field field);

    unsigned missingReported_ = 0;  // one bit per field already reported
    double shownSeconds_ = -1.0;    // the whole seconds the labels read now

    static inline engine::StaticReset staticReset_{[] { instance = {}; }};
};
