// The remote-configuration stand-in: asynchronous cloud-services start that may fail, fetches
// with attribute records, the completion event and its origins (remote, cached, default), the
// disk cache across a restart, and typed getters with defaults.
#include "packages/remote_config/remote_config_backend.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

using remoteconfig::ConfigOrigin;
using remoteconfig::RemoteConfigService;

namespace {

// Carries no fields, and the fetch record shows it as an empty JSON object.
struct UserAttributes {};
struct AppAttributes {
    std::string build = "demo";
};
// The JSON library finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as AppAttributes.
void to_json(nlohmann::json& j, const AppAttributes& a) { j = {{"build", a.build}}; }

// The start-up the game's remote switches run: wait for the services, subscribe, fetch.
struct StartUp : engine::Behaviour {
    std::vector<remoteconfig::ConfigResponse> responses;
    std::string initError;
    bool initOk = false;
    void Start() override { StartCoroutine(Run()); }
    engine::Routine Run() {
        // Suspends the routine until the services have answered, so the rest runs in a later frame
        // and not inside Start.
        auto r = co_await remoteconfig::CloudServices::InitializeAsync();
        initOk = r.ok;
        initError = r.error;
        // Subscribes before the fetch, so its completion cannot be missed. The fetch is sent even
        // when the initialisation failed, and the outcome is kept only in initOk and initError.
        RemoteConfigService::FetchCompleted.add(this, &StartUp::OnFetched);
        RemoteConfigService::FetchConfigs(UserAttributes{}, AppAttributes{});
    }
    void OnFetched(const remoteconfig::ConfigResponse& r) { responses.push_back(r); }
    // Removes the same object and method pair that Run added, so that no event reaches a destroyed
    // component.
    void OnDestroy() override { RemoteConfigService::FetchCompleted.remove(this, &StartUp::OnFetched); }
};

std::filesystem::path TempDir(const char* name) {
    // The process id keeps test runs at the same time apart. Anything left under that name by an
    // earlier run is deleted, so each test begins with an empty directory.
    auto d = std::filesystem::temp_directory_path() / (std::string("cg-rc-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// The stream is a temporary that is destroyed at the end of the statement, so the file is flushed
// and closed before the function returns.
void WriteFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

}  // namespace

TEST(CloudServices, InitialisationCompletesLaterAndCanBeToldToFail) {
    engine::testing::World w;
    auto t = remoteconfig::CloudServices::InitializeAsync();
    EXPECT_FALSE(t.done());
    w.StepSeconds(1.0f);
    ASSERT_TRUE(t.done());
    EXPECT_TRUE(t.result().ok);
    // Set after a first success on purpose: a later InitializeAsync call must report the new
    // failure and not repeat the earlier result.
    remoteconfig::RemoteConfigBackend::Get()->FailInitialization("project not linked");
    auto f = remoteconfig::CloudServices::InitializeAsync();
    w.StepSeconds(1.0f);
    ASSERT_TRUE(f.done());
    EXPECT_FALSE(f.result().ok);
    EXPECT_EQ(f.result().error, "project not linked");
}

TEST(RemoteConfig, StartUpRoutineFetchesRemoteValuesFromTheGivenFile) {
    engine::testing::World w;
    auto dir = TempDir("file");
    WriteFile(dir / "values.json", R"({"AdInter": true, "InGameADTime": 42.5, "someKey": "from file", "Count": 7})");
    w.settings().remoteConfigPath = (dir / "values.json").string();
    auto& s = w.Create("settings").AddComponent<StartUp>();
    // After a single frame the routine is still waiting for the services, so no response can have
    // arrived.
    w.StepFrames(1);
    EXPECT_TRUE(s.responses.empty());
    w.StepSeconds(2.0f);
    EXPECT_TRUE(s.initOk);
    ASSERT_EQ(s.responses.size(), 1u);
    EXPECT_EQ(s.responses[0].requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(s.responses[0].status, remoteconfig::ConfigRequestStatus::Success);
    const auto& c = RemoteConfigService::appConfig();
    EXPECT_TRUE(c.GetBool("AdInter", false));
    EXPECT_FALSE(c.GetBool("AdmobBanner", false)) << "a key the file lacks reads its default";
    EXPECT_FLOAT_EQ(c.GetFloat("InGameADTime", 0), 42.5f);
    EXPECT_EQ(c.GetString("someKey", "defaultValue"), "from file");
    // Typed getters: another type gives the default; floats take whole numbers.
    EXPECT_EQ(c.GetBool("someKey", true), true);
    // The stored 42.5 is not a whole number, so GetInt returns the caller's default of -1 and does
    // not round or cut it.
    EXPECT_EQ(c.GetInt("InGameADTime", -1), -1);
    EXPECT_EQ(c.GetInt("Count", 0), 7);
    EXPECT_FLOAT_EQ(c.GetFloat("Count", 0), 7.0f);
    // A number is not turned into text either. The one conversion accepted here is a whole number
    // read as a float, as with Count, 7 and 7.0.
    EXPECT_EQ(c.GetString("Count", "none"), "none");
    // The attributes went with the fetch.
    const auto& f = remoteconfig::RemoteConfigBackend::Get()->fetches();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].userAttributes, nlohmann::json::object());
    EXPECT_EQ(f[0].appAttributes["build"], "demo");
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, WithoutAFileTheBuiltInSetIsServed) {
    engine::testing::World w;
    remoteconfig::CloudServices::InitializeAsync();
    w.StepSeconds(0.5f);
    RemoteConfigService::FetchConfigs(UserAttributes{}, UserAttributes{});
    w.StepSeconds(1.0f);
    const auto& c = RemoteConfigService::appConfig();
    EXPECT_EQ(c.origin(), ConfigOrigin::Remote);
    for (auto it = remoteconfig::BuiltInValues().begin(); it != remoteconfig::BuiltInValues().end(); ++it)
        EXPECT_TRUE(c.HasKey(it.key())) << it.key();
    // Together with the loop this proves that the key sets are equal: each built-in key is
    // present, and the equal sizes leave no room for an extra one.
    EXPECT_EQ(c.GetKeys().size(), remoteconfig::BuiltInValues().size());
}

TEST(RemoteConfig, FailedFetchesServeTheCacheOrTheDefaults) {
    engine::testing::World w;
    auto dir = TempDir("cache");
    w.settings().outboxDir = dir.string();
    // Starts the services, applies the fault and then fetches, so that prepare affects the fetch
    // and not the initialisation. The handler refers to the local list got, so it must be removed
    // before the lambda returns.
    auto fetch = [&](const std::function<void()>& prepare) {
        std::vector<remoteconfig::ConfigResponse> got;
        int id = RemoteConfigService::FetchCompleted.addFn([&](const remoteconfig::ConfigResponse& r) { got.push_back(r); });
        remoteconfig::CloudServices::InitializeAsync();
        w.StepSeconds(0.5f);
        if (prepare) prepare();
        RemoteConfigService::FetchConfigs(UserAttributes{}, UserAttributes{});
        EXPECT_TRUE(got.empty()) << "the completion never comes inside the request";
        w.StepSeconds(1.0f);
        RemoteConfigService::FetchCompleted.removeFn(id);
        EXPECT_EQ(got.size(), 1u);
        // EXPECT does not stop the lambda, so an empty list yields a default response instead of
        // an access to a missing element.
        return got.empty() ? remoteconfig::ConfigResponse{} : got[0];
    };
    auto* b = remoteconfig::RemoteConfigBackend::Get();
    // Nothing cached yet: a failure gives the defaults.
    b->FailNextFetch("server error");
    auto r = fetch(nullptr);
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(r.status, remoteconfig::ConfigRequestStatus::Failed);
    EXPECT_EQ(r.error, "server error");
    EXPECT_EQ(RemoteConfigService::appConfig().GetString("someKey", "defaultValue"), "defaultValue");
    EXPECT_FALSE(RemoteConfigService::appConfig().GetBool("AdInter", false));

    // This text comes from no default, so finding it again after a restart shows that the values
    // were read from the cache.
    b->SetOverride("someKey", "fresh");
    EXPECT_EQ(fetch(nullptr).requestOrigin, ConfigOrigin::Remote);
    ASSERT_TRUE(std::filesystem::exists(dir / "remote-config-cache.json"));

    // A new process: the cache on disk serves every kind of failure.
    struct Case {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"scripted failure", [] { remoteconfig::RemoteConfigBackend::Get()->FailFetches("down"); }},
        {"offline", [&] { w.settings().internetReachability = 0; }},
        {"initialisation failed", [] { remoteconfig::RemoteConfigBackend::Get()->FailInitialization("x"); }},
    };
    for (const auto& c : cases) {
        w.Restart();
        // Undoes the offline case, whose setting would otherwise carry over into the next turn.
        w.settings().internetReachability = 2;
        // Fetched again after the restart; the pointer b was taken before it.
        auto* fresh = remoteconfig::RemoteConfigBackend::Get();
        // An initialisation failure has to be in place before fetch calls InitializeAsync. Its
        // prepare function would run after the services are up, too late to matter, so it is
        // applied here and nullptr is passed on the next line.
        if (std::string(c.what) == "initialisation failed") fresh->FailInitialization("x");
        auto got = fetch(std::string(c.what) == "initialisation failed" ? nullptr : c.prepare);
        EXPECT_EQ(got.requestOrigin, ConfigOrigin::Cached) << c.what;
        EXPECT_EQ(RemoteConfigService::appConfig().GetString("someKey", ""), "fresh") << c.what;
        EXPECT_EQ(RemoteConfigService::appConfig().origin(), ConfigOrigin::Cached) << c.what;
    }
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, AnUnreadableRemoteFileFailsTheFetch) {
    engine::testing::World w;
    auto dir = TempDir("broken");
    WriteFile(dir / "values.json", "{ not json");
    w.settings().remoteConfigPath = (dir / "values.json").string();
    remoteconfig::CloudServices::InitializeAsync();
    w.StepSeconds(0.5f);
    RemoteConfigService::FetchConfigs(UserAttributes{}, UserAttributes{});
    w.StepSeconds(1.0f);
    // There is no cache in this world, so the refused file leaves only the defaults.
    EXPECT_EQ(RemoteConfigService::appConfig().origin(), ConfigOrigin::Default);
    EXPECT_EQ(remoteconfig::RemoteConfigBackend::Get()->fetches()[0].response.error, "the remote values are not a JSON object");
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, TheCacheLivesNextToThePreferenceFile) {
    engine::testing::World w;
    w.settings().prefsPath = "/tmp/some/prefs.db";
    w.settings().outboxDir = "/tmp/outbox";
    // The preference path wins over the outbox directory, which serves only when that path is
    // empty; with neither, the cache path is empty too. The path follows the current settings, as
    // the changes between these checks show.
    EXPECT_EQ(remoteconfig::RemoteConfigBackend::Get()->cachePath(), "/tmp/some/prefs.db.remote-config.json");
    w.settings().prefsPath.clear();
    EXPECT_EQ(remoteconfig::RemoteConfigBackend::Get()->cachePath(), "/tmp/outbox/remote-config-cache.json");
    w.settings().outboxDir.clear();
    EXPECT_EQ(remoteconfig::RemoteConfigBackend::Get()->cachePath(), "");
}

TEST(RemoteConfig, WithAnInMemoryStoreTheCacheOutlivesASimulatedRestart) {
    engine::testing::World w;
    // The test depends on a store without a file. Calling rfind with position 0 checks that the
    // path starts with ":memory:".
    ASSERT_EQ(w.settings().prefsPath.rfind(":memory:", 0), 0u) << "the fixture keeps its store in memory";
    remoteconfig::CloudServices::InitializeAsync();
    w.StepSeconds(0.5f);
    RemoteConfigService::FetchConfigs(UserAttributes{}, UserAttributes{});
    w.StepSeconds(1.0f);
    w.Restart();
    remoteconfig::RemoteConfigBackend::Get()->FailFetches("down");
    // The services are not initialised again after the restart. The fetch still completes and
    // answers from the cache.
    RemoteConfigService::FetchConfigs(UserAttributes{}, UserAttributes{});
    w.StepSeconds(1.0f);
    EXPECT_EQ(RemoteConfigService::appConfig().origin(), ConfigOrigin::Cached);
    // The default passed is false, so true can only come from the built-in values fetched before
    // the restart.
    EXPECT_TRUE(RemoteConfigService::appConfig().GetBool("AdInter", false));
}

// ---- values from outside: limits, the cache on disk ----

namespace {
// The depth counts the object as well, so Nested(3) gives {"a":[[]]}. It must be at least 2: with
// 1 there would be no value after the colon, and 0 would turn into a huge repeat count in the cast
// to size_t.
std::string Nested(int depth) {
    // {"a": [[...]]}: the object is level 1.
    return "{\"a\":" + std::string(static_cast<size_t>(depth - 1), '[') +
           std::string(static_cast<size_t>(depth - 1), ']') + "}";
}

// Initialises the services and fetches once; returns the origin the values came from.
ConfigOrigin FetchOnce(engine::testing::World& w) {
    // The half second lets the initialisation finish and the full second lets the fetch finish.
    // The result is read from appConfig, so no subscription is needed.
    remoteconfig::CloudServices::InitializeAsync();
    w.StepSeconds(0.5f);
    RemoteConfigService::FetchConfigs(UserAttributes{}, UserAttributes{});
    w.StepSeconds(1.0f);
    return RemoteConfigService::appConfig().origin();
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(RemoteConfig, ValuesOverTheLimitsAreRefusedWithOneWarningAndTheFetchFails) {
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    // The 500 brackets are text inside a string, so the real depth is 1. A check that merely
    // counted brackets would refuse this value.
    const std::string bracketsInText = "{\"a\":\"" + std::string(500, '[') + "\"}";
    // The filling alone has the size of the limit, and the JSON around it adds 8 characters, so
    // the text is just over.
    const std::string large = "{\"a\":\"" + std::string(remoteconfig::kMaxValueBytes, 'x') + "\"}";
    const std::vector<Case> cases = {
        {"64 levels", Nested(64), true},  {"brackets inside a string", bracketsInText, true},
        {"65 levels", Nested(65), false}, {"60000 levels", Nested(60000), false},
        {"over 1 MB", large, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World w;
        auto dir = TempDir("limits");
        w.settings().outboxDir = dir.string();
        WriteFile(dir / "values.json", c.text);
        w.settings().remoteConfigPath = (dir / "values.json").string();
        // Compared as a difference, so warnings logged by the world before the fetch do not count.
        const int warningsBefore = w.log().CountLevel(engine::LogLevel::Warning);
        EXPECT_EQ(FetchOnce(w), c.accepted ? ConfigOrigin::Remote : ConfigOrigin::Default);
        EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning) - warningsBefore, c.accepted ? 0 : 1);
        // The cache file appears only for accepted values: a refused text must never be stored, or
        // it would be served at the next failure.
        EXPECT_EQ(std::filesystem::exists(dir / "remote-config-cache.json"), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(remoteconfig::RemoteConfigBackend::Get()->fetches()[0].response.status,
                      remoteconfig::ConfigRequestStatus::Failed);
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(RemoteConfig, ARefusedFetchServesTheSoundCache) {
    engine::testing::World w;
    auto dir = TempDir("refused-cache");
    w.settings().outboxDir = dir.string();
    WriteFile(dir / "values.json", R"({"someKey": "cached"})");
    w.settings().remoteConfigPath = (dir / "values.json").string();
    ASSERT_EQ(FetchOnce(w), ConfigOrigin::Remote);
    // 100 levels are over the limit of 64. The file is replaced after the good values were cached,
    // so the second fetch is refused while the cache still holds "cached".
    WriteFile(dir / "values.json", Nested(100));
    // The restart makes the second fetch depend on the stored cache and not on values already held
    // by the running service.
    w.Restart();
    EXPECT_EQ(FetchOnce(w), ConfigOrigin::Cached);
    EXPECT_EQ(RemoteConfigService::appConfig().GetString("someKey", ""), "cached");
    std::filesystem::remove_all(dir);
}

// A cache left on disk by an older build (or anyone) is read with the same limits: an offline
// start with a deep one gets the defaults and one warning.
TEST(RemoteConfig, ADeepCacheOnDiskIsIgnoredOffline) {
    engine::testing::World w;
    auto dir = TempDir("deep-cache");
    w.settings().outboxDir = dir.string();
    w.settings().internetReachability = 0;
    // The values sit one level down in the cache's own object, beside the time of saving, so the
    // whole text is 60001 levels deep.
    WriteFile(dir / "remote-config-cache.json", "{\"saved_utc\":1,\"values\":" + Nested(60000) + "}");
    const int warningsBefore = w.log().CountLevel(engine::LogLevel::Warning);
    EXPECT_EQ(FetchOnce(w), ConfigOrigin::Default);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning) - warningsBefore, 1);
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, TheCacheIsWrittenCompactWithoutFollowingALink) {
    engine::testing::World w;
    auto dir = TempDir("compact");
    w.settings().outboxDir = dir.string();
    WriteFile(dir / "precious.txt", "precious");
    // The link occupies the temporary name the cache is written under. Opening that name and
    // writing through it would overwrite precious.txt, which is why its content is checked after
    // the fetch.
    std::filesystem::create_symlink(dir / "precious.txt", dir / "remote-config-cache.json.tmp");
    // Written with line breaks and spaces, so a cache that merely copied the source text would not
    // pass the compact check below.
    WriteFile(dir / "values.json", "{\n  \"a\": [[[1]]],\n  \"someKey\": \"text\"\n}\n");
    w.settings().remoteConfigPath = (dir / "values.json").string();
    ASSERT_EQ(FetchOnce(w), ConfigOrigin::Remote);
    EXPECT_EQ(ReadAll(dir / "precious.txt"), "precious");
    EXPECT_FALSE(std::filesystem::exists(dir / "remote-config-cache.json.tmp"));
    const std::string cache = ReadAll(dir / "remote-config-cache.json");
    EXPECT_NE(cache.find("\"a\":[[[1]]]"), std::string::npos) << cache;
    // The first line break must also be the last character, which means the file holds exactly
    // one, at its end.
    EXPECT_EQ(cache.find('\n'), cache.size() - 1) << "one line: " << cache;
    std::filesystem::remove_all(dir);
}
