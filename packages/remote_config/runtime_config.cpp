/*
 * Turns JSON text from outside into a bounded object and answers typed lookups on the values held.
 * ParseRemoteValues checks size, then nesting, and only then runs the parser, so costly input is
 * turned away early. Assign replaces the whole held set at once, and the getters reach it through
 * Find, falling back to the caller's default when the stored type does not suit. BuiltInValues
 * supplies a ready-made set that needs no parsing.
 */
#include "packages/remote_config/remote_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace remoteconfig {

namespace {
// The deepest nesting of arrays and objects in JSON text, counted without parsing (brackets
// inside strings do not count); stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    // For example {"a":[1,[2]]} gives 3, while {"a":"[["} gives 1.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<nlohmann::json> ParseRemoteValues(std::string_view text, std::string& error, bool* refused,
                                                int maxDepth, size_t maxBytes) {
    // Set before the two limit checks and cleared after them, so both early returns report a
    // refusal.
    if (refused) *refused = true;
    if (text.size() > maxBytes) {
        error = fmt::format("the remote values are larger than {} bytes", maxBytes);
        return std::nullopt;
    }
    if (NestingDepth(text, maxDepth) > maxDepth) {
        error = fmt::format("the remote values are nested deeper than {} levels", maxDepth);
        return std::nullopt;
    }
    if (refused) *refused = false;
    // The false argument turns exceptions off: malformed or empty text yields a discarded value,
    // tested next.
    nlohmann::json values = nlohmann::json::parse(text, nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        error = "the remote values are not a JSON object";
        return std::nullopt;
    }
    return values;
}

void RuntimeConfig::Assign(nlohmann::json values, ConfigOrigin origin) {
    // Anything but an object becomes an empty one. GetKeys depends on this, since iterator keys
    // exist only for objects.
    values_ = values.is_object() ? std::move(values) : nlohmann::json::object();
    origin_ = origin;
}

const nlohmann::json* RuntimeConfig::Find(const std::string& key) const {
    auto it = values_.find(key);
    // The pointer leads into values_ and holds only until the next Assign.
    return it == values_.end() ? nullptr : &*it;
}

bool RuntimeConfig::GetBool(const std::string& key, bool d) const {
    const auto* v = Find(key);
    // No conversion is made: 1 or "true" gives the default.
    return v && v->is_boolean() ? v->get<bool>() : d;
}

double RuntimeConfig::GetDouble(const std::string& key, double d) const {
    const auto* v = Find(key);
    return v && v->is_number() ? v->get<double>() : d;
}

float RuntimeConfig::GetFloat(const std::string& key, float d) const {
    const auto* v = Find(key);
    return v && v->is_number() ? static_cast<float>(v->get<double>()) : d;
}

int64_t RuntimeConfig::GetLong(const std::string& key, int64_t d) const {
    const auto* v = Find(key);
    if (!v) return d;
    // The library's integer test is also true for unsigned values, hence the second condition.
    // Parsed whole numbers without a minus sign are stored as unsigned, so -5 returns here and 42
    // takes the next branch.
    if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<int64_t>();
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        // 9223372036854775807 still fits; one more gives the default instead of wrapping to a
        // negative number.
        return u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(u) : d;
    }
    return d;
}

int RuntimeConfig::GetInt(const std::string& key, int d) const {
    const auto* v = Find(key);
    if (!v || !v->is_number_integer()) return d;
    // The smallest 64-bit value serves as a marker: when GetLong cannot represent the number it
    // returns this, which the range check below turns into the default. 3000000000 passes GetLong
    // but exceeds 2147483647, so it gives the default too.
    int64_t x = GetLong(key, std::numeric_limits<int64_t>::min());
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return d;
    return static_cast<int>(x);
}

std::string RuntimeConfig::GetString(const std::string& key, const std::string& d) const {
    const auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : d;
}

bool RuntimeConfig::HasKey(const std::string& key) const { return Find(key) != nullptr; }

std::vector<std::string> RuntimeConfig::GetKeys() const {
    std::vector<std::string> out;
    // The library's default object type is ordered, so the keys come out sorted, not in file
    // order.
    for (auto it = values_.begin(); it != values_.end(); ++it) out.push_back(it.key());
    return out;
}

const nlohmann::json& BuiltInValues() {
    // Built once on first use and shared by reference; ReadRemote copies it before laying
    // overrides on. InGameADTime is stored as a floating-point number, so GetFloat and GetDouble
    // return 60 while GetInt and GetLong give their default.
    static const nlohmann::json values = {
        {"AdmobBanner", true},
        {"AdmobMediumBanner", false},
        {"AdmobIntertital", true},
        {"AdmobRewarded", false},
        {"AdmobAppOpen", false},
        {"AdBanner", true},
        {"AdBannerAdaptive", false},
        {"AdBanner2", true},
        {"AdMrec", true},
        {"AdInter", true},
        {"AdAppopen", true},
        {"FirstAppOpen", true},
        {"InGameAppOpen", true},
        {"AdAppopen2", false},
        {"FirstAppOpen2", false},
        {"InGameAppOpen2", false},
        {"InterMaxCloseAppOpen", false},
        {"InterAdmobCloseAppOpen", false},
        {"IsShowFirstIntertital", true},
        {"AdmobIntertitalFirst", false},
        {"IsShowSecondIntertital", true},
        {"AdmobIntertitalSecond", true},
        {"IsShowThirdIntertital", true},
        {"AdmobIntertitalThird", false},
        {"IsShowFourthIntertital", true},
        {"AdmobIntertitalFourth", true},
        {"AdmobTimerInterstitial", false},
        {"Force_update", false},
        {"ShowPrice", false},
        {"InterMaxMissAdmob", true},
        {"InterAdmobMissMax", true},
        {"RewardedMaxMissAdmob", true},
        {"RewardedAdmobMissMax", true},
        {"FirstMaxAdBeforeGP", false},
        {"InGameADTime", 60.0},
        {"someKey", "demo value"},
    };
    return values;
}

}  // namespace remoteconfig
