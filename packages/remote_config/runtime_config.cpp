/*
 * Holds one JSON object of settings and reads it back by type. Assign swaps the whole set; the
 * typed getters all go through Find and give back the caller's default both for a missing key and
 * for a value of the wrong type, so HasKey is what tells the two cases apart. BuiltInValues offers
 * a fixed set with the same shape.
 */
#include "packages/remote_config/remote_config.h"

#include <limits>

namespace remoteconfig {

void RuntimeConfig::Assign(nlohmann::json values, ConfigOrigin origin) {
    // GetKeys calls `it.key()`, which throws on the elements of an array, so anything but an
    // object is stored as an empty object.
    values_ = values.is_object() ? std::move(values) : nlohmann::json::object();
    origin_ = origin;
}

// The pointer leads into `values_`; the next Assign makes it invalid.
const nlohmann::json* RuntimeConfig::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

bool RuntimeConfig::GetBool(const std::string& key, bool d) const {
    const auto* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : d;
}

double RuntimeConfig::GetDouble(const std::string& key, double d) const {
    const auto* v = Find(key);
    // Integers count as numbers too, so a stored 60 reads as 60.0; a string such as "60" is not
    // parsed and gives `d`.
    return v && v->is_number() ? v->get<double>() : d;
}

float RuntimeConfig::GetFloat(const std::string& key, float d) const {
    const auto* v = Find(key);
    return v && v->is_number() ? static_cast<float>(v->get<double>()) : d;
}

int64_t RuntimeConfig::GetLong(const std::string& key, int64_t d) const {
    const auto* v = Find(key);
    if (!v) return d;
    // is_number_integer() is also true for unsigned values, which need the range check below.
    if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<int64_t>();
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        // Above 9223372036854775807 the cast would turn negative, so such values give `d`.
        return u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(u) : d;
    }
    return d;
}

int RuntimeConfig::GetInt(const std::string& key, int d) const {
    const auto* v = Find(key);
    // Floats are refused, not truncated: "InGameADTime" is stored as 60.0, so GetInt returns `d`
    // for it while GetDouble returns 60.
    if (!v || !v->is_number_integer()) return d;
    // The int64 minimum serves as a marker: an unsigned value too large for GetLong comes back as
    // it, fails the range check below and ends as `d`.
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
    for (auto it = values_.begin(); it != values_.end(); ++it) out.push_back(it.key());
    return out;
}

const nlohmann::json& BuiltInValues() {
    // Built once, on the first call. The braces become an object only because each entry is a pair
    // that starts with a string; one entry of another shape would make the whole list an array.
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
