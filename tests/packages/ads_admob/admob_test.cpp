// The second network stand-in as its callers see it: the adapter map, static loads with
// completion callbacks (ad, error or neither), per-ad events, paid values in micro-units, banner
// views, and the focus taken by full-screen ads.
#include "packages/ads_admob/admob_service.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes focus changes into the same vector the ad callbacks append to, so a test can assert their
// order relative to ad events. While out is null, changes are dropped; the owner-death test leaves
// it so, since that component serves purely as a callback owner.
struct FocusWatch : engine::Component {
    std::vector<std::string>* out = nullptr;
    void OnApplicationFocus(bool f) override {
        if (out) out->push_back(f ? "focus on" : "focus off");
    }
};

class AdmobTest : public ::testing::Test {
protected:
    // w is a member and therefore already built here, so the service is fetched for this test's
    // own world. The watcher gets its target before any ad is shown, or an early focus change
    // would be lost.
    void SetUp() override {
        svc = admob::AdmobService::Get();
        w.Create("watch").AddComponent<FocusWatch>().out = &seen;
    }
    // Queues one load outcome. The key is either an ad unit id or a format key such as
    // "@rewarded", which answers a load of that format whatever its unit is called.
    void Script(const char* key, sdkcommon::LoadResult r, double delay = 0.2, std::string message = {}) {
        sdkcommon::LoadScript s;
        s.result = r;
        s.delay = delay;
        s.errorMessage = std::move(message);
        svc->scripts().QueueLoad(key, s);
    }
    // Revenue is given in whole currency units and comes back in the paid event as micro-units:
    // 0.0025 becomes 2500, 0.01 becomes 10000.
    void ScriptShow(const char* key, double duration, bool click, double revenue) {
        sdkcommon::ShowScript s;
        s.duration = duration;
        s.click = click;
        s.revenue = revenue;
        svc->scripts().QueueShow(key, s);
    }
    // Loads an interstitial that the script lets load, and returns it.
    std::shared_ptr<admob::InterstitialAd> LoadInter(const char* unit) {
        Script(unit, sdkcommon::LoadResult::Loaded);
        std::shared_ptr<admob::InterstitialAd> got;
        // The callback writes to a local by reference, so the step below has to deliver it before
        // the function returns. Stepping 0.3 s passes Script's default delay of 0.2 s. If no ad
        // arrived the result is null, which is why tests assert on it before use.
        admob::InterstitialAd::Load(unit, admob::AdRequest(),
                                    [&](std::shared_ptr<admob::InterstitialAd> ad, const admob::LoadAdError*) { got = ad; });
        w.StepSeconds(0.3f);
        return got;
    }
    // Handlers belong to this ad object and not to its unit, so a second ad loaded for the same
    // unit needs its own call. Call it before Show, so that the opening events are caught as well.
    void Watch(admob::FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.addFn([this] { seen.push_back("opened"); });
        ad.OnAdImpressionRecorded.addFn([this] { seen.push_back("impression"); });
        ad.OnAdPaid.addFn([this](const admob::AdValue& v) {
            seen.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        });
        ad.OnAdClicked.addFn([this] { seen.push_back("clicked"); });
        ad.OnAdFullScreenContentClosed.addFn([this] { seen.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.addFn([this](const admob::AdError& e) { seen.push_back("failed: " + e.GetMessage()); });
    }
    engine::testing::World w;
    admob::AdmobService* svc = nullptr;
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(AdmobTest, InitialisationReportsTheAdapterMapLater) {
    // Registered before Initialize so that the status map handed to the callback includes this
    // adapter next to the ones the service lists by itself.
    svc->SetAdapter("ads.second.mediation.OtherAdapter", admob::AdapterState::Ready, "Ready");
    std::map<std::string, admob::AdapterStatus> map;
    bool called = false;
    admob::MobileAds::Initialize([&](const admob::InitializationStatus& s) {
        called = true;
        map = s.getAdapterStatusMap();
    });
    EXPECT_FALSE(called);
    w.StepSeconds(1.0f);
    ASSERT_TRUE(called);
    EXPECT_TRUE(admob::MobileAds::IsInitialized());
    // Presence is asserted first because operator[] on the map would insert a default status for a
    // missing key and hide its absence.
    ASSERT_TRUE(map.count(admob::AdmobService::kOwnAdapter));
    EXPECT_EQ(map[admob::AdmobService::kOwnAdapter].state, admob::AdapterState::Ready);
    // One adapter that is not ready does not hold back the completion callback or IsInitialized;
    // state is reported per adapter.
    EXPECT_EQ(map["ads.second.mediation.DemoExchangeAdapter"].state, admob::AdapterState::NotReady);
    EXPECT_EQ(map["ads.second.mediation.OtherAdapter"].state, admob::AdapterState::Ready);
}

TEST_F(AdmobTest, LoadCompletesWithAnAdAnErrorOrNeither) {
    // The called flag separates the last two rows: Neither runs the callback with both pointers
    // null, while Silent does not run it. An empty script message yields the stock text "No
    // fill.", and a non-empty one is passed through unchanged.
    struct Case {
        sdkcommon::LoadResult result;
        std::string message;
        bool called, ad, error;
        std::string wantMessage;
    } cases[] = {
        {sdkcommon::LoadResult::Loaded, "", true, true, false, ""},
        {sdkcommon::LoadResult::Failed, "", true, false, true, "No fill."},
        {sdkcommon::LoadResult::Failed, "Request throttled.", true, false, true, "Request throttled."},
        {sdkcommon::LoadResult::Neither, "", true, false, false, ""},
        {sdkcommon::LoadResult::Silent, "", false, false, false, ""},
    };
    for (const auto& c : cases) {
        // Scripted by format, while the load below names "rewarded-unit". The answer is due at 0.5
        // s and the step is 0.6 s, so it lands while this iteration's locals, which the callback
        // refers to, are still alive.
        Script("@rewarded", c.result, 0.5, c.message);
        bool called = false, gotAd = false, gotError = false;
        std::string message;
        admob::RewardedAd::Load("rewarded-unit", admob::AdRequest(),
                                [&](std::shared_ptr<admob::RewardedAd> ad, const admob::LoadAdError* e) {
                                    called = true;
                                    gotAd = ad != nullptr;
                                    gotError = e != nullptr;
                                    if (e) message = e->GetMessage();
                                });
        EXPECT_FALSE(called) << "never inside the call";
        w.StepSeconds(0.6f);
        EXPECT_EQ(called, c.called);
        EXPECT_EQ(gotAd, c.ad);
        EXPECT_EQ(gotError, c.error);
        EXPECT_EQ(message, c.wantMessage);
    }
}

TEST_F(AdmobTest, EveryLoadRecordsItsOwnRequest) {
    admob::AdRequest a, b;
    EXPECT_NE(a.id, b.id);
    // A null callback is accepted. No time is stepped in this test: the call and its request id
    // are recorded during Load itself, in call order.
    admob::InterstitialAd::Load("u", a, nullptr);
    admob::InterstitialAd::Load("u", b, nullptr);
    ASSERT_EQ(svc->CountCalls("InterstitialAd.Load"), 2);
    EXPECT_EQ(svc->calls()[0].requestId, a.id);
    EXPECT_EQ(svc->calls()[1].requestId, b.id);
}

TEST_F(AdmobTest, ALoadCallbackIsDroppedWhenItsOwnerDied) {
    auto& owner = w.Create("owner");
    auto& comp = owner.AddComponent<FocusWatch>();
    Script("u", sdkcommon::LoadResult::Loaded, 0.5);
    bool called = false;
    // The last argument names the component that owns the callback. It is destroyed before the 0.5
    // s answer is due, so the load finishes without running the lambda. The flag outlives the
    // step, so a callback that still ran would be noticed.
    admob::InterstitialAd::Load("u", admob::AdRequest(), [&](auto, const admob::LoadAdError*) { called = true; }, &comp);
    engine::Destroy(owner);
    w.StepSeconds(1.0f);
    EXPECT_FALSE(called);
}

TEST_F(AdmobTest, AShownInterstitialRunsItsEventsHoldsTheFocusAndCanShowOnlyOnce) {
    auto ad = LoadInter("inter-unit");
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    Watch(*ad);
    ScriptShow("inter-unit", 2.0, true, 0.0025);
    ad->Show();
    // Show raises nothing inside the call, yet the ad is used up at once: CanShowAd turns false
    // before the first event.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ad->CanShowAd()) << "not ready after a show";
    // One second in, the 2 s show is still up and holds the focus; after two more it has ended.
    w.StepSeconds(1.0f);
    EXPECT_FALSE(w.engine().hasFocus());
    w.StepSeconds(2.0f);
    EXPECT_TRUE(w.engine().hasFocus());
    // The impression and its payment come before the app loses focus, and under the default close
    // order the focus returns before the closed event.
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid 2500 USD", "focus off", "clicked",
                                              "focus on", "closed"}));
    seen.clear();
    // Showing a used ad is reported through its failed event, a little later. The paid total stays
    // at 2500, so the refused show earns nothing.
    ad->Show();
    w.StepSeconds(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed: The ad has already been shown."}));
    EXPECT_EQ(svc->counters().paidMicros, 2500);
}

TEST_F(AdmobTest, HiddenFirstCloseOrderAndDisplayFailure) {
    svc->SetCloseOrder(sdkcommon::CloseOrder::HiddenThenFocus);
    auto ad = LoadInter("u");
    ASSERT_TRUE(ad);
    Watch(*ad);
    ScriptShow("u", 1.0, false, 0.001);
    ad->Show();
    w.StepSeconds(2.0f);
    // Guards the index below: size() is unsigned, so with fewer than two entries size() - 2 would
    // wrap round to a huge number.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "closed");
    EXPECT_EQ(seen.back(), "focus on");

    seen.clear();
    auto second = LoadInter("u");
    Watch(*second);
    sdkcommon::ShowScript fail;
    // A display failure replaces the whole run of events: no opened, impression or paid, and no
    // focus change, because the ad never got on screen.
    fail.displayFails = true;
    fail.errorMessage = "Renderer crashed.";
    svc->scripts().QueueShow("u", fail);
    second->Show();
    w.StepSeconds(0.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed: Renderer crashed."}));
    EXPECT_TRUE(w.engine().hasFocus());
}

TEST_F(AdmobTest, ADestroyedAdFiresNothingButTheFocusStillComesBack) {
    auto ad = LoadInter("u");
    ASSERT_TRUE(ad);
    Watch(*ad);
    ScriptShow("u", 1.0, false, 0.001);
    ad->Show();
    // At 0.3 s of a 1 s show the ad is up. Clearing the list after Destroy leaves just what
    // happens from then on: the handlers stay quiet, but the focus taken by the show must still be
    // handed back or the app would remain unfocused.
    w.StepSeconds(0.3f);
    ad->Destroy();
    ad.reset();
    seen.clear();
    w.StepSeconds(2.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"focus on"}));
}

