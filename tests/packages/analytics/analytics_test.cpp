// What the analytics stand-in would send: one JSON line per event, in order, parameters in order
// with their types; invalid events are dropped.
#include "packages/analytics/analytics_service.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {
// The process id in the name keeps parallel runs of the test binary apart, and the removal clears
// what an aborted run with the same id may have left. The folder is not created again here, so the
// test can pass only if something past this helper creates it.
std::filesystem::path TempDir() {
    auto d = std::filesystem::temp_directory_path() / ("cg-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    return d;
}
}  // namespace

TEST(Analytics, OutboxHoldsEventsInOrderWithOrderedTypedParameters) {
    engine::testing::World w;
    auto dir = TempDir();
    // Set before the first event, since the file is expected to hold all three.
    w.settings().outboxDir = dir.string();
    analytics::Analytics::LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                     {"ad_source", "DemoBidder"},
                                                     {"ad_unit_name", "inter-unit"},
                                                     {"ad_format", "INTER"},
                                                     {"value", 0.0031},
                                                     {"currency", "USD"}});
    // The short form takes one name and one value; the cast makes the value a double, so the
    // overload is not chosen through an int conversion.
    analytics::Analytics::LogEvent("level_start", "level", static_cast<double>(2));
    analytics::Analytics::LogEvent("menu_open");

    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // The parser throws on malformed text, so a line that is not one complete JSON document fails
    // the test here.
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    EXPECT_EQ(lines[1]["event"], "level_start");
    EXPECT_EQ(lines[2]["event"], "menu_open");
    // Sequence numbers start at 1, so the third event carries 3.
    EXPECT_EQ(lines[2]["seq"], 3);
    // Parameters are checked by index as records of name, type and value. A JSON object would not
    // do, because nlohmann::json sorts object keys and the logged order would be lost.
    const auto& p = lines[0]["params"];
    ASSERT_EQ(p.size(), 6u);
    const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p[i]["name"], names[i]);
    EXPECT_EQ(p[0]["type"], "string");
    EXPECT_EQ(p[0]["value"], "AppLovin");
    EXPECT_EQ(p[4]["type"], "double");
    EXPECT_DOUBLE_EQ(p[4]["value"].get<double>(), 0.0031);
    EXPECT_TRUE(lines[2]["params"].empty());
    ASSERT_EQ(analytics::AnalyticsService::Get()->sent().size(), 3u) << "kept in memory too";
    std::filesystem::remove_all(dir);
}

TEST(Analytics, InvalidEventsAreDroppedAndCollectionCanBeSwitchedOff) {
    engine::testing::World w;
    // The first four cases break the event name (empty, leading digit, space, 41 characters) and
    // keep a good parameter name. The last does the reverse, with a hyphen in the parameter name.
    struct Case {
        std::string name;
        std::string param;
    } bad[] = {{"", "p"}, {"1starts_with_digit", "p"}, {"has space", "p"}, {std::string(41, 'a'), "p"}, {"ok", "bad-param"}};
    for (const auto& c : bad) analytics::Analytics::LogEvent(c.name, c.param, "x");
    auto* s = analytics::AnalyticsService::Get();
    EXPECT_TRUE(s->sent().empty());
    // Five bad events give five drops and one warning each.
    EXPECT_EQ(s->dropped(), 5);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Warning), 5);
    analytics::Analytics::SetAnalyticsCollectionEnabled(false);
    // This name passes the checks, as the same call succeeds below, so the empty list here is due
    // to the switch alone.
    analytics::Analytics::LogEvent("valid_event");
    EXPECT_TRUE(s->sent().empty());
    analytics::Analytics::SetAnalyticsCollectionEnabled(true);
    analytics::Analytics::LogEvent("valid_event");
    EXPECT_EQ(s->sent().size(), 1u);
    EXPECT_TRUE(s->outbox().path().empty()) << "no outbox folder: memory only";
}
