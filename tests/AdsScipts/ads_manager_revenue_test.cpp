// Revenue reports: each paid mediation impression gives one analytics event and one attribution
// record, with the exact fields in their order.
#include "tests/AdsScipts/ads_rig.h"

#include "packages/analytics/analytics_service.h"
#include "packages/attribution/attribution_service.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using adstest::Shows;
using adstest::Switches;
using nlohmann::ordered_json;

namespace {

const std::vector<ordered_json>& Impressions() { return analytics::AnalyticsService::Get()->sent(); }
const std::vector<ordered_json>& Revenues() { return attribution::AttributionService::Get()->sent(); }

void ExpectImpression(const ordered_json& e, const std::string& network, const std::string& unit,
                      const std::string& format, double revenue) {
    EXPECT_EQ(e["event"], "ad_impression");
    const ordered_json& p = e["params"];
    ASSERT_EQ(p.size(), 6u);
    const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p[i]["name"], names[i]) << i;
    EXPECT_EQ(p[0]["value"], "AppLovin");
    EXPECT_EQ(p[1]["value"], network);
    EXPECT_EQ(p[2]["value"], unit);
    EXPECT_EQ(p[3]["value"], format);
    EXPECT_EQ(p[4]["type"], "double");
    EXPECT_DOUBLE_EQ(p[4]["value"].get<double>(), revenue);
    EXPECT_EQ(p[5]["value"], "USD");
}

void ExpectRevenue(const ordered_json& r, const std::string& network, const std::string& unit,
                   const std::string& format, double revenue) {
    EXPECT_EQ(r["monetization_network"], network);
    EXPECT_EQ(r["mediation_network"], 3);
    EXPECT_DOUBLE_EQ(r["revenue"].get<double>(), revenue);
    EXPECT_EQ(r["currency"], "USD");
    const ordered_json& extra = r["additional_parameters"];
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra.begin().key(), "ad_unit");
    EXPECT_EQ(extra["ad_unit"], unit);
    EXPECT_EQ(extra["ad_type"], format);
}

}  // namespace

TEST(RevenueReports, EachPaidImpressionIsReportedToBoth) {
    AdsRig rig(Switches({"AdInter"}), adstest::RigOptions{.boot = false});
    rig.max().scripts().networks = {""};  // loaded ads name no network unless a show says so
    rig.Boot();
    sdkcommon::ShowScript first = Shows();
    first.revenue = 0.0123;
    first.network = "DemoBidder";
    sdkcommon::ShowScript second = Shows();
    second.revenue = 0.0042;
    second.network = "";  // the SDK names no network: passed on as it is
    rig.max().scripts().QueueShow("@inter", first);
    rig.max().scripts().QueueShow("@rewarded", second);

    rig.manager->ShowMaxInterstitial();
    rig.Step(2.0);
    rig.manager->ShowRewardedVideo(nullptr);
    rig.Step(2.0);

    ASSERT_EQ(Impressions().size(), 2u);
    ASSERT_EQ(Revenues().size(), 2u);
    ExpectImpression(Impressions()[0], "DemoBidder", rig.maxInter(), "INTER", 0.0123);
    ExpectRevenue(Revenues()[0], "DemoBidder", rig.maxInter(), "INTER", 0.0123);
    ExpectImpression(Impressions()[1], "", rig.maxRewarded(), "REWARDED", 0.0042);
    ExpectRevenue(Revenues()[1], "", rig.maxRewarded(), "REWARDED", 0.0042);
    // Nothing goes to the engine's log.
    EXPECT_EQ(rig.Logged("ad_impression"), 0);
}

// Second-network impressions are only logged by their formats, never reported.
TEST(RevenueReports, SecondNetworkImpressionsAreNotReported) {
    AdsRig rig(Switches({"AdmobIntertital"}));
    rig.manager->ShowAdmobInterstitial();
    rig.Step(2.0);
    EXPECT_EQ(rig.Logged("Interstitial ad received a paid event."), 1);
    EXPECT_TRUE(Impressions().empty());
    EXPECT_TRUE(Revenues().empty());
}

// The banner units share the SDK's events: the one subscription made with the first banner
// reports a paid event of the second unit once, under that unit's own identifier.
TEST(RevenueReports, SecondBannerUnitIsReportedOnceThroughTheFirstSubscription) {
    AdsRig rig(Switches({}));  // banners on the mediation network, both slots set up
    ASSERT_FALSE(rig.manager->isAdmobBanner);
    mediation::AdInfo info;
    info.adUnitIdentifier = rig.manager->MAX_ID.LovinBanner2;
    info.adFormat = "BANNER";
    info.networkName = "DemoExchange";
    info.revenue = 0.0002;
    // What the SDK raises for a paid impression of the second banner unit.
    mediation::Banner::OnAdRevenuePaidEvent.raise(info.adUnitIdentifier, info);
    ASSERT_EQ(Impressions().size(), 1u);
    ASSERT_EQ(Revenues().size(), 1u);
    ExpectImpression(Impressions()[0], "DemoExchange", info.adUnitIdentifier, "BANNER", 0.0002);
    ExpectRevenue(Revenues()[0], "DemoExchange", info.adUnitIdentifier, "BANNER", 0.0002);
}

// A long run on the demo's remote values and the SDKs' own seeded outcomes (loads that sometimes
// fail, ads of varying length, clicks): every paid mediation impression is reported exactly once
// to each service, and nothing logs an error.
TEST(RevenueReports, LongRunReportsEveryMediationImpression) {
    engine::testing::World w;
    engine::Object* root = nullptr;
    w.Build([&](engine::Scene& s) { root = &content::BuildAdsRoot(s); });
    AdsManager* m = root->GetComponent<AdsManager>();
    int rewards = 0;
    for (int i = 0; i < 60; ++i) {
        w.StepSeconds(5.0f, 0.05f);
        switch (i % 4) {
            case 0: m->ShowMaxInterstitial(); break;
            case 1: m->ShowAdmobInterstitial(); break;
            case 2: m->ShowRewardedVideo([&] { ++rewards; }); break;
            case 3: m->ShowInterstitial([&] { ++rewards; }); break;
        }
    }
    w.StepSeconds(10.0f, 0.05f);
    const auto& counters = mediation::MediationService::Get()->counters();
    EXPECT_GT(counters.impressions, 10);
    EXPECT_EQ(static_cast<int>(Impressions().size()), counters.impressions);
    EXPECT_EQ(static_cast<int>(Revenues().size()), counters.impressions);
    EXPECT_GT(rewards, 0);
    EXPECT_EQ(w.log().CountLevel(engine::LogLevel::Error), 0);
}