TEST_F(AdmobTest, RewardedShowEarnsTheRewardBeforeTheClose) {
    Script("r", sdkcommon::LoadResult::Loaded);
    std::shared_ptr<admob::RewardedAd> ad;
    admob::RewardedAd::Load("r", admob::AdRequest(), [&](auto a, const admob::LoadAdError*) { ad = a; });
    w.StepSeconds(0.3f);
    ASSERT_TRUE(ad);
    Watch(*ad);
    ScriptShow("r", 1.0, false, 0.01);
    // The reward arrives through the callback given to Show, not through an event of the ad. Its
    // type "coins" is what the service supplies when the script sets none.
    ad->Show([&](const admob::Reward& r) { seen.push_back("reward " + r.type); });
    w.StepSeconds(2.0f);
    // Drops the entries that begin with "focus"; rfind with position 0 tests for a prefix. That
    // keeps the expected list to the ad's own events.
    std::erase_if(seen, [](const std::string& s) { return s.rfind("focus", 0) == 0; });
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid 10000 USD", "reward coins", "closed"}));
}

TEST_F(AdmobTest, BannerViewLoadsRecordsImpressionsRefreshesAndFails) {
    svc->scripts().defaults.bannerRefreshSeconds = 5;
    // A standing rule rather than a queued script, because the view loads again at each refresh
    // and every one of those loads needs an answer.
    svc->scripts().SetLoadRule("@banner", [] {
        sdkcommon::LoadScript s;
        s.delay = 0.2;
        return s;
    }());
    auto view = admob::BannerView::Create("banner-unit", admob::AdSize::Banner, admob::AdPosition::TopRight);
    view->OnBannerAdLoaded.addFn([&] { seen.push_back("loaded"); });
    view->OnBannerAdLoadFailed.addFn([&](const admob::LoadAdError& e) { seen.push_back("load failed: " + e.GetMessage()); });
    view->OnAdImpressionRecorded.addFn([&] { seen.push_back("impression"); });
    view->OnAdPaid.addFn([&](const admob::AdValue&) { seen.push_back("paid"); });
    view->LoadAd(admob::AdRequest());
    w.StepSeconds(0.3f);
    // One successful load of a visible view adds three entries, so the sizes checked below go 3,
    // 6, 9, one round at a time.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "impression", "paid"})) << "views are visible by default";
    w.StepSeconds(5.5f);
    EXPECT_EQ(seen.size(), 6u) << "a visible view refreshes";
    view->Hide();
    // Two 5 s intervals pass while hidden. Showing the view again brings a single round, not one
    // per missed interval.
    w.StepSeconds(11.0f);
    EXPECT_EQ(seen.size(), 6u) << "a hidden view does not";
    view->Show();
    w.StepSeconds(0.5f);
    EXPECT_EQ(seen.size(), 9u) << "its due refresh runs when shown again";
    seen.clear();
    // Passing nullopt removes the standing rule, leaving the failure queued under the unit id to
    // decide this load.
    svc->scripts().SetLoadRule("@banner", std::nullopt);
    Script("banner-unit", sdkcommon::LoadResult::Failed, 0.1, "No fill.");
    view->LoadAd(admob::AdRequest());
    w.StepSeconds(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"load failed: No fill."}));
    // A failed load clears the loaded state, even though this view had shown content before.
    EXPECT_FALSE(view->loaded());
    view->Destroy();
    seen.clear();
    // Longer than two refresh intervals, so a destroyed view that still refreshed would leave an
    // entry.
    w.StepSeconds(12.0f);
    EXPECT_TRUE(seen.empty());
}

