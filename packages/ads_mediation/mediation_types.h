// Value types of the mediation network's SDK stand-in: ad and error information, rewards, the
// SDK's configuration record, ad-view positions and the error codes with their names.
#pragma once

#include <string>
#include <string_view>

namespace mediation {

// Neutral placeholders for scene data and tests. The SDK needs a non-empty key: with an empty one
// it initialises unconfigured and every load fails with InvalidConfiguration.
namespace placeholder {
inline constexpr const char* kSdkKey = "test-sdk-key";
inline constexpr const char* kBannerUnit = "test-max-banner-unit";
inline constexpr const char* kBanner2Unit = "test-max-banner2-unit";
inline constexpr const char* kMRecUnit = "test-max-mrec-unit";
inline constexpr const char* kInterstitialUnit = "test-max-interstitial-unit";
inline constexpr const char* kRewardedUnit = "test-max-rewarded-unit";
inline constexpr const char* kAppOpenUnit = "test-max-app-open-unit";
}  // namespace placeholder

// The nine places of a banner or a medium rectangle.
enum class AdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };
using BannerPosition = AdViewPosition;
const char* PositionName(AdViewPosition p);

// Error codes of the SDK. A code without a name (any other number) is valid and is shown as its
// number by ErrorCodeName.
enum class ErrorCode : int {
    Unspecified = 0,
    NoFill = 204,
    NoNetwork = 1001,
    NetworkTimeout = 1002,
    InvalidAdUnit = 1100,
    NotInitialized = 1101,
    InvalidConfiguration = 1102,
    AdNotReady = 2001,
    AlreadyShowing = 2002,
    DisplayFailed = 2003,
    InternalError = 5000,
};

// The code's name ("NoFill"), or its number ("-777") when it has none.
std::string ErrorCodeName(ErrorCode code);
// Parses a name or a number; false for anything else.
bool ParseErrorCode(std::string_view text, ErrorCode& out);
// The SDK's message for a code.
std::string DefaultErrorMessage(ErrorCode code);

struct ErrorInfo {
    ErrorCode code = ErrorCode::Unspecified;
    std::string message;
    int mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
};

// What the SDK tells about an ad. adFormat is one of "INTER", "REWARDED", "APPOPEN", "BANNER",
// "MREC"; revenue is in US dollars (set on revenue-paid events, 0 before the impression).
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;
    std::string revenuePrecision;  // "estimated" on every impression of this stand-in
};

struct Reward {
    std::string label = "coins";
    int amount = 1;
};

// Handed to the SDK-initialised event.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;  // false when no SDK key was set
    bool hasUserConsent = false;
    std::string countryCode = "ZZ";
};

}  // namespace mediation
