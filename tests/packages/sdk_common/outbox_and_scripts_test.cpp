#include "packages/sdk_common/ad_script.h"
#include "packages/sdk_common/outbox.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {
// The process id keeps test runs that overlap out of each other's folders. The folder is removed
// but not created, so creating it is left to the outbox.
std::filesystem::path TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("cg-sdk-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// A malformed line makes parse throw and so fails the test, while a file that cannot be opened
// gives an empty list. The plain json type sorts its keys, so field order cannot be checked on
// these results.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<nlohmann::json> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}
}  // namespace

TEST(Outbox, WritesOneJsonObjectALineInOrderWithTheEnvelope) {
    engine::testing::World w;
    auto dir = TempDir("outbox");
    // Neither this folder nor its parent exists yet, so the write succeeds only if the outbox
    // creates the whole path.
    w.settings().outboxDir = (dir / "nested").string();
    w.StepSeconds(1.0f);
    sdkcommon::Outbox box("things.jsonl");
    // The ordered type keeps insertion order, and "z" goes in before "a" so that any alphabetical
    // sorting on the way to the file would show.
    nlohmann::ordered_json a;
    a["z"] = 1;
    a["a"] = "first";
    box.Write(a);
    box.Write({{"b", 2.5}});
    ASSERT_EQ(box.path(), (dir / "nested" / "things.jsonl").string());
    auto lines = ReadLines(box.path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[1]["seq"], 2);
    EXPECT_NEAR(lines[0]["uptime"].get<double>(), 1.0, 0.02);
    EXPECT_DOUBLE_EQ(lines[0]["timestamp"].get<double>(), w.utc());
    EXPECT_EQ(lines[0]["a"], "first");
    // Field order is kept as the SDK gave it, after the envelope.
    std::ifstream in(box.path());
    std::string first;
    std::getline(in, first);
    EXPECT_LT(first.find("\"seq\""), first.find("\"z\""));
    EXPECT_LT(first.find("\"z\""), first.find("\"a\""));
    EXPECT_EQ(box.records().size(), 2u);
    std::filesystem::remove_all(dir);
}

TEST(Outbox, WithoutAFolderKeepsRecordsInMemoryOnly) {
    engine::testing::World w;
    sdkcommon::Outbox box("x.jsonl");
    box.Write({{"k", "v"}});
    EXPECT_TRUE(box.path().empty());
    ASSERT_EQ(box.records().size(), 1u);
    EXPECT_EQ(box.records()[0]["k"], "v");
}

// The outbox file's name is ours: a link (or a second hard link) planted under it would send the
// records into another file, so it is refused and the records stay in memory.
TEST(Outbox, AFileThatIsALinkIsNotWrittenThrough) {
    struct Case {
        const char* what;
        void (*plant)(const std::filesystem::path& target, const std::filesystem::path& name);
    };
    const Case cases[] = {
        {"symbolic link", [](const auto& t, const auto& n) { std::filesystem::create_symlink(t, n); }},
        {"hard link", [](const auto& t, const auto& n) { std::filesystem::create_hard_link(t, n); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World w;
        auto dir = TempDir("outbox-link");
        std::filesystem::create_directories(dir);
        w.settings().outboxDir = dir.string();
        std::ofstream(dir / "precious.txt") << "precious\n";
        c.plant(dir / "precious.txt", dir / "analytics.jsonl");
        sdkcommon::Outbox box("analytics.jsonl");
        box.Write({{"event", "x"}});
        EXPECT_TRUE(box.fileFailed());
        EXPECT_TRUE(box.path().empty());
        EXPECT_EQ(box.records().size(), 1u);
        std::ifstream in(dir / "precious.txt");
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "precious");
        EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 1);
        std::filesystem::remove_all(dir);
    }
}

