/*
 * Drives the daily reward panel in a test world and checks what a claim stores, logs and shows on
 * the seven day buttons. A test first seeds the stored values it needs, then builds the panel,
 * then steps a frame so the component can read them; seeding later would miss that first read.
 * Taps go through the UI, and stored values outlive a restart while the scene objects do not, so a
 * restarted test builds a second rig. Moving the clock does not refresh the panel, which is why a
 * step of a little over one second follows most clock changes.
 */
#include "tests/frontend/front_rig.h"

#include "content/ui_helpers.h"
#include "content/wallet_root.h"
#include "frontend/cash_handler.h"
#include "frontend/daily_reward_system.h"

#include "engine/app/clock.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/date_time_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

using engine::PlayerPrefs;
using engine::testing::World;
using namespace fronttest;

namespace {

// Seconds from one claim to the next outside testing mode, in the unit of the world's UTC clock.
constexpr double kDay = 86400.0;

// Holds the panel apart from the component, so a test can hide the panel and still read the
// component's fields through the arrow operator.
struct Rig {
    engine::Ref<DailyRewardSystem> reward;
    engine::Ref<engine::Object> panel;
    DailyRewardSystem& operator*() { return *reward; }
    DailyRewardSystem* operator->() { return reward.get(); }

    bool Ready(int i) const {
        engine::Button& b = *reward->dayButtons[static_cast<size_t>(i)];
        return b.interactable() && b.transform().GetChild(0)->object().activeSelf();
    }
    // Which day buttons are ready, as a string of 0 and 1.
    std::string States() const {
        // Position i stands for day i + 1: "0100000" means that Day2 alone can be claimed.
        std::string s;
        for (size_t i = 0; i < reward->dayButtons.size(); ++i) {
            engine::Button& b = *reward->dayButtons[i];
            // Child 0 has to be the "ready" image that BuildReward puts under each day button.
            const bool mark = b.transform().GetChild(0)->object().activeSelf();
            EXPECT_EQ(b.interactable(), mark) << "button and mark agree, day " << i + 1;
            s += mark ? '1' : '0';
        }
        return s;
    }
};

// Fills the rig inside the build callback and returns it before any frame has run, so a test can
// still change the component's fields. Without the wallet root a claim has just the stored coins
// to work with.
Rig BuildReward(World& w, bool wallet = false, bool testing = false) {
    Rig rig;
    w.Build([&](engine::Scene& s) {
        if (wallet) content::BuildWalletRoot(s);
        engine::Object& canvas = content::MakeCanvas(s, "Canvas");
        engine::Object& panel = content::MakePanel(canvas.transform(), "DailyRewardPanel");
        rig.panel = panel;
        auto& reward = panel.AddComponent<DailyRewardSystem>();
        reward.testingMode = testing;
        for (int i = 1; i <= 7; ++i) {
            auto& day = content::MakeButton(panel.transform(), nullptr, "", {}, "Day" + std::to_string(i));
            // The mark starts hidden, so a mark seen active was switched on by the component.
            content::MakeImage(day.transform(), "ready").object().SetActive(false);
            // Pushed in day order: index 0 is Day1, index 6 is Day7.
            reward.dayButtons.push_back(day);
        }
        rig.reward = reward;
    });
    return rig;
}

// Steps one frame so that the click has been handled before the caller checks its effects.
void Tap(World& w, const std::string& name) {
    engine::UI::Tap(name);
    w.StepFrames(1);
}

// The fallback text tells a key that was not stored from one that holds an empty string.
std::string StoredTime() { return PlayerPrefs::GetString(DailyRewardSystem::TIME_KEY, "<none>"); }

// Computes the text a claim should store: UTC seconds shifted by the device offset, then formatted
// as a general date and time.
std::string LocalText(double utcSeconds) {
    return engine::text::FormatGeneralDateTime(
        engine::DateTime::FromUnixSeconds(utcSeconds + engine::Clock::localOffsetSeconds(), engine::DateTimeKind::Local));
}

TEST(DailyRewardSystem, FreshInstallClaimsDayOne) {
    World w;
    Rig rig = BuildReward(w);
    w.StepFrames(1);
    EXPECT_EQ(rig.States(), "1000000");
    Tap(w, "Day1");
    // A default of -1 cannot be mistaken for a stored amount, so a missing write shows up.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 500) << "0 + 500: the stored value, not the wallet's default";
    EXPECT_TRUE(w.log().Contains("Claimed Day 1 Reward: 500"));
    EXPECT_EQ(rig->currentDayIndex, 1);
    EXPECT_EQ(rig.States(), "0000000");
    // The world's clock starts at midnight on 1 January 2026, so one day ahead is midnight on the
    // 2nd.
    EXPECT_EQ(StoredTime(), "1/2/2026 12:00:00 AM");
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardSystem::DAY_KEY, -1), 1);

    // Saved explicitly: a killed process keeps the claim, and the next wallet reads it.
    w.RestartAfterKill();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 500);
    // The wallet is part of this second scene, so CashHandler::Instance has to load the 500 coins
    // from the stored value.
    Rig again = BuildReward(w, /*wallet=*/true);
    EXPECT_EQ(CashHandler::Instance->Coins(), 500);
    w.StepFrames(1);
    EXPECT_EQ(again->currentDayIndex, 1);
    EXPECT_EQ(again.States(), "0000000");
}

