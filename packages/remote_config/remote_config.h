// The remote-configuration stand-in with its cloud-services start.
//
//   auto r = co_await remoteconfig::CloudServices::InitializeAsync();   // later, may fail
//   if (!r.ok) ... r.error ...
//   remoteconfig::RemoteConfigService::FetchCompleted.add(this, &X::OnRemoteConfigFetched);
//   remoteconfig::RemoteConfigService::FetchConfigs(UserAttributes{}, AppAttributes{});
//   ... later: OnRemoteConfigFetched(response), response.requestOrigin: Default 0, Cached 1, Remote 2
//   remoteconfig::RemoteConfigService::appConfig().GetBool("AdInter", false);
//
// A fetch succeeds (origin Remote) when the cloud services were initialised, the device is online
// and the remote values can be read. The remote values are the JSON object in
// settings().remoteConfigPath (read again at every fetch, so an edit shows at the next one), or
// the built-in set below when no file is given. A successful fetch is cached on disk: next to the
// preference file as "<prefsPath>.remote-config.json", else in the outbox folder as
// "remote-config-cache.json", else in memory only (lost with the engine). With a preference
// store in memory (":memory:..." paths) the outbox folder is preferred, and without one the cache
// is kept beside that store's image in the process, so it outlives a simulated restart. A failed fetch serves
// the cache (origin Cached) or, without one, no values at all (origin Default: every getter gives
// its default). RemoteConfigBackend scripts failures.
//
// Values from outside (the remote file, the cache) are read through ParseRemoteValues: more than
// kMaxValueBytes of text or nesting deeper than kMaxValueDepth is refused with one warning and the
// fetch fails as any other (the cache, else the defaults). The cache is written compact, through a
// temporary file renamed over it.
#pragma once

#include "engine/core/event.h"
#include "engine/core/routine.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace remoteconfig {

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };
enum class ConfigRequestStatus { None = 0, Failed = 1, Success = 2, Pending = 3 };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    ConfigRequestStatus status = ConfigRequestStatus::None;
    std::string error;  // why the fetch failed; empty on success
};

// The fetched values. A key that is absent, or holds a value of another type, gives the default.
// GetFloat and GetDouble take any number; GetInt and GetLong only whole numbers that fit.
class RuntimeConfig {
public:
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    double GetDouble(const std::string& key, double defaultValue = 0.0) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    int64_t GetLong(const std::string& key, int64_t defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    std::vector<std::string> GetKeys() const;
    ConfigOrigin origin() const { return origin_; }
    const nlohmann::json& values() const { return values_; }

    void Assign(nlohmann::json values, ConfigOrigin origin);

private:
    const nlohmann::json* Find(const std::string& key) const;
    nlohmann::json values_ = nlohmann::json::object();
    ConfigOrigin origin_ = ConfigOrigin::Default;
};

class CloudServices {
public:
    // Starts the cloud services; the task completes later on the main thread, with true or with
    // the failure's message.
    static engine::Task<bool> InitializeAsync();
    static bool IsInitialized();
};

class RemoteConfigService {
public:
    static inline engine::Event<const ConfigResponse&> FetchCompleted;

    // Requests a fetch with a user-attributes and an app-attributes record (any type; one that
    // converts to JSON is recorded as such, others as an empty object). FetchCompleted follows.
    template <class UserAttributes, class AppAttributes>
    static void FetchConfigs(const UserAttributes& user, const AppAttributes& app) {
        FetchConfigsJson(ToJson(user), ToJson(app));
    }
    static void FetchConfigsJson(nlohmann::json user, nlohmann::json app);
    // The values of the last completed fetch (empty, origin Default, before the first).
    static const RuntimeConfig& appConfig();

private:
    template <class T>
    static nlohmann::json ToJson(const T& record) {
        if constexpr (std::is_constructible_v<nlohmann::json, const T&>) return nlohmann::json(record);
        else return nlohmann::json::object();
    }
};

// Limits on remote values: bytes of JSON text, and levels of nesting (the top object is level 1).
inline constexpr size_t kMaxValueBytes = 1 << 20;
inline constexpr int kMaxValueDepth = 64;

// Parses remote values: a JSON object of at most `maxBytes`, nested at most `maxDepth` levels
// (checked before parsing, so no deep value is ever built). Otherwise nullopt and `error`, and
// `refused` (when given) tells a text over the limits from one that is not a JSON object.
// Never throws.
std::optional<nlohmann::json> ParseRemoteValues(std::string_view text, std::string& error,
                                                bool* refused = nullptr, int maxDepth = kMaxValueDepth,
                                                size_t maxBytes = kMaxValueBytes);

// The values served as remote when no file is given: every ad switch of the game with values that
// make the demo show both networks.
const nlohmann::json& BuiltInValues();

}  // namespace remoteconfig
