// Value types of the second ad network's SDK stand-in: ad requests, sizes and positions, paid
// values in micro-units, errors with messages, rewards and the adapter status map handed to the
// initialisation callback.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace admob {

// Neutral placeholder identifiers for defaults written in code; scene data holds the real units.
// The stand-in serves any identifier alike.
namespace placeholder {
inline constexpr const char* kAppId = "test-app-id";
inline constexpr const char* kBannerUnit = "test-banner-unit";
inline constexpr const char* kInterstitialUnit = "test-interstitial-unit";
inline constexpr const char* kRewardedUnit = "test-rewarded-unit";
inline constexpr const char* kAppOpenUnit = "test-app-open-unit";
}  // namespace placeholder

// A request for one load. Every request gets a new id, so a test can tell that each load took a
// fresh one.
struct AdRequest {
    AdRequest();
    uint64_t id = 0;
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// The seven ad positions of the network.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* PositionName(AdPosition p);

struct AdSize {
    enum class Type { Standard, SmartBanner, AnchoredAdaptive };
    int width = 0, height = 0;  // density-independent pixels; FullWidth as width: the screen's
    Type type = Type::Standard;
    bool operator==(const AdSize&) const = default;

    static constexpr int FullWidth = -1;
    static const AdSize Banner;           // 320 x 50
    static const AdSize SmartBanner;      // full width, height by screen
    static const AdSize Leaderboard;      // 728 x 90
    static const AdSize MediumRectangle;  // 300 x 250
    // The anchored adaptive banner of the current orientation at `width` (FullWidth: the screen's).
    static AdSize CurrentOrientationAnchoredAdaptive(int width);
};
inline const AdSize AdSize::Banner{320, 50, AdSize::Type::Standard};
inline const AdSize AdSize::SmartBanner{AdSize::FullWidth, 50, AdSize::Type::SmartBanner};
inline const AdSize AdSize::Leaderboard{728, 90, AdSize::Type::Standard};
inline const AdSize AdSize::MediumRectangle{300, 250, AdSize::Type::Standard};

// A paid impression: the value in micro-units of the currency (1 USD = 1,000,000).
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    int64_t value = 0;
    std::string currencyCode = "USD";
    PrecisionType precision = PrecisionType::Estimated;
};

// Error codes: 0 internal error, 1 invalid request, 2 network error, 3 no fill; show errors use
// 1 (already shown), 3 (not ready) and 0 (another full-screen ad is up).
struct AdError {
    int code = 0;
    std::string domain = "ads.second";
    std::string message;
    int GetCode() const { return code; }
    const std::string& GetDomain() const { return domain; }
    const std::string& GetMessage() const { return message; }
};
struct LoadAdError : AdError {};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

enum class AdapterState { NotReady = 0, Ready = 1 };
struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
    int latency = 0;  // milliseconds
};

// Handed to the initialisation callback: adapter class name -> status.
class InitializationStatus {
public:
    explicit InitializationStatus(std::map<std::string, AdapterStatus> map) : map_(std::move(map)) {}
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return map_; }

private:
    std::map<std::string, AdapterStatus> map_;
};

}  // namespace admob
