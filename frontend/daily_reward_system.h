// DailyRewardSystem: the seven-day reward ladder of the main menu. Keeps the due day and the next
// claim time in "DailyReward_Day" and "DailyReward_Time" (saved on every claim) and adds each
// reward to the stored "Coins", bringing a live wallet up to date. A stored time more than a day
// ahead is brought back to one day from now (and stored so). Runs the CheckTimeRoutine refresh
// (once a second) whenever it is enabled, one routine at a time. No events or named calls.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/datetime.h"
#include "engine/ui/button.h"

#include <string>
#include <vector>

class DailyRewardSystem : public engine::Behaviour {
public:
    static constexpr const char* DAY_KEY = "DailyReward_Day";
    static constexpr const char* TIME_KEY = "DailyReward_Time";

    std::vector<engine::Ref<engine::Button>> dayButtons;  // scene; child 0 of each is its "ready" mark
    std::vector<int> dayRewards{500, 1000, 1500, 2000, 2500, 3000, 5000};
    bool testingMode = false;
    float testingSeconds = 3.0f;
    int currentDayIndex = 0;
    engine::DateTime nextClaimTime;  // device-local

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void LoadData();
    void BoundClaimTime();
    void SaveData();
    void UpdateUI();
    bool IsTimeReady() const;
    void ClaimReward(int index);
    engine::Routine CheckTimeRoutine();
    void StartRefresh();
    // The stored next claim time, or MinValue (claimable) when empty or unreadable.
    static engine::DateTime ReadClaimTime(const std::string& text);

    engine::RoutineHandle refresh_;
};
