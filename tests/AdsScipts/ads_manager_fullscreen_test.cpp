// Full-screen ads: the mediation retry back-off, the show decisions of both networks with their
// fallbacks, the reward callback, the time scale after a dismissal and the second network's
// single in-flight load.
#include "tests/AdsScipts/ads_rig.h"

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using adstest::AdsRig;
using adstest::Loads;
using adstest::RigOptions;
using adstest::Shows;
using adstest::Switches;
using sdkcommon::LoadResult;

namespace {

// Steps until `done` holds or `limit` seconds have passed; returns whether it holds.
bool StepUntil(AdsRig& rig, const std::function<bool()>& done, double limit, float dt = 0.05f) {
    for (double t = 0; t < limit; t += dt) {
        if (done()) return true;
        rig.w.StepFrames(1, dt);
    }
    return done();
}

// The mediation format under test: its unit, its load-call name and its script key.
struct MaxFormat {
    const char* name;
    const char* loadCall;
    const char* scriptKey;
    bool interstitial;
};
const MaxFormat kMaxFormats[] = {
    {"interstitial", "LoadInterstitial", "@inter", true},
    {"rewarded", "LoadRewardedAd", "@rewarded", false},
};

// Gaps in seconds between each scripted failure and the load request that follows it.
std::vector<double> RetryGaps(AdsRig& rig, const MaxFormat& f, int failures) {
    std::vector<double> gaps;
    double failedAt = -1;
    auto onFail = [&](const std::string&, const mediation::ErrorInfo&) { failedAt = engine::Time::timeAsDouble(); };
    int id = f.interstitial ? mediation::Interstitial::OnAdLoadFailedEvent.addFn(onFail)
                            : mediation::Rewarded::OnAdLoadFailedEvent.addFn(onFail);
    for (int i = 0; i < failures; ++i) {
        failedAt = -1;
        if (!StepUntil(rig, [&] { return failedAt >= 0; }, 5.0)) break;
        const int before = rig.max().CountCalls(f.loadCall);
        if (!StepUntil(rig, [&] { return rig.max().CountCalls(f.loadCall) > before; }, 80.0, 0.01f)) break;
        gaps.push_back(engine::Time::timeAsDouble() - failedAt);
    }
    if (f.interstitial) mediation::Interstitial::OnAdLoadFailedEvent.removeFn(id);
    else mediation::Rewarded::OnAdLoadFailedEvent.removeFn(id);
    return gaps;
}

void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& expected, const char* name) {
    ASSERT_EQ(gaps.size(), expected.size()) << name;
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.03) << name << " retry " << i + 1;
}

// Boots an online rig whose mediation loads of the format fail until told otherwise.
void BootFailing(AdsRig& rig, const MaxFormat& f) {
    rig.max().scripts().SetLoadRule(f.scriptKey, Loads(LoadResult::Failed, 0.1));
    rig.Boot(0.0);
    // Up to the first load, which is then in flight.
    StepUntil(rig, [&] { return rig.max().CountCalls(f.loadCall) == 1; }, 5.0, 0.01f);
}

// Counts how often its object is shown.
class EnableCounter : public engine::Behaviour {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

}  // namespace

// Seven failures in a row retry after 2, 4, 8, 16, 32, 64 and 64 s; a success in between starts
// the next chain at 2 s again.
TEST(FullScreenRetry, BackOffDoublesToSixtyFourAndResetsOnSuccess) {
    for (const MaxFormat& f : kMaxFormats) {
        AdsRig rig(Switches({"AdInter"}), RigOptions{.boot = false});
        BootFailing(rig, f);
        ExpectGaps(RetryGaps(rig, f, 7), {2, 4, 8, 16, 32, 64, 64}, f.name);
        EXPECT_EQ(rig.max().CountCalls(f.loadCall), 8) << f.name;

        // One success, then failures again: the delays start over.
        rig.max().scripts().QueueLoad(f.scriptKey, Loads(LoadResult::Loaded, 0.1));
        ASSERT_TRUE(StepUntil(rig, [&] { return f.interstitial ? rig.Logged("Interstitial loaded") == 1
                                                                   : rig.Logged("Rewarded ad loaded") == 1; },
                              80.0));
        EXPECT_EQ(f.interstitial ? rig.manager->interstitialRetryAttemptForTest()
                                 : rig.manager->rewardedRetryAttemptForTest(),
                  0);
        if (f.interstitial) {
            rig.manager->ShowMaxInterstitial();  // shown and dismissed; the dismissal reloads
        } else {
            rig.manager->ShowRewardedVideo(nullptr);
        }
        ExpectGaps(RetryGaps(rig, f, 2), {2, 4}, f.name);
    }
}