TEST(DailyRewardSystem, ReadyWithinASecondOfTheStoredTimeAndClaimableExactlyThen) {
    World w;
    Rig rig = BuildReward(w);
    w.StepFrames(1);
    Tap(w, "Day1");
    const double due = w.utc() + kDay;
    w.SetUtc(due - 1.0);
    // Runs game time past a refresh while the UTC clock stands one second short of the due time.
    w.StepSeconds(1.5f);
    EXPECT_EQ(rig.States(), "0000000");
    w.SetUtc(due);  // exactly the stored time
    // A little over a second lets one refresh happen at exactly the due time; an equal time counts
    // as reached.
    w.StepSeconds(1.05f);
    EXPECT_EQ(rig.States(), "0100000");
    Tap(w, "Day2");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 1500);
}

TEST(DailyRewardSystem, SevenClaimsWrapTheLadderAndLateClaimsPayTheNextRung) {
    World w;
    Rig rig = BuildReward(w);
    w.StepFrames(1);
    // Seven rungs, then the first one again for the eighth claim.
    const int ladder[] = {500, 1000, 1500, 2000, 2500, 3000, 5000, 500};
    int total = 0;
    for (int n = 0; n < 8; ++n) {
        const int day = n % 7;
        Tap(w, "Day" + std::to_string(day + 1));
        total += ladder[n];
        // Stops at the first wrong total, since each later total builds on it; all eight claims
        // add up to 16000.
        ASSERT_EQ(PlayerPrefs::GetInt("Coins", -1), total) << "claim " << n + 1;
        EXPECT_TRUE(w.log().Contains("Claimed Day " + std::to_string(day + 1) + " Reward: " + std::to_string(ladder[n])));
        EXPECT_EQ(rig->currentDayIndex, (day + 1) % 7);
        // After the third claim five days pass, and the fourth still pays 2000 on Day4.
        w.AdvanceUtc(n == 2 ? 5 * kDay : kDay);  // a claim days late: no streak, no reset
        w.StepSeconds(1.05f);
    }
}

TEST(DailyRewardSystem, DoubleTapPaysOnce) {
    World w;
    Rig rig = BuildReward(w);
    w.StepFrames(1);
    // Both taps are sent before a frame runs, so the second meets the button before any refresh by
    // timer.
    engine::UI::Tap("Day1");
    engine::UI::Tap("Day1");
    w.StepFrames(1);
    Tap(w, "Day1");
    Tap(w, "Day2");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 500);
    EXPECT_EQ(w.log().Count("Claimed Day"), 1);
}

TEST(DailyRewardSystem, TestingModeIsAlwaysReadyAndStoresThreeSecondsAhead) {
    World w;
    Rig rig = BuildReward(w, false, /*testing=*/true);
    w.StepFrames(1);
    // Read before the tap, because the expected stored time counts from the moment of the claim.
    const double now = w.utc();
    Tap(w, "Day1");
    EXPECT_EQ(StoredTime(), LocalText(now + 3.0));
    // Day2 is ready although the stored time still lies three seconds ahead: testing mode skips
    // the wait.
    EXPECT_EQ(rig.States(), "0100000");
    Tap(w, "Day2");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 1500);
}