TEST_F(AdmobTest, MediumRectangleClickOpensOverTheAppAndCloses) {
    // The size chosen at creation decides the format key: a medium rectangle answers to "@mrec",
    // so clicking "@banner" views reaches none.
    svc->scripts().SetLoadRule("@mrec", [] {
        sdkcommon::LoadScript s;
        s.delay = 0.1;
        return s;
    }());
    auto view = admob::BannerView::Create("mrec-unit", admob::AdSize::MediumRectangle, admob::AdPosition::Top);
    view->OnAdClicked.addFn([&] { seen.push_back("clicked"); });
    view->OnAdFullScreenContentOpened.addFn([&] { seen.push_back("opened"); });
    view->OnAdFullScreenContentClosed.addFn([&] { seen.push_back("closed"); });
    view->LoadAd(admob::AdRequest());
    w.StepSeconds(0.3f);
    EXPECT_EQ(svc->ClickViews("@banner"), 0);
    EXPECT_EQ(svc->ClickViews("@mrec"), 1);
    w.StepSeconds(3.0f);
    // Here closed comes before the focus returns, the reverse of the default order for a
    // full-screen ad.
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "opened", "focus off", "closed", "focus on"}));
}

TEST_F(AdmobTest, OfflineLoadsFailWithANetworkError) {
    w.settings().internetReachability = 0;
    std::string message;
    // Starts at a value the test does not expect, so an unset code cannot pass for the network
    // error's 2.
    int code = -1;
    admob::AppOpenAd::Load("app-open-unit", admob::AdRequest(), [&](auto, const admob::LoadAdError* e) {
        if (e) {
            message = e->GetMessage();
            code = e->GetCode();
        }
    });
    w.StepSeconds(3.0f);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(message, "Network error.");
}

// Widths 200 and 2000 land on the band's ends, 50 and 90, while 400 falls between them at 60. For
// FullWidth just the type is checked.
TEST(AdSizes, AdaptiveHeightStaysInItsBand) {
    EXPECT_EQ(admob::AdSize::CurrentOrientationAnchoredAdaptive(200).height, 50);
    EXPECT_EQ(admob::AdSize::CurrentOrientationAnchoredAdaptive(400).height, 60);
    EXPECT_EQ(admob::AdSize::CurrentOrientationAnchoredAdaptive(2000).height, 90);
    EXPECT_EQ(admob::AdSize::CurrentOrientationAnchoredAdaptive(admob::AdSize::FullWidth).type,
              admob::AdSize::Type::AnchoredAdaptive);
}