// The chain ends at a retry that issues no load: the switch turned off, or offline.
TEST(FullScreenRetry, ChainEndsWhenTheRetryIssuesNoLoad) {
    struct Case {
        const char* name;
        std::function<void(AdsRig&)> closeGate;
    };
    const Case cases[] = {
        {"AdInter off", [](AdsRig& r) { r.settings->AdInter = false; }},
        {"offline", [](AdsRig& r) { r.w.settings().internetReachability = 0; }},
    };
    for (const Case& c : cases) {
        AdsRig rig(Switches({"AdInter"}), RigOptions{.boot = false});
        BootFailing(rig, kMaxFormats[0]);
        ExpectGaps(RetryGaps(rig, kMaxFormats[0], 2), {2, 4}, c.name);
        c.closeGate(rig);
        const int loads = rig.max().CountCalls("LoadInterstitial");
        rig.Step(300.0, 0.1f);
        EXPECT_EQ(rig.max().CountCalls("LoadInterstitial"), loads) << c.name;
        EXPECT_FALSE(rig.manager->IsInvoking("LoadMaxInterstitial")) << c.name;
    }
}

// ShowMaxInterstitial: its gates, the show of a ready ad, and the hop to a ready second-network ad.
TEST(FullScreenShow, MediationInterstitialDecisions) {
    struct Case {
        const char* name;
        bool online, adInter, maxReady, hopSwitch, admobReady;
        int maxShows, admobShows;
        bool flagSet, loadAsked;
    };
    const Case cases[] = {
        {"offline", false, true, true, true, true, 0, 0, false, false},
        {"switch off", true, false, true, true, true, 0, 0, false, false},
        {"ready", true, true, true, true, true, 1, 0, true, false},
        {"not ready, hop", true, true, false, true, true, 0, 1, true, true},
        {"not ready, hop off", true, true, false, false, true, 0, 0, false, true},
        {"not ready, nothing to hop to", true, true, false, true, false, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        AdsRig rig(Switches({"AdInter", "AdmobIntertital", "InterMaxMissAdmob"}), RigOptions{.boot = false});
        if (!c.maxReady) rig.max().scripts().SetLoadRule("@inter", Loads(LoadResult::Silent, 0.1));
        if (!c.admobReady) rig.admob().scripts().SetLoadRule("@inter", Loads(LoadResult::Failed, 0.1));
        rig.Boot();
        rig.settings->AdInter = c.adInter;
        rig.settings->InterMaxMissAdmob = c.hopSwitch;
        rig.w.settings().internetReachability = c.online ? 2 : 0;
        AdsManager::OppenApp_Not_Shown = false;
        const int loadsBefore = rig.Logged("Load Inters AppLovin");

        rig.manager->ShowMaxInterstitial();

        EXPECT_EQ(rig.max().CountCalls("ShowInterstitial"), c.maxShows) << c.name;
        EXPECT_EQ(rig.admob().CountCalls("Show"), c.admobShows) << c.name;
        EXPECT_EQ(AdsManager::OppenApp_Not_Shown, c.flagSet) << c.name;
        EXPECT_EQ(rig.Logged("Load Inters AppLovin") > loadsBefore, c.loadAsked) << c.name;
        EXPECT_EQ(rig.Logged("Inters AppLovin Show Call"), c.online && c.adInter ? 1 : 0) << c.name;
        EXPECT_EQ(rig.Logged("VQ >> Admob:iad:WillDisplay"), c.admobShows) << c.name;
    }
}

// ShowAdmobInterstitial: its gates (readiness, memory, switch, reachability), the show, and the
// hop to a ready mediation interstitial.
TEST(FullScreenShow, SecondNetworkInterstitialDecisions) {
    struct Case {
        const char* name;
        int memory;
        bool adapterReady, admobSwitch, online, admobReady, hopSwitch;
        int admobShows, maxShows;
        const char* line;  // a line the call logs, or nullptr for a silent return
    };
    const Case cases[] = {
        {"network not ready", 4096, false, true, true, true, true, 0, 0, nullptr},
        {"memory gate", 1024, true, true, true, true, true, 0, 0, nullptr},
        {"switch off", 4096, true, false, true, true, true, 0, 0, nullptr},
        {"offline", 4096, true, true, false, true, true, 0, 0, "VQ >> Admob:iad:ShowCall:Offline"},
        {"ready", 4096, true, true, true, true, true, 1, 0, "VQ >> Admob:iad:WillDisplay"},
        {"not ready, hop", 4096, true, true, true, false, true, 0, 1, "Inters AppLovin Will Display"},
        {"not ready, hop off", 4096, true, true, true, false, false, 0, 0, "VQ >> Admob:Interstitial Ad No Inventory."},
    };
    for (const Case& c : cases) {
        AdsRig rig(Switches({"AdInter", "AdmobIntertital", "InterAdmobMissMax"}),
                   RigOptions{.memoryMB = c.memory, .boot = false});
        if (!c.adapterReady) rig.admob().ClearAdapters();
        if (!c.admobReady) rig.admob().scripts().SetLoadRule("@inter", Loads(LoadResult::Failed, 0.1));
        rig.Boot();
        rig.settings->AdmobIntertital = c.admobSwitch;
        rig.settings->InterAdmobMissMax = c.hopSwitch;
        rig.w.settings().internetReachability = c.online ? 1 : 0;
        const int admobLoads = rig.admob().CountCalls("InterstitialAd.Load");

        rig.manager->ShowAdmobInterstitial();

        EXPECT_EQ(rig.admob().CountCalls("Show"), c.admobShows) << c.name;
        EXPECT_EQ(rig.max().CountCalls("ShowInterstitial"), c.maxShows) << c.name;
        if (c.line) EXPECT_EQ(rig.Logged(c.line), 1) << c.name;
        else EXPECT_EQ(rig.Logged("VQ >> Admob:iad:"), 0) << c.name;
        // A show without an ad asks for the next one.
        const bool reload = c.line && !c.admobReady;
        EXPECT_EQ(rig.admob().CountCalls("InterstitialAd.Load") > admobLoads, reload) << c.name;
    }
}

// The hop from the second network to a mediation interstitial: its dismissal runs the mediation
// close handler (time scale 1, mediation reload).
TEST(FullScreenShow, HopToMediationDismissesLikeAMediationAd) {
    AdsRig rig(Switches({"AdInter", "AdmobIntertital", "InterAdmobMissMax"}), RigOptions{.boot = false});
    rig.admob().scripts().SetLoadRule("@inter", Loads(LoadResult::Failed, 0.1));
    rig.Boot();
    rig.manager->ShowAdmobInterstitial();
    engine::Time::timeScale(0.0f);
    rig.Step(2.0);
    EXPECT_EQ(rig.Logged("Interstitial dismissed"), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(rig.max().CountCalls("LoadInterstitial"), 2);
}

// The pause screen asks for an interstitial and then stops time; the dismissal restarts it.
TEST(FullScreenShow, MediationDismissalBehindThePauseRestoresTimeScale) {
    AdsRig rig(Switches({"AdInter"}));
    rig.manager->ShowMaxInterstitial();
    engine::Time::timeScale(0.0f);
    rig.w.StepRealSeconds(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    rig.w.StepRealSeconds(1.5f);
    EXPECT_EQ(rig.Logged("Interstitial dismissed"), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// ShowInterstitial pays its reward at the dismissal, also with "AdInter" off (it tests no switch),
// while ShowMaxInterstitial does nothing then.
TEST(FullScreenReward, RewardCarryingInterstitialPaysOnDismissal) {
    AdsRig rig(Switches({"AdInter"}));
    rig.settings->AdInter = false;
    int rewards = 0;
    rig.manager->ShowMaxInterstitial();
    EXPECT_EQ(rig.max().CountCalls("ShowInterstitial"), 0);
    rig.manager->ShowInterstitial([&] { ++rewards; });
    EXPECT_TRUE(AdsManager::interReward);
    EXPECT_FALSE(AdsManager::OppenApp_Not_Shown);  // only the dismissal sets it
    rig.Step(0.5);
    EXPECT_EQ(rewards, 0);
    rig.Step(1.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(AdsManager::interReward);
    EXPECT_EQ(rig.Logged("Give Reward On Inter Dismissed"), 1);
    EXPECT_TRUE(AdsManager::OppenApp_Not_Shown);
}

TEST(FullScreenReward, RewardCarryingInterstitialWithoutAnAd) {
    struct Case {
        const char* name;
        bool online;
        bool loadAsked;
    };
    const Case cases[] = {{"offline", false, false}, {"not loaded", true, true}};
    for (const Case& c : cases) {
        AdsRig rig(Switches({"AdInter"}), RigOptions{.boot = false});
        rig.max().scripts().SetLoadRule("@inter", Loads(LoadResult::Silent, 0.1));
        rig.Boot();
        rig.w.settings().internetReachability = c.online ? 2 : 0;
        int rewards = 0;
        const int loads = rig.max().CountCalls("LoadInterstitial");
        rig.manager->ShowInterstitial([&] { ++rewards; });
        rig.Step(3.0);
        EXPECT_EQ(rewards, 0) << c.name;
        EXPECT_FALSE(AdsManager::interReward) << c.name;
        EXPECT_EQ(rig.max().CountCalls("LoadInterstitial") > loads, c.loadAsked) << c.name;
        EXPECT_FALSE(rig.manager->NoAdLoaded->activeSelf()) << c.name;  // no notice for this one
    }
}

// A reward-carrying interstitial that fails to display keeps its reward pending: it is paid at the
// dismissal of the next mediation interstitial, even a plain one.
TEST(FullScreenReward, StaleRewardAfterDisplayFailureIsPaidAtTheNextDismissal) {
    AdsRig rig(Switches({"AdInter"}));
    sdkcommon::ShowScript fails = Shows();
    fails.displayFails = true;
    rig.max().scripts().QueueShow("@inter", fails);
    int rewards = 0;
    rig.manager->ShowInterstitial([&] { ++rewards; });
    rig.Step(1.0);
    EXPECT_EQ(rig.Logged("Interstitial failed to display with error code: DisplayFailed"), 1);
    EXPECT_TRUE(AdsManager::interReward);
    EXPECT_EQ(rewards, 0);
    rig.manager->ShowMaxInterstitial();
    rig.Step(2.0);
    EXPECT_EQ(rewards, 1);
}

// A stored reward whose owner is gone does nothing when it is finally run.
TEST(FullScreenReward, RewardOfADestroyedOwnerDoesNothing) {
    AdsRig rig(Switches({"AdInter"}));
    engine::Object& owner = rig.w.Create("Shop");
    auto& marker = owner.AddComponent<engine::Behaviour>();
    int rewards = 0;
    rig.manager->ShowInterstitial(AdsManager::BindReward(marker, [&] { ++rewards; }));
    engine::Destroy(owner);
    rig.Step(2.0);
    EXPECT_EQ(rig.Logged("Give Reward On Inter Dismissed"), 1);
    EXPECT_EQ(rewards, 0);

    engine::Object& live = rig.w.Create("Shop2");
    auto& liveMarker = live.AddComponent<engine::Behaviour>();
    rig.manager->ShowInterstitial(AdsManager::BindReward(liveMarker, [&] { ++rewards; }));
    rig.Step(2.0);
    EXPECT_EQ(rewards, 1);
}

// A mediation rewarded ad: stored callback, reward event restores time, close reloads.
TEST(FullScreenReward, MediationRewardedRunsTheCallbackOnReward) {
    AdsRig rig(Switches({}));
    int rewards = 0;
    rig.manager->ShowRewardedVideo([&] { ++rewards; });
    EXPECT_TRUE(AdsManager::OppenApp_Not_Shown);
    engine::Time::timeScale(0.0f);
    rig.w.StepRealSeconds(2.0f);
    EXPECT_EQ(rewards, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(rig.Logged("Rewarded ad dismissed"), 1);
    EXPECT_EQ(rig.max().CountCalls("LoadRewardedAd"), 2);
}

// A second-network rewarded ad: the reward callback runs the stored callback and leaves time alone.
TEST(FullScreenReward, SecondNetworkRewardedRunsTheCallback) {
    AdsRig rig(Switches({"AdmobRewarded"}));
    ASSERT_EQ(AdsManager::rAdStatus, AdLoadingStatus::Loaded);
    int rewards = 0;
    rig.manager->ShowAdmobRewardedVideo([&] { ++rewards; });
    rig.Step(0.5);
    EXPECT_EQ(AdsManager::rAdStatus, AdLoadingStatus::NotLoaded);  // opened
    engine::Time::timeScale(0.5f);
    rig.w.StepRealSeconds(1.5f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rig.Logged("VQ >> give reward to user after watching Rewarded Ad"), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(rig.Logged("VQ >> Admob: Rewarded Ad closed."), 1);
    EXPECT_EQ(rig.admob().CountCalls("RewardedAd.Load"), 2);  // the close asked for the next one
    EXPECT_EQ(rig.Logged("Rewarded ad received a paid event. (currency: USD, value: 1000"), 1);
}

// With both rewarded fallback switches on and no rewarded ad anywhere, a request to either
// network makes one hop: two no-ad notices, one load request per network, no way back.
TEST(FullScreenReward, RewardedFallbackMakesOneHop) {
    for (bool startAtMediation : {true, false}) {
        const char* name = startAtMediation ? "from mediation" : "from second network";
        AdsRig rig(Switches({"AdmobRewarded", "RewardedMaxMissAdmob", "RewardedAdmobMissMax"}),
                   RigOptions{.boot = false});
        rig.max().scripts().SetLoadRule("@rewarded", Loads(LoadResult::Silent, 0.1));
        rig.admob().scripts().SetLoadRule("@rewarded", Loads(LoadResult::Failed, 0.1));
        rig.Boot();
        ASSERT_EQ(AdsManager::rAdStatus, AdLoadingStatus::NoInventory) << name;
        auto& notice = rig.manager->NoAdLoaded->AddComponent<EnableCounter>();
        const int maxLoads = rig.max().CountCalls("LoadRewardedAd");
        const int admobLoads = rig.admob().CountCalls("RewardedAd.Load");
        int rewards = 0;

        if (startAtMediation) rig.manager->ShowRewardedVideo([&] { ++rewards; });
        else rig.manager->ShowAdmobRewardedVideo([&] { ++rewards; });

        EXPECT_EQ(notice.enables, 2) << name;  // the second notice restarts the first
        EXPECT_EQ(rig.Logged("Reward AppLovin Show Call"), 1) << name;
        EXPECT_EQ(rig.Logged("VQ >> Admob:rad:ShowCall"), 1) << name;
        EXPECT_EQ(rig.Logged("Reward AppLovin Not Loaded"), 1) << name;
        EXPECT_EQ(rig.Logged("VQ >> Admob: Rewarded Ad No Inventory."), 1) << name;
        EXPECT_EQ(rig.max().CountCalls("LoadRewardedAd"), maxLoads + 1) << name;
        EXPECT_EQ(rig.admob().CountCalls("RewardedAd.Load"), admobLoads + 1) << name;
        EXPECT_TRUE(AdsManager::hasRewardForTest()) << name;  // stored by the second network's call
        rig.Step(3.0);
        EXPECT_EQ(rewards, 0) << name;
    }
}

// A second-network rewarded request while a load is in flight issues no second load; the status
// reads Loading from the moment of the request.
TEST(FullScreenLoads, SecondNetworkRewardedHasOneLoadInFlight) {
    AdsRig rig(Switches({"AdmobRewarded"}), RigOptions{.boot = false});
    rig.admob().scripts().SetLoadRule("@rewarded", Loads(LoadResult::Loaded, 5.0));
    rig.Boot(1.5);
    EXPECT_EQ(AdsManager::rAdStatus, AdLoadingStatus::Loading);
    EXPECT_EQ(rig.admob().CountCalls("RewardedAd.Load"), 1);
    rig.manager->ShowAdmobRewardedVideo(nullptr);
    rig.manager->ShowAdmobRewardedVideo(nullptr);
    rig.manager->LoadAdmobRewardedVideo();
    EXPECT_EQ(rig.admob().CountCalls("RewardedAd.Load"), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob:rad:LoadRequest"), 1);
    rig.Step(5.0);
    EXPECT_EQ(AdsManager::rAdStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(rig.manager->IsRewardedAdReady());
}

TEST(FullScreenLoads, SecondNetworkLoadOutcomes) {
    struct Case {
        const char* name;
        LoadResult result;
        AdLoadingStatus inter, rewarded;
        const char* interLine;
        const char* rewardedLine;
    };
    const Case cases[] = {
        {"loaded", LoadResult::Loaded, AdLoadingStatus::Loaded, AdLoadingStatus::Loaded,
         "VQ >> Admob:Interstitial Ad loaded.", "VQ >> Admob: Rewarded Ad loaded."},
        {"error", LoadResult::Failed, AdLoadingStatus::NoInventory, AdLoadingStatus::NoInventory,
         "VQ >> Admob:Interstitial Ad failed to load with error: No fill.",
         "VQ >> Admob: Rewarded Ad failed to load with error: No fill."},
        {"neither", LoadResult::Neither, AdLoadingStatus::NoInventory, AdLoadingStatus::NoInventory,
         "VQ >> Admob:Interstitial Ad failed to load.", "VQ >> Admob: Rewarded Ad failed to load."},
    };
    for (const Case& c : cases) {
        AdsRig rig(Switches({"AdmobIntertital", "AdmobRewarded"}), RigOptions{.boot = false});
        rig.admob().scripts().SetLoadRule("*", Loads(c.result, 0.1));
        rig.Boot();
        EXPECT_EQ(AdsManager::iAdStatus, c.inter) << c.name;
        EXPECT_EQ(AdsManager::rAdStatus, c.rewarded) << c.name;
        EXPECT_EQ(rig.Logged(c.interLine), 1) << c.name;
        EXPECT_EQ(rig.Logged(c.rewardedLine), 1) << c.name;
        // No timed retry on the second network.
        rig.Step(120.0, 0.5f);
        EXPECT_EQ(rig.admob().CountCalls("InterstitialAd.Load"), 1) << c.name;
    }
}

// A shown second-network interstitial: open and close statuses, the close's reload, its logs.
TEST(FullScreenLoads, SecondNetworkInterstitialCloseReloads) {
    AdsRig rig(Switches({"AdmobIntertital"}));
    ASSERT_TRUE(rig.manager->IsInterstitialAdAvailable());
    rig.manager->ShowAdmobInterstitial();
    EXPECT_TRUE(AdsManager::OppenApp_Not_Shown);
    rig.Step(0.5);
    EXPECT_EQ(AdsManager::iAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(rig.Logged("Interstitial ad received a paid event. (currency: USD, value: 1000"), 1);
    rig.Step(1.0);
    EXPECT_EQ(rig.Logged("VQ >> Admob: Interstitial Ad closed."), 1);
    EXPECT_EQ(rig.Logged("VQ >> Admob:Interstitial Ad Destroyed."), 1);
    EXPECT_EQ(rig.admob().CountCalls("InterstitialAd.Load"), 2);
    rig.Step(0.5);
    EXPECT_TRUE(rig.manager->IsInterstitialAdAvailable());
}

// The interstitial gap clock: "InterInterval" 1 skips it; otherwise more than 15 s must pass.
TEST(FullScreenLoads, InterstitialGapClock) {
    AdsRig rig(Switches({}));
    AdsManager& m = *rig.manager;
    EXPECT_TRUE(m.isDealayCompleteForInterAds());
    rig.w.AdvanceUtc(15.0);
    EXPECT_FALSE(m.isDealayCompleteForInterAds());
    engine::PlayerPrefs::SetInt("InterInterval", 1);
    EXPECT_TRUE(m.isDealayCompleteForInterAds());
    engine::PlayerPrefs::SetInt("InterInterval", 0);
    rig.w.AdvanceUtc(0.5);
    EXPECT_TRUE(m.isDealayCompleteForInterAds());
    EXPECT_EQ(rig.Logged("In Interval"), 3);
}
