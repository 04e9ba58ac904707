#include "frontend/daily_reward_system.h"

#include "frontend/cash_handler.h"
#include "frontend/coin_math.h"

#include "engine/app/clock.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/date_time_format.h"

void DailyRewardSystem::OnEnable() {
    // The first enabling comes before Start, which loads the data and starts the refresh itself.
    if (started()) StartRefresh();
}

void DailyRewardSystem::Start() {
    // The day index and claim time must be loaded before the first redraw, which decides from them
    // which button opens.
    LoadData();
    UpdateUI();
    StartRefresh();
}

void DailyRewardSystem::OnDisable() {
    StopCoroutine(refresh_);
    refresh_ = {};
}

void DailyRewardSystem::StartRefresh() {
    // Guards against a second routine running beside the first, and against starting one on an
    // inactive object.
    if (refresh_.running() || !object().activeInHierarchy()) return;
    refresh_ = StartCoroutine(CheckTimeRoutine());
}

engine::Routine DailyRewardSystem::CheckTimeRoutine() {
    while (true) {
        // Redraws before waiting, so a re-enabled screen is current at once; later passes open the
        // button when the claim time arrives.
        UpdateUI();
        co_await engine::WaitSeconds{1.0f};
    }
}

void DailyRewardSystem::LoadData() {
    currentDayIndex = engine::PlayerPrefs::GetInt(DAY_KEY, 0);
    // A tampered or stale day outside the buttons starts the ladder again.
    if (currentDayIndex < 0 || currentDayIndex >= static_cast<int>(dayButtons.size())) currentDayIndex = 0;
    nextClaimTime = ReadClaimTime(engine::PlayerPrefs::GetString(TIME_KEY, ""));
    BoundClaimTime();
}

// A claim is never more than a day away: a time read further ahead (a text of another culture read
// day for month, or a clock set back) waits one day from now. The bounded time is stored, in the
// device's culture, so the next start does not push it a day further.
void DailyRewardSystem::BoundClaimTime() {
    const engine::DateTime limit = engine::Clock::Now().AddDays(1);
    if (!(nextClaimTime > limit)) return;
    engine::LogWarning("DailyReward_Time lies more than a day ahead; waiting one day from now");
    nextClaimTime = limit;
    engine::PlayerPrefs::SetString(TIME_KEY, engine::text::FormatGeneralDateTime(nextClaimTime));
    engine::PlayerPrefs::Save();
}

engine::DateTime DailyRewardSystem::ReadClaimTime(const std::string& text) {
    // The minimum date lies before any current time, so a player with no stored time can claim
    // immediately.
    if (text.empty()) return engine::DateTime::MinValue();
    engine::DateTime parsed;
    // The device culture first; then the forms a change of device language may have left behind.
    if (engine::text::TryParseGeneralDateTime(text, parsed) || engine::text::TryParseIso8601(text, parsed) ||
        engine::text::TryParseInvariantDateTime(text, parsed)) {
        // A UTC time is shifted to local: with an offset of 7200 s, 10:00 becomes 12:00. Other
        // kinds are taken as local already and only relabelled.
        if (parsed.kind == engine::DateTimeKind::Utc)
            parsed = parsed.AddSeconds(engine::Clock::localOffsetSeconds());
        parsed.kind = engine::DateTimeKind::Local;
        return parsed;
    }
    engine::LogWarning("DailyRewardSystem: unreadable {} \"{}\"; the reward is claimable", TIME_KEY, text);
    return engine::DateTime::MinValue();
}

// Day and time are written together and saved at once, so a claim does not wait for a later save.
void DailyRewardSystem::SaveData() {
    engine::PlayerPrefs::SetInt(DAY_KEY, currentDayIndex);
    engine::PlayerPrefs::SetString(TIME_KEY, engine::text::FormatGeneralDateTime(nextClaimTime));
    engine::PlayerPrefs::Save();
}

bool DailyRewardSystem::IsTimeReady() const {
    if (testingMode) return true;
    return engine::Clock::Now() >= nextClaimTime;
}

void DailyRewardSystem::UpdateUI() {
    const bool timeReady = IsTimeReady();
    for (size_t i = 0; i < dayButtons.size(); ++i) {
        engine::Button* button = dayButtons[i].get();
        if (!button) continue;
        const int index = static_cast<int>(i);
        // At most one button is open: the current day's, once its time has come. The rest are
        // closed, both past and future days.
        const bool ready = index == currentDayIndex && timeReady;
        button->SetInteractable(ready);
        // The first child is shown only while the button can be claimed; the layout must keep that
        // object first.
        if (button->transform().childCount() > 0) button->transform().GetChild(0)->object().SetActive(ready);
        // This runs every second, so old listeners are cleared first; otherwise one press would
        // call ClaimReward many times. Listeners added elsewhere are removed too.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, index] { ClaimReward(index); }, this);
    }
}

void DailyRewardSystem::ClaimReward(int index) {
    // Checked again at the press, because the button shows the state of the last redraw.
    if (index != currentDayIndex || !IsTimeReady()) return;
    // With fewer rewards than buttons the claim stops here, and the day and claim time stay
    // unchanged.
    if (index < 0 || index >= static_cast<int>(dayRewards.size())) {
        engine::LogWarning("DailyRewardSystem: no reward for day button {}", index);
        return;
    }
    const int reward = dayRewards[static_cast<size_t>(index)];
    const int balance = coins::Add(engine::PlayerPrefs::GetInt("Coins", 0), reward);
    engine::PlayerPrefs::SetInt("Coins", balance);
    // A live wallet takes the stored balance, so its next change cannot overwrite the claim.
    if (CashHandler* wallet = CashHandler::Instance.get()) wallet->Coins(balance);
    engine::LogInfo("Claimed Day {} Reward: {}", index + 1, reward);

    currentDayIndex += 1;
    // After the last button the ladder restarts: with 7 buttons, day index 6 becomes 7 and then 0.
    // Claiming late does not reset it.
    if (currentDayIndex >= static_cast<int>(dayButtons.size())) currentDayIndex = 0;
    const engine::DateTime now = engine::Clock::Now();
    nextClaimTime = testingMode ? now.AddSeconds(testingSeconds) : now.AddDays(1);
    SaveData();
    // Closes the claimed button now instead of at the next pass of the routine.
    UpdateUI();
}
