// Ad outcome scripts shared by the two ad network stand-ins. What a load or a show of a unit
// does next is taken, in this order, from: the one-shot queue of the unit, the one-shot queue of
// its format ("@inter", "@rewarded", "@banner", "@mrec", "@appopen"), the one-shot queue of "*",
// then the standing rule of the unit, of its format and of "*", and last the seeded default
// behaviour (loads that sometimes fail, shows that last a few seconds and now and then a click).
#pragma once

#include "packages/sdk_common/seeded_random.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdkcommon {

enum class LoadResult {
    Loaded,   // the ad loads
    Failed,   // a load error (code and message)
    Neither,  // the completion carries neither an ad nor an error (second network only)
    Silent,   // no callback at all; the unit stops loading when the delay has passed
};

struct LoadScript {
    LoadResult result = LoadResult::Loaded;
    double delay = 1.0;              // unscaled seconds until the callback
    std::optional<int> errorCode;    // Failed: the code; unset: the SDK's no-fill code
    std::string errorMessage;        // Failed: empty gives the SDK's text for the code
};

struct ShowScript {
    bool displayFails = false;       // the show fails with a display error instead
    std::optional<int> errorCode;    // display error code; unset: the SDK's internal-error code
    std::string errorMessage;
    double duration = 3.0;           // unscaled seconds the ad stays on screen
    bool click = false;              // the user clicks the ad halfway through
    bool reward = true;              // rewarded formats: the reward is earned before the close
    std::optional<double> revenue;   // USD for the impression; unset: drawn from the defaults
    std::string network;             // the network that served it; empty: the one that loaded it
};

struct DefaultBehaviour {
    double loadDelayMin = 0.4, loadDelayMax = 2.5;
    double failChance = 0.25;
    double showDurationMin = 2.5, showDurationMax = 5.0;
    double clickChance = 0.08;
    double revenueMin = 0.0004, revenueMax = 0.012;  // USD per full-screen impression
    double bannerRevenueFactor = 0.1;                // banner impressions pay this share
    double bannerRefreshSeconds = 30.0;              // visible banners reload this often; <= 0: never
    double clickAwaySeconds = 2.0;                   // a click-through keeps the focus this long
};

class AdScripts {
public:
    void QueueLoad(const std::string& key, LoadScript s) { loads_[key].push_back(std::move(s)); }
    void QueueShow(const std::string& key, ShowScript s) { shows_[key].push_back(std::move(s)); }
    void SetLoadRule(const std::string& key, std::optional<LoadScript> s);
    void SetShowRule(const std::string& key, std::optional<ShowScript> s);
    void Clear();

    // The next outcome for a unit of a format ("inter", "rewarded", "banner", "mrec", "appopen").
    LoadScript NextLoad(const std::string& unit, const std::string& format, SeededRandom& rng);
    ShowScript NextShow(const std::string& unit, const std::string& format, SeededRandom& rng);

    // A serving network's name for a loaded ad, drawn from `networks`.
    std::string DrawNetwork(SeededRandom& rng) const;

    DefaultBehaviour defaults;
    // Names drawn for the serving network of an impression.
    std::vector<std::string> networks{"DemoExchange", "DemoBidder", "DemoNetwork"};

private:
    template <class T>
    static std::optional<T> Take(std::map<std::string, std::deque<T>>& queues, const std::string& unit,
                                 const std::string& format);
    template <class T>
    static std::optional<T> Rule(const std::map<std::string, T>& rules, const std::string& unit,
                                 const std::string& format);
    std::map<std::string, std::deque<LoadScript>> loads_;
    std::map<std::string, std::deque<ShowScript>> shows_;
    std::map<std::string, LoadScript> loadRules_;
    std::map<std::string, ShowScript> showRules_;
};

}  // namespace sdkcommon
