// RemoteConfigBackend: the per-engine state of the remote-configuration stand-in and its
// scripting surface: the cloud-services state, the fetch outcomes (told to fail or not), the
// values served as remote, the on-disk cache, the record of fetches with their attributes, the
// dispatcher that delivers completions later on the main thread, and the summary line.
#pragma once

#include "packages/remote_config/remote_config.h"
#include "packages/sdk_common/dispatcher.h"

#include "engine/core/engine.h"

#include <optional>
#include <string>
#include <vector>

namespace remoteconfig {

class RemoteConfigBackend : public engine::Service {
public:
    static RemoteConfigBackend* Get();

    struct FetchRecord {
        nlohmann::json userAttributes, appAttributes;
        ConfigResponse response;  // filled when the fetch completes
        bool completed = false;
    };

    // ---- scripting ----
    // Every initialisation from now on fails with `message` (empty: succeeds again).
    void FailInitialization(std::string message) { initFailure_ = std::move(message); }
    // Every fetch from now on fails (empty: succeeds again); FailNextFetch fails only the next one.
    void FailFetches(std::string message) { fetchFailure_ = std::move(message); }
    void FailNextFetch(std::string message) { nextFetchFailure_ = std::move(message); }
    void SetInitDelay(double s) { initDelay_ = s; }
    void SetFetchDelay(double s) { fetchDelay_ = s; }
    // Values laid over the remote set at every successful fetch.
    void SetOverride(const std::string& key, nlohmann::json value) { overrides_[key] = std::move(value); }
    void ClearOverrides() { overrides_ = nlohmann::json::object(); }
    // Serves `values` as the remote set instead of the file or the built-in set.
    void SetRemoteValues(nlohmann::json values) { remoteValues_ = std::move(values); }
    // The cache file; empty: in memory only.
    void SetCachePath(std::string path) { cachePathSet_ = true; cachePath_ = std::move(path); }
    std::string cachePath() const;
    void SetDeliveryMode(sdkcommon::DeliveryMode m) { dispatcher_.SetMode(m); }

    // ---- what happened ----
    const std::vector<FetchRecord>& fetches() const { return fetches_; }
    int initRequests() const { return initRequests_; }
    bool initialized() const { return initialized_; }
    bool initFailed() const { return initFailed_; }
    const RuntimeConfig& config() const { return config_; }
    sdkcommon::Dispatcher& dispatcher() { return dispatcher_; }

    // ---- the SDK calls ----
    engine::Task<bool> Initialize();
    void Fetch(nlohmann::json user, nlohmann::json app);

    void OnEndGUI() override { dispatcher_.Pump(); }
    void OnShutdown() override { dispatcher_.Stop(); }
    void Summarize(std::vector<std::string>& lines) override;

private:
    void CompleteFetch(size_t index, std::string failure);
    // The remote set, or an error text when it cannot be read.
    std::optional<nlohmann::json> ReadRemote(std::string& error) const;
    std::optional<nlohmann::json> ReadCache() const;
    void WriteCache(const nlohmann::json& values);

    sdkcommon::Dispatcher dispatcher_;
    RuntimeConfig config_;
    std::vector<FetchRecord> fetches_;
    std::string initFailure_, fetchFailure_, nextFetchFailure_;
    double initDelay_ = 0.3, fetchDelay_ = 0.6;
    nlohmann::json overrides_ = nlohmann::json::object();
    std::optional<nlohmann::json> remoteValues_;
    std::optional<nlohmann::json> memoryCache_;
    bool cachePathSet_ = false;
    std::string cachePath_;
    int initRequests_ = 0;
    bool initialized_ = false, initFailed_ = false;
};

}  // namespace remoteconfig
