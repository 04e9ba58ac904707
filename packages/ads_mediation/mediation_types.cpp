/*
 * Turns ad-view positions and error codes into text, and text back into error codes. ErrorCodeName
 * and ParseErrorCode search the same table, so a name written by one is read back by the other; a
 * code missing from the table travels as its decimal number instead. The functions keep no state
 * and can be called in any order.
 */
#include "packages/ads_mediation/mediation_types.h"

#include <charconv>
#include <utility>

namespace mediation {

namespace {
// A new ErrorCode value needs a row here, or it prints as a number and its name does not parse.
// DefaultErrorMessage has its own switch.
constexpr std::pair<ErrorCode, const char*> kNames[] = {
    {ErrorCode::Unspecified, "Unspecified"},
    {ErrorCode::NoFill, "NoFill"},
    {ErrorCode::NoNetwork, "NoNetwork"},
    {ErrorCode::NetworkTimeout, "NetworkTimeout"},
    {ErrorCode::InvalidAdUnit, "InvalidAdUnit"},
    {ErrorCode::NotInitialized, "NotInitialized"},
    {ErrorCode::InvalidConfiguration, "InvalidConfiguration"},
    {ErrorCode::AdNotReady, "AdNotReady"},
    {ErrorCode::AlreadyShowing, "AlreadyShowing"},
    {ErrorCode::DisplayFailed, "DisplayFailed"},
    {ErrorCode::InternalError, "InternalError"},
};
}  // namespace

const char* PositionName(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft: return "TopLeft";
        case AdViewPosition::TopCenter: return "TopCenter";
        case AdViewPosition::TopRight: return "TopRight";
        case AdViewPosition::Centered: return "Centered";
        case AdViewPosition::CenterLeft: return "CenterLeft";
        case AdViewPosition::CenterRight: return "CenterRight";
        case AdViewPosition::BottomLeft: return "BottomLeft";
        case AdViewPosition::BottomCenter: return "BottomCenter";
        case AdViewPosition::BottomRight: return "BottomRight";
    }
    // Reached only by a value cast from outside the nine positions.
    return "Unknown";
}

std::string ErrorCodeName(ErrorCode code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return std::to_string(static_cast<int>(code));
}

bool ParseErrorCode(std::string_view text, ErrorCode& out) {
    for (const auto& [c, name] : kNames) {
        if (text == name) {
            out = c;
            return true;
        }
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one decimal int: "-777" gives code -777 and "204" gives NoFill, while
    // "12abc" stops early, "+5" does not start a number and "99999999999" is out of range. On
    // failure out keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = static_cast<ErrorCode>(value);
    return true;
}

std::string DefaultErrorMessage(ErrorCode code) {
    switch (code) {
        case ErrorCode::NoFill: return "No ad available to show";
        case ErrorCode::NoNetwork: return "No internet connection";
        case ErrorCode::NetworkTimeout: return "The request timed out";
        case ErrorCode::InvalidAdUnit: return "The ad unit is not valid";
        case ErrorCode::NotInitialized: return "The SDK is not initialized";
        case ErrorCode::InvalidConfiguration: return "The SDK is not configured (no SDK key)";
        case ErrorCode::AdNotReady: return "The ad is not ready";
        case ErrorCode::AlreadyShowing: return "Another full-screen ad is showing";
        case ErrorCode::DisplayFailed: return "The ad failed to display";
        case ErrorCode::InternalError: return "Internal error";
        // Unspecified and codes without a name, such as -777, end up here.
        default: return "Unknown error";
    }
}

}  // namespace mediation