TEST(AdScripts, OneShotsBeforeRulesBeforeDefaultsAndTheMostSpecificKeyFirst) {
    engine::testing::World w;
    sdkcommon::SeededRandom rng;
    sdkcommon::AdScripts s;
    // With no chance of failure, the default draw at the end can be expected to load.
    s.defaults.failChance = 0;
    // Each script below gets its own delay, so the delay alone tells which one was picked.
    auto load = [](sdkcommon::LoadResult r, double delay) {
        sdkcommon::LoadScript l;
        l.result = r;
        l.delay = delay;
        return l;
    };
    s.SetLoadRule("*", load(sdkcommon::LoadResult::Silent, 9));
    s.SetLoadRule("@inter", load(sdkcommon::LoadResult::Failed, 8));
    // Queued from least to most specific, the reverse of the expected order, so a plain first-in,
    // first-out queue would fail the cases.
    s.QueueLoad("*", load(sdkcommon::LoadResult::Neither, 3));
    s.QueueLoad("@inter", load(sdkcommon::LoadResult::Loaded, 2));
    s.QueueLoad("unit-a", load(sdkcommon::LoadResult::Failed, 1));
    struct Case {
        const char* unit;
        const char* format;
        double delay;
    } cases[] = {
        {"unit-a", "inter", 1},  // the unit's own one-shot
        {"unit-a", "inter", 2},  // then the format's
        {"unit-a", "inter", 3},  // then the wildcard's
        {"unit-a", "inter", 8},  // one-shots used up: the format's standing rule
        {"unit-b", "banner", 9}, // another format: the wildcard rule
    };
    // The order of the cases matters: each of the first three requests uses up one one-shot, which
    // uncovers the next level for the following request.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(s.NextLoad(c.unit, c.format, rng).delay, c.delay) << c.unit << " " << c.format;
    // The wildcard rule would still answer this request with Silent after 9 s, so getting a
    // default result shows that the standing rules are gone.
    s.Clear();
    auto d = s.NextLoad("unit-b", "banner", rng);
    EXPECT_EQ(d.result, sdkcommon::LoadResult::Loaded);
    EXPECT_GE(d.delay, s.defaults.loadDelayMin);
    EXPECT_LE(d.delay, s.defaults.loadDelayMax);
}

TEST(AdScripts, DefaultTrafficFailsSometimesAndRepeatsWithTheSeed) {
    auto run = [](uint64_t seed) {
        sdkcommon::SeededRandom rng;
        rng.Seed(seed);
        sdkcommon::AdScripts s;
        std::string pattern;
        // One letter per request turns 60 outcomes into a string that can be compared whole
        // between seeds.
        for (int i = 0; i < 60; ++i) pattern += s.NextLoad("u", "inter", rng).result == sdkcommon::LoadResult::Failed ? 'F' : 'L';
        return pattern;
    };
    std::string a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
    auto fails = std::count(a.begin(), a.end(), 'F');
    // The bounds are loose, between 4 and 29 failures in 60 requests, so modest changes to the
    // default chance still pass.
    EXPECT_GT(fails, 3);
    EXPECT_LT(fails, 30);
}

TEST(AdScripts, ShowRevenueIsDrawnUnlessScriptedAndBannersPayLess) {
    sdkcommon::SeededRandom rng;
    sdkcommon::AdScripts s;
    sdkcommon::ShowScript scripted;
    scripted.revenue = 0.5;
    s.QueueShow("u", scripted);
    // The queued script serves one show. The next call for the same unit finds the queue empty and
    // draws its revenue from the default range.
    EXPECT_DOUBLE_EQ(*s.NextShow("u", "inter", rng).revenue, 0.5);
    double full = *s.NextShow("u", "inter", rng).revenue;
    EXPECT_GE(full, s.defaults.revenueMin);
    EXPECT_LE(full, s.defaults.revenueMax);
    EXPECT_LE(*s.NextShow("b", "banner", rng).revenue, s.defaults.revenueMax * s.defaults.bannerRevenueFactor);
}
