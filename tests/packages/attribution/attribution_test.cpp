/*
 * Logs two ad revenue records through the static attribution call and checks both places they end
 * up in: a file with one JSON line per record, and the service's in-memory list with its running
 * revenue total. The outbox folder is set before the first record, and the file is read back only
 * after the second.
 */
#include "packages/attribution/attribution_service.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

TEST(Attribution, AdRevenueRecordsGoToTheOutboxInOrder) {
    engine::testing::World w;
    auto dir = std::filesystem::temp_directory_path() / ("cg-attribution-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    w.settings().outboxDir = dir.string();
    attribution::AdRevenue r;
    r.monetizationNetwork = "DemoBidder";
    r.mediationNetwork = attribution::MediationNetwork::Max;
    r.revenue = 0.0042;
    attribution::Attribution::LogAdRevenue(r, {{"ad_unit", "inter-unit"}, {"ad_type", "INTER"}});
    // The same record object is reused, so its mediation network stays as set above.
    r.monetizationNetwork = "";  // an empty name is passed on unchanged
    r.revenue = 0.001;
    attribution::Attribution::LogAdRevenue(r, {{"ad_unit", "banner-unit"}, {"ad_type", "BANNER"}});

    std::ifstream in(dir / "attribution.jsonl");
    // The raw text is kept beside the parsed form because parsing sorts object keys: ad_type would
    // then come before ad_unit whatever the file says.
    std::vector<std::string> raw;
    for (std::string l; std::getline(in, l);) raw.push_back(l);
    ASSERT_EQ(raw.size(), 2u);
    auto a = nlohmann::json::parse(raw[0]);
    EXPECT_EQ(a["kind"], "ad_revenue");
    EXPECT_EQ(a["monetization_network"], "DemoBidder");
    // The network is written as its number, not as a name.
    EXPECT_EQ(a["mediation_network"], 3);
    EXPECT_DOUBLE_EQ(a["revenue"].get<double>(), 0.0042);
    // The test never sets a currency, so this is the record's default.
    EXPECT_EQ(a["currency"], "USD");
    EXPECT_EQ(a["additional_parameters"]["ad_unit"], "inter-unit");
    EXPECT_LT(raw[0].find("\"ad_unit\""), raw[0].find("\"ad_type\"")) << "parameters keep their order";
    auto b = nlohmann::json::parse(raw[1]);
    EXPECT_EQ(b["monetization_network"], "");
    EXPECT_EQ(b["seq"], 2);
    auto* s = attribution::AttributionService::Get();
    EXPECT_EQ(s->sent().size(), 2u);
    // 0.0042 + 0.001 = 0.0052, with a tolerance for binary rounding of the sum.
    EXPECT_NEAR(s->revenue(), 0.0052, 1e-12);
    std::filesystem::remove_all(dir);
}