TEST(DailyRewardSystem, StoresLocalTimeInTheDeviceCulture) {
    World w(WithCulture("de-DE"));
    // Five and a half hours ahead of UTC: a claim due at 00:00 UTC on 2 January is stored as 05:30
    // local time.
    w.settings().localOffsetSeconds = 5 * 3600 + 1800;
    Rig rig = BuildReward(w);
    w.StepFrames(1);
    Tap(w, "Day1");
    EXPECT_EQ(StoredTime(), "02.01.2026 05:30:00");
    // Read back in the same culture: waiting until the local time passes it.
    w.Restart();
    // Set again before the rig is built, so the stored local text is compared with a clock of the
    // same offset.
    w.settings().localOffsetSeconds = 5 * 3600 + 1800;
    Rig again = BuildReward(w);
    w.StepFrames(1);
    EXPECT_EQ(again.States(), "0000000");
    w.AdvanceUtc(kDay);
    w.StepSeconds(1.05f);
    EXPECT_EQ(again.States(), "0100000");
}

TEST(DailyRewardSystem, TamperedStoredValues) {
    // An empty optional leaves its key unwritten. Day indexes outside 0 to 6 fall back to the
    // first day, while 6 is valid and shows Day7. A time that is missing, empty, passed or
    // unreadable makes the stored day claimable at once, and just the unreadable one logs a
    // warning.
    struct Case {
        const char* culture;
        std::optional<int> day;
        std::optional<std::string> time;
        std::string states;
        bool warned;
        bool ahead = false;  // read more than a day ahead: waits one day from now, with a warning
    };
    // The clock reads 2026-01-01 00:00:00.
    const Case cases[] = {
        {"en-US", 9, std::nullopt, "1000000", false},
        {"en-US", -3, std::nullopt, "1000000", false},
        {"en-US", 7, std::nullopt, "1000000", false},
        {"en-US", 6, std::nullopt, "0000001", false},
        {"en-US", 2, "1/2/2026 8:00:00 AM", "0000000", false, true},  // the device form, 32 h ahead
        {"en-US", 2, "1/1/2026 8:00:00 PM", "0000000", false},        // the device form, within a day
        {"en-US", 2, "12/31/2025 8:00:00 AM", "0010000", false},      // the device form, passed
        {"en-US", 2, "02.01.2026 08:00:00", "0010000", true},         // left by another language
        {"en-US", 2, "garbage", "0010000", true},
        {"de-DE", 2, "01/02/2026 08:00:00", "0000000", false, true},  // invariant form, 32 h ahead
        {"de-DE", 2, "2026-01-02T08:00:00", "0000000", false, true},  // ISO 8601, 32 h ahead
        {"de-DE", 2, "01.01.2026 20:00:00", "0000000", false},        // the device form, within a day
        {"en-US", 2, "2025-12-31T23:00:00Z", "0010000", false},
        {"en-US", 2, "", "0010000", false},
        // An en-GB text (day first: 2 January, 08:00) read month first as 1 February.
        {"en-US", 2, "02/01/2026 08:00:00", "0000000", false, true},
        {"de-DE", 2, "02/01/2026 08:00:00", "0000000", false, true},  // through the invariant fallback
    };
    for (const auto& c : cases) {
        World w(WithCulture(c.culture));
        if (c.day) PlayerPrefs::SetInt(DailyRewardSystem::DAY_KEY, *c.day);
        if (c.time) PlayerPrefs::SetString(DailyRewardSystem::TIME_KEY, *c.time);
        Rig rig = BuildReward(w);
        // Three seconds cover several refreshes, so a warning repeated at each refresh would raise
        // the counts below.
        w.StepSeconds(3.0f);
        SCOPED_TRACE(testing::Message() << c.culture << " day " << c.day.value_or(-99) << " time "
                                        << c.time.value_or("<none>"));
        EXPECT_EQ(rig.States(), c.states);
        EXPECT_EQ(w.log().Count("unreadable"), c.warned ? 1 : 0) << "one warning, not one per refresh";
        EXPECT_EQ(w.log().Count("DailyReward_Time lies more than a day ahead; waiting one day from now"),
                  c.ahead ? 1 : 0);
        if (!c.ahead) continue;
        // Claimable one day after now, not when the misread date comes.
        w.AdvanceUtc(kDay - 60.0);
        // One minute before the full day has passed the button must still wait; the next minute
        // makes it ready.
        w.StepSeconds(1.05f);
        EXPECT_EQ(rig.States(), "0000000");
        w.AdvanceUtc(60.0);
        w.StepSeconds(1.05f);
        EXPECT_EQ(rig.States(), "0010000");
    }
}

