/*
 * Carries out initialisation and configuration fetches on behalf of the static facades, which look
 * up the running engine's backend on each call and forward to it. Initialize and Fetch only record
 * the request and schedule a callback; CompleteFetch later settles the outcome from the state at
 * that moment. It tries the remote set first, then the cache, then an empty set, and puts the
 * result in config_, which appConfig() exposes. Initialisation has to have completed by the time a
 * fetch completes, not by the time it is requested. ReadCache and WriteCache both go through
 * cachePath(), so they agree on where the cache lives.
 */
#include "packages/remote_config/remote_config_backend.h"

#include "packages/sdk_common/outbox.h"
#include "packages/sdk_common/service_access.h"

#include "engine/core/files.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>

namespace remoteconfig {

namespace {
// The cache holds the values and their date, written compact: a generous bound over the values' own.
constexpr size_t kMaxCacheBytes = 4 * kMaxValueBytes;

// A preference store "in memory" (":memory:..." paths, the test fixture's) has no folder to put
// the cache in; its cache lives in this process-wide map instead, which stands in for the disk:
// it outlives a simulated restart (a new engine) exactly as the in-memory store's saved image does.
constexpr const char* kMemoryPrefix = ":memory:";
std::map<std::string, nlohmann::json>& MemoryDisk() {
    static std::map<std::string, nlohmann::json> disk;
    return disk;
}
// Searching backwards from position 0 can match only at the start, so this is a prefix test that
// does not scan the rest of the path.
bool IsMemoryPath(const std::string& p) { return p.rfind(kMemoryPrefix, 0) == 0; }

const char* OriginName(ConfigOrigin o) {
    switch (o) {
        case ConfigOrigin::Default: return "default";
        case ConfigOrigin::Cached: return "cached";
        case ConfigOrigin::Remote: return "remote";
    }
    // Reached only for a value outside the enumerators.
    return "default";
}
}  // namespace

// ---- facades ----

engine::Task<bool> CloudServices::InitializeAsync() {
    if (auto* b = RemoteConfigBackend::Get()) return b->Initialize();
    // Without an engine there is no dispatcher to complete the task later, so it is returned
    // already failed.
    engine::Task<bool> t;
    t.Fail("no engine is running");
    return t;
}

bool CloudServices::IsInitialized() {
    auto* b = RemoteConfigBackend::Get();
    return b && b->initialized();
}

void RemoteConfigService::FetchConfigsJson(nlohmann::json user, nlohmann::json app) {
    // With no engine the request is dropped and FetchCompleted is not raised.
    if (auto* b = RemoteConfigBackend::Get()) b->Fetch(std::move(user), std::move(app));
}

const RuntimeConfig& RemoteConfigService::appConfig() {
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no backend.
    static const RuntimeConfig empty;
    auto* b = RemoteConfigBackend::Get();
    return b ? b->config() : empty;
}

// ---- backend ----

RemoteConfigBackend* RemoteConfigBackend::Get() { return sdkcommon::ServiceOrNull<RemoteConfigBackend>(); }

std::string RemoteConfigBackend::cachePath() const {
    // An explicitly set path wins even when empty, and an empty one leaves only memoryCache_ in
    // use.
    if (cachePathSet_) return cachePath_;
    auto* e = engine::Engine::currentOrNull();
    if (!e) return {};
    const std::string& prefs = e->settings().prefsPath;
    // Preferences at "save.json" give "save.json.remote-config.json". Preferences at ":memory:a"
    // come here only without an outbox folder, and the result keeps its ":memory:" prefix, by
    // which ReadCache and WriteCache recognise it.
    if (!prefs.empty() && (!IsMemoryPath(prefs) || e->settings().outboxDir.empty())) return prefs + ".remote-config.json";
    if (!e->settings().outboxDir.empty())
        return (std::filesystem::path(e->settings().outboxDir) / "remote-config-cache.json").string();
    return {};
}

engine::Task<bool> RemoteConfigBackend::Initialize() {
    ++initRequests_;
    engine::Task<bool> task;
    dispatcher_.Schedule(initDelay_, [this, task]() mutable {
        // initFailure_ is read when the delay has passed, so a FailInitialization call made after
        // the request still decides the outcome.
        if (!initFailure_.empty()) {
            initFailed_ = true;
            task.Fail(initFailure_);
            return;
        }
        initialized_ = true;
        initFailed_ = false;
        task.Complete(true);
    });
    return task;
}

void RemoteConfigBackend::Fetch(nlohmann::json user, nlohmann::json app) {
    fetches_.push_back({std::move(user), std::move(app), {}, false});
    fetches_.back().response.status = ConfigRequestStatus::Pending;
    // The callback keeps an index, not a pointer, because later fetches can grow the vector and
    // move its records.
    const size_t index = fetches_.size() - 1;
    std::string failure;
    // The one-shot failure is taken and cleared at request time, so it belongs to this fetch even
    // if another completes first. It goes before the standing failure, which stays set.
    if (!nextFetchFailure_.empty()) failure = std::exchange(nextFetchFailure_, {});
    else if (!fetchFailure_.empty()) failure = fetchFailure_;
    // With the default delays, a fetch requested together with the initialisation completes at 0.6
    // s, after the services came up at 0.3 s, and so passes the check in CompleteFetch.
    dispatcher_.Schedule(fetchDelay_, [this, index, failure] { CompleteFetch(index, failure); });
}

std::optional<nlohmann::json> RemoteConfigBackend::ReadRemote(std::string& error) const {
    nlohmann::json values;
    if (remoteValues_) {
        // Copied, so that the overrides laid on below do not alter the scripted set.
        values = *remoteValues_;
    } else {
        auto* e = engine::Engine::currentOrNull();
        const std::string path = e ? e->settings().remoteConfigPath : std::string();
        if (path.empty()) {
            values = BuiltInValues();
        } else {
            std::string text;
            engine::files::ReadStatus read = engine::files::ReadFile(path, text, kMaxValueBytes);
            bool refused = read == engine::files::ReadStatus::TooLarge;
            if (refused)
                error = fmt::format("the remote values are larger than {} bytes", kMaxValueBytes);
            else if (read != engine::files::ReadStatus::Ok)
                error = "the remote values cannot be read";
            std::optional<nlohmann::json> parsed;
            // Parsed only after a good read; otherwise parsed stays empty and the error set above
            // is kept.
            if (read == engine::files::ReadStatus::Ok) parsed = ParseRemoteValues(text, error, &refused);
            if (!parsed) {
                // Only a breach of the limits is logged here. A missing file or malformed text is
                // reported through the error alone.
                if (refused)
                    engine::LogWarning("remote config: the remote values in {} are refused: {}", path, error);
                return std::nullopt;
            }
            values = std::move(*parsed);
        }
    }
    // Needed for scripted values, which may be JSON of any type; the other two sources are objects
    // by now.
    if (!values.is_object()) {
        error = "the remote values are not a JSON object";
        return std::nullopt;
    }
    // Laid on last, so an override replaces a remote value of the same key: AdInter true with an
    // override of false is served as false. The merged set is also what gets cached.
    for (auto it = overrides_.begin(); it != overrides_.end(); ++it) values[it.key()] = it.value();
    return values;
}

std::optional<nlohmann::json> RemoteConfigBackend::ReadCache() const {
    const std::string path = cachePath();
    if (path.empty()) return memoryCache_;
    if (IsMemoryPath(path)) {
        auto it = MemoryDisk().find(path);
        if (it == MemoryDisk().end()) return std::nullopt;
        // The stored document has the same shape as the file: the values sit under "values",
        // beside their date.
        auto values = it->second.find("values");
        if (values == it->second.end() || !values->is_object()) return std::nullopt;
        return *values;
    }
    std::string text;
    switch (engine::files::ReadFile(path, text, kMaxCacheBytes)) {
        case engine::files::ReadStatus::Ok:
            break;
        // No cache yet is the normal state before a first successful fetch, so it gives no
        // warning.
        case engine::files::ReadStatus::Missing:
            return std::nullopt;
        case engine::files::ReadStatus::TooLarge:
            engine::LogWarning("remote config: the cached values are larger than {} bytes and are ignored",
                               kMaxCacheBytes);
            return std::nullopt;
        default:
            engine::LogWarning("remote config: the cached values are unreadable and are ignored");
            return std::nullopt;
    }
    // The cache wraps the values in one more level.
    std::string error;
    bool refused = false;
    // Values nested 64 levels deep make a document of 65, hence the one extra level allowed.
    std::optional<nlohmann::json> doc =
        ParseRemoteValues(text, error, &refused, kMaxValueDepth + 1, kMaxCacheBytes);
    if (refused) {
        // The size was bounded by the read: only the nesting can be over.
        engine::LogWarning(
            "remote config: the cached values are nested deeper than {} levels and are ignored",
            kMaxValueDepth);
        return std::nullopt;
    }
    // The contains test must come first, since operator[] on a non-const object would insert a
    // missing key.
    if (!doc || !doc->contains("values") || !(*doc)["values"].is_object()) {
        engine::LogWarning("remote config: the cached values are unreadable and are ignored");
        return std::nullopt;
    }
    return (*doc)["values"];
}

void RemoteConfigBackend::WriteCache(const nlohmann::json& values) {
    // Kept whatever the path, but ReadCache uses it only while cachePath() is empty.
    memoryCache_ = values;
    const std::string path = cachePath();
    if (path.empty()) return;
    nlohmann::json doc = {{"saved_utc", sdkcommon::UtcNow()}, {"values", values}};
    if (IsMemoryPath(path)) {
        MemoryDisk()[path] = std::move(doc);
        return;
    }
    // Compact (an indented dump grows with the nesting), and text that is not UTF-8 replaced
    // rather than thrown on.
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Returning here leaves an earlier cache file as it was.
    if (text.size() > kMaxCacheBytes) {
        engine::LogWarning("remote config: the values are too large to cache");
        return;
    }
    text += '\n';
    // Written beside and renamed over, so a crash never leaves half a cache.
    std::string error;
    // A failed write is only logged; the fetch still counts as a success.
    if (!engine::files::ReplaceFile(path, text, &error))
        engine::LogWarning("remote config: the cache cannot be written ({})", error);
}

void RemoteConfigBackend::CompleteFetch(size_t index, std::string failure) {
    // The first reason found is kept: a scripted failure, then missing initialisation, then no
    // connection, then a read error.
    if (failure.empty() && !initialized_) failure = "the cloud services are not initialized";
    auto* e = engine::Engine::currentOrNull();
    if (failure.empty() && e && e->settings().internetReachability == 0) failure = "no internet connection";
    std::optional<nlohmann::json> remote;
    if (failure.empty()) remote = ReadRemote(failure);

    ConfigResponse response;
    if (remote) {
        // The cache is written before Assign, which moves the values away.
        WriteCache(*remote);
        config_.Assign(std::move(*remote), ConfigOrigin::Remote);
        response.requestOrigin = ConfigOrigin::Remote;
        response.status = ConfigRequestStatus::Success;
    } else if (auto cached = ReadCache()) {
        config_.Assign(std::move(*cached), ConfigOrigin::Cached);
        response.requestOrigin = ConfigOrigin::Cached;
        // The status is Failed although values are served; requestOrigin tells a listener that
        // they came from the cache.
        response.status = ConfigRequestStatus::Failed;
        response.error = failure;
    } else {
        // Values from an earlier fetch are dropped here too, so the getters fall back to their
        // defaults.
        config_.Assign(nlohmann::json::object(), ConfigOrigin::Default);
        response.requestOrigin = ConfigOrigin::Default;
        response.status = ConfigRequestStatus::Failed;
        response.error = failure;
    }
    if (index < fetches_.size()) {
        fetches_[index].response = response;
        fetches_[index].completed = true;
    }
    // Raised last, so listeners already see the new config_ and the finished record. The response
    // is a local, so a listener that starts another fetch cannot invalidate it by growing
    // fetches_.
    RemoteConfigService::FetchCompleted.raise(response);
}

void RemoteConfigBackend::Summarize(std::vector<std::string>& lines) {
    int done = 0;
    // Failed fetches count as completed; only those still waiting for their callback do not.
    for (const auto& f : fetches_) done += f.completed;
    // initialized_ is tested first, so a failed retry after a success still reads as initialised.
    std::string init = initialized_ ? "initialised" : initFailed_ ? "initialisation failed" : "not initialised";
    lines.push_back(fmt::format("remote cfg  cloud services {}, {} fetches ({} completed), values {}", init,
                                fetches_.size(), done, OriginName(config_.origin())));
}

}  // namespace remoteconfig
