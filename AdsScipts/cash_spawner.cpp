/*
 * Counts down to an ad break and opens a panel when the time runs out. Start and RestartTimer both
 * go through StartCountdown, which refills currentTime and runs a single Countdown coroutine. That
 * coroutine works once per frame, stands still while the time scale is zero, announces the break
 * in its last seconds and starts over when the panel closes. A missing scene reference is skipped
 * with one warning.
 */
#include "AdsScipts/cash_spawner.h"

#include "AdsScipts/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <fmt/format.h>

#include <cmath>

namespace {
// Indexed by Field, so the order must follow that enum.
const char* const kFieldNames[] = {"panel", "poptextbox", "popuptext", "textPanel", "countdownText"};
}  // namespace

void CashSpawner::Methods(engine::MethodTable& m) {
    m.add("LikeAds", &CashSpawner::LikeAds);
    m.add("RestartTimer", &CashSpawner::RestartTimer);
}

void CashSpawner::Awake() {
    if (!instance) instance = this;
}

void CashSpawner::Start() { StartCountdown(); }

void CashSpawner::LikeAds() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowMaxInterstitial();
}

void CashSpawner::RestartTimer() { StartCountdown(); }

void CashSpawner::StartCountdown() {
    // Two live routines would both subtract from currentTime, and the countdown would run too
    // fast.
    if (countdownRoutine) StopCoroutine(countdownRoutine);
    currentTime = Interval();
    countdownRoutine = StartCoroutine(Countdown());
}

float CashSpawner::Interval() {
    if (std::isfinite(showInterval) && showInterval > 0.0f) return showInterval;
    engine::LogWarning("CashSpawner: showInterval {} is not a positive number of seconds; {} s are used",
                       showInterval, kDefaultInterval);
    // The default is stored, so a bad value is reported once and not at each restart.
    showInterval = kDefaultInterval;
    return showInterval;
}

engine::Routine CashSpawner::Countdown() {
    for (;;) {
        // Written as a negation so that a NaN also ends the countdown.
        if (!(currentTime > 0.0f)) {
            // The break: the popup goes, the panel opens and nothing counts until it is closed.
            if (engine::Object* box = Need(poptextbox, kPoptextbox)) box->SetActive(false);
            if (engine::Object* p = Need(panel, kPanel)) {
                p->SetActive(true);
                while (panel && panel->activeSelf()) co_await engine::NextFrame{};
            }
            currentTime = Interval();
            continue;
        }
        if (engine::Time::timeScale() == 0.0f) {
            co_await engine::NextFrame{};
            continue;
        }
        // Rounding up means 2.1 shows as 3 and 0.2 as 1, so the label does not reach 0 before the
        // break.
        const double seconds = std::ceil(static_cast<double>(currentTime));
        const bool changed = seconds != shownSeconds_;
        shownSeconds_ = seconds;
        const std::string whole = changed ? fmt::format("{:.0f}", seconds) : std::string();
        if (engine::Text* label = Need(countdownText, kCountdownText); label && changed) label->SetText(whole);
        engine::Object* box = Need(poptextbox, kPoptextbox);
        if (seconds <= kPopupSeconds) {
            engine::Object* strip = Need(textPanel, kTextPanel);
            if (strip && !strip->activeSelf()) strip->SetActive(true);
            if (box && !box->activeSelf()) box->SetActive(true);
            if (engine::Text* popup = Need(popuptext, kPopuptext); popup && changed) popup->SetText("Ad in " + whole);
        } else if (box && box->activeSelf()) {
            box->SetActive(false);
        }
        currentTime -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

engine::Object* CashSpawner::Need(const engine::Ref<engine::Object>& ref, Field field) {
    if (engine::Object* o = ref.get()) return o;
    ReportMissing(field);
    return nullptr;
}

engine::Text* CashSpawner::Need(const engine::Ref<engine::Text>& ref, Field field) {
    if (engine::Text* t = ref.get()) return t;
    ReportMissing(field);
    return nullptr;
}

void CashSpawner::ReportMissing(Field field) {
    // One bit per field: field 2 uses bit value 4.
    const unsigned bit = 1u << field;
    if (missingReported_ & bit) return;
    missingReported_ |= bit;
    engine::LogWarning("CashSpawner: {} is not set; the ad break skips it", kFieldNames[field]);
}