// The bounded time is stored in the device's culture: the next start waits for the same moment,
// not for another day from then.
TEST(DailyRewardSystem, ABoundedTimeIsStoredSoTheNextStartKeepsIt) {
    World w(WithCulture("en-US"));
    PlayerPrefs::SetInt(DailyRewardSystem::DAY_KEY, 1);
    PlayerPrefs::SetString(DailyRewardSystem::TIME_KEY, "12/01/2026 10:00:11");  // en-GB: 12 January
    Rig rig = BuildReward(w);
    w.StepFrames(1);
    // Read month first the text means 1 December, so it is replaced by one day from now.
    EXPECT_EQ(StoredTime(), LocalText(w.utc() + kDay));
    w.Restart();
    w.AdvanceUtc(kDay / 2);
    Rig again = BuildReward(w);
    w.StepFrames(1);
    EXPECT_EQ(w.log().Count("lies more than a day ahead"), 1) << "warned at the first start only: read back as stored";
    EXPECT_EQ(again.States(), "0000000");
    // The two halves add up to the day stored at the first start; a wait begun anew at the second
    // start would still have half a day to go.
    w.AdvanceUtc(kDay / 2);
    w.StepSeconds(1.05f);
    EXPECT_EQ(again.States(), "0100000");
}

TEST(DailyRewardSystem, ClaimUpdatesALiveWalletSoItsNextChangeKeepsTheCoins) {
    World w;
    PlayerPrefs::SetInt("Coins", 1200);
    Rig rig = BuildReward(w, /*wallet=*/true);
    w.StepFrames(1);
    std::vector<int> heard;
    // Listens from after the first frame, so the list holds what the claim itself reports: one
    // update with the new total.
    CashHandler::OnCoinsUpdated.addFn([&](int v) { heard.push_back(v); });
    Tap(w, "Day1");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 1700);
    EXPECT_EQ(CashHandler::Instance->Coins(), 1700);
    EXPECT_EQ(heard, std::vector<int>{1700});
    CashHandler::Instance->AddCoins(10);
    // Had the claim written just the stored value, the wallet would still hold 1200 and would now
    // store 1210.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 1710);
}

TEST(DailyRewardSystem, ClaimSaturatesTheStoredCoins) {
    World w;
    // Adding 500 here would pass INT_MAX by 400, so the sum has to stop at the limit.
    PlayerPrefs::SetInt("Coins", INT_MAX - 100);
    Rig rig = BuildReward(w);
    w.StepFrames(1);
    Tap(w, "Day1");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), INT_MAX);
}

TEST(DailyRewardSystem, RefreshRunsWheneverEnabledOneRoutineAtATime) {
    World w;
    Rig rig = BuildReward(w);
    w.StepFrames(1);
    Tap(w, "Day1");
    // The baseline is taken with the panel shown and its refresh routine running.
    const int before = w.engine().runningRoutineCount();

    // The panel is hidden while the next claim comes due; shown again, it updates at once.
    rig.panel->SetActive(false);
    w.AdvanceUtc(kDay);
    w.StepSeconds(3.0f);
    // No refresh runs while the panel is hidden, so the old states stay although the claim is due.
    EXPECT_EQ(rig.States(), "0000000");
    rig.panel->SetActive(true);
    w.StepFrames(1);
    EXPECT_EQ(rig.States(), "0100000");

    // Switches both the component and its object off and on; a routine started without ending the
    // earlier one would raise the count.
    for (int i = 0; i < 3; ++i) {
        rig->SetEnabled(false);
        rig->SetEnabled(true);
        rig.panel->SetActive(false);
        rig.panel->SetActive(true);
    }
    w.StepFrames(2);
    EXPECT_EQ(w.engine().runningRoutineCount(), before);
}

TEST(DailyRewardSystem, AButtonWithoutAReward) {
    World w;
    Rig rig = BuildReward(w);
    // Leaves a reward for Day1 alone, while all seven buttons stay in place.
    rig->dayRewards.resize(1);
    w.StepFrames(1);
    Tap(w, "Day1");
    w.AdvanceUtc(kDay);
    w.StepSeconds(1.05f);
    Tap(w, "Day2");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 500);
    EXPECT_TRUE(w.log().Contains("no reward for day button 1"));
    // The tap pays nothing and is logged below the error level.
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace
