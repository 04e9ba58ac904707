// The mediation network stand-in as its callers see it: asynchronous events, ready and not ready,
// scripted outcomes per unit, focus taken and given back by full-screen ads, banners that refresh.
#include "packages/ads_mediation/mediation_sdk.h"
#include "packages/ads_mediation/mediation_service.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using mediation::AdInfo;
using mediation::ErrorInfo;
using mediation::Sdk;

namespace {

// Records every event of the interstitial, rewarded and banner kinds, and focus changes, in order.
struct Listener : engine::Component {
    // Tests compare this list as a whole, so both the order of the events and the exact wording
    // built by the handlers below are part of what they expect.
    std::vector<std::string> seen;
    std::vector<AdInfo> paid;
    std::vector<ErrorInfo> errors;
    // The thread that ran the latest Note. Tests compare it with their own thread id to see where
    // callbacks are delivered.
    std::thread::id lastThread;
    void Note(std::string s) {
        seen.push_back(std::move(s));
        lastThread = std::this_thread::get_id();
    }
    // The three kinds share handlers, so entries are told apart only by the unit id, or by the ad
    // format that Loaded appends. For rewarded ads just the load, reward and hide events are
    // heard: their load failures, displays and payments leave nothing in seen.
    void Awake() override {
        mediation::Interstitial::OnAdLoadedEvent.add(this, &Listener::Loaded);
        mediation::Interstitial::OnAdLoadFailedEvent.add(this, &Listener::Failed);
        mediation::Interstitial::OnAdDisplayedEvent.add(this, &Listener::Displayed);
        mediation::Interstitial::OnAdDisplayFailedEvent.add(this, &Listener::DisplayFailed);
        mediation::Interstitial::OnAdClickedEvent.add(this, &Listener::Clicked);
        mediation::Interstitial::OnAdHiddenEvent.add(this, &Listener::Hidden);
        mediation::Interstitial::OnAdRevenuePaidEvent.add(this, &Listener::Paid);
        mediation::Rewarded::OnAdLoadedEvent.add(this, &Listener::Loaded);
        mediation::Rewarded::OnAdHiddenEvent.add(this, &Listener::Hidden);
        mediation::Rewarded::OnAdReceivedRewardEvent.add(this, &Listener::Rewarded);
        mediation::Banner::OnAdLoadedEvent.add(this, &Listener::Loaded);
        mediation::Banner::OnAdLoadFailedEvent.add(this, &Listener::Failed);
        mediation::Banner::OnAdRevenuePaidEvent.add(this, &Listener::Paid);
        mediation::Banner::OnAdClickedEvent.add(this, &Listener::Clicked);
    }
    void OnDestroy() override {
        mediation::Interstitial::OnAdLoadedEvent.remove(this, &Listener::Loaded);
    }
    void Loaded(const std::string& u, const AdInfo& i) { Note("loaded " + u + " " + i.adFormat); }
    // Keeps the whole error beside the short note. A code without a name is written as its number,
    // so -777 is noted as "failed u -777".
    void Failed(const std::string& u, const ErrorInfo& e) {
        errors.push_back(e);
        Note("failed " + u + " " + mediation::ErrorCodeName(e.code));
    }
    void Displayed(const std::string& u, const AdInfo&) { Note("displayed " + u); }
    void DisplayFailed(const std::string& u, const ErrorInfo& e, const AdInfo&) {
        Note("display failed " + u + " " + mediation::ErrorCodeName(e.code));
    }
    void Clicked(const std::string& u, const AdInfo&) { Note("clicked " + u); }
    void Hidden(const std::string& u, const AdInfo&) { Note("hidden " + u); }
    // The note leaves out revenue, format and network name, so the full AdInfo is kept for tests
    // that check them.
    void Paid(const std::string& u, const AdInfo& i) {
        paid.push_back(i);
        Note("paid " + u);
    }
    void Rewarded(const std::string& u, const mediation::Reward&, const AdInfo&) { Note("reward " + u); }
    // Focus changes go into the same list as the ad events, which lets a test check their relative
    // order. A test that cares about ad events alone has to filter them out.
    void OnApplicationFocus(bool f) override { Note(f ? "focus on" : "focus off"); }
    // Matches whole strings only: a load must be counted as "loaded b1 BANNER", since "loaded b1"
    // would give 0.
    int Count(const std::string& s) const { return static_cast<int>(std::count(seen.begin(), seen.end(), s)); }
};

class MediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        listener = &w.Create("listener").AddComponent<Listener>();
        svc = mediation::MediationService::Get();
        // Set before InitializeSdk, so that the 0.3 seconds stepped below are enough to pass the
        // start-up delay.
        svc->SetInitDelay(0.2);
        Sdk::SetSdkKey("test-sdk-key");
        Sdk::SetHasUserConsent(true);
        Sdk::InitializeSdk();
        w.StepSeconds(0.3f);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // SDK that did not start.
        ASSERT_TRUE(Sdk::IsInitialized());
        // Drops anything noted during start-up, so that tests can compare seen from an empty list.
        listener->seen.clear();
    }
    // Builds a script but does not register it. Handed to QueueLoad it answers one load; handed to
    // SetLoadRule it answers the loads that find no queued script. Without a code, a Failed result
    // is reported as NoFill.
    sdkcommon::LoadScript Load(sdkcommon::LoadResult r, double delay, std::optional<int> code = {}) {
        sdkcommon::LoadScript s;
        s.result = r;
        s.delay = delay;
        s.errorCode = code;
        return s;
    }
    // Duration is the time on screen in seconds. Settings that are not parameters here, such as
    // reward and displayFails, are changed by the test on the returned copy before it is queued.
    sdkcommon::ShowScript Show(double duration, bool click = false, double revenue = 0.01) {
        sdkcommon::ShowScript s;
        s.duration = duration;
        s.click = click;
        s.revenue = revenue;
        return s;
    }
    // GoogleTest builds a new fixture object for each test, so each starts with its own world. The
    // listener pointer refers to a component of an object created in this world and must not be
    // used beyond it.
    engine::testing::World w;
    Listener* listener = nullptr;
    mediation::MediationService* svc = nullptr;
};

}  // namespace

// Uses a plain world instead of the fixture, whose SetUp would have finished the initialisation
// before the callback could be added.
TEST(MediationInit, ReadyEventComesLaterWithTheConfiguration) {
    engine::testing::World w;
    std::vector<mediation::SdkConfiguration> got;
    mediation::SdkEvents::OnSdkInitializedEvent.addFn([&](const mediation::SdkConfiguration& c) { got.push_back(c); });
    Sdk::SetSdkKey("test-sdk-key");
    Sdk::InitializeSdk();
    // Nothing has been stepped yet: InitializeSdk only starts the work, and the event is raised
    // while the world advances.
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(Sdk::IsInitialized());
    w.StepSeconds(1.0f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].isSuccessfullyInitialized);
    EXPECT_TRUE(Sdk::IsInitialized());
    EXPECT_FALSE(w.log().Contains("test-sdk-key")) << "the key is never logged";
}

TEST_F(MediationTest, LoadAnswersAfterItsDelayNeverInsideTheCall) {
    svc->scripts().QueueLoad("inter-1", Load(sdkcommon::LoadResult::Loaded, 1.0));
    Sdk::LoadInterstitial("inter-1");
    EXPECT_TRUE(listener->seen.empty());
    EXPECT_FALSE(Sdk::IsInterstitialReady("inter-1"));
    // The two steps bracket the scripted delay of 1.0 seconds: 0.9 is still short of it, and 0.9 +
    // 0.2 = 1.1 is past it.
    w.StepSeconds(0.9f);
    EXPECT_TRUE(listener->seen.empty());
    w.StepSeconds(0.2f);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"loaded inter-1 INTER"}));
    EXPECT_TRUE(Sdk::IsInterstitialReady("inter-1"));
    EXPECT_EQ(listener->lastThread, std::this_thread::get_id());
}

TEST_F(MediationTest, FailuresCarryANamedOrUnnamedCodeAndSilentLoadsNeverAnswer) {
    struct Case {
        sdkcommon::LoadScript script;
        std::vector<std::string> want;
    } cases[] = {
        {Load(sdkcommon::LoadResult::Failed, 0.5), {"failed u NoFill"}},
        {Load(sdkcommon::LoadResult::Failed, 0.5, static_cast<int>(mediation::ErrorCode::NetworkTimeout)),
         {"failed u NetworkTimeout"}},
        {Load(sdkcommon::LoadResult::Failed, 0.5, -777), {"failed u -777"}},
        {Load(sdkcommon::LoadResult::Silent, 0.5), {}},
        {Load(sdkcommon::LoadResult::Neither, 0.5), {}},
    };
    // All cases use the same unit. A load that stayed in flight after a silent case would make the
    // next load be ignored, so each turn also checks that the unit is free again.
    for (auto& c : cases) {
        listener->seen.clear();
        svc->scripts().QueueLoad("u", c.script);
        Sdk::LoadInterstitial("u");
        // The step passes the 0.5 second delay, so an empty list for Silent and Neither means that
        // no event came, not that one is still pending.
        w.StepSeconds(0.6f);
        EXPECT_EQ(listener->seen, c.want);
        EXPECT_FALSE(Sdk::IsInterstitialReady("u"));
        EXPECT_FALSE(svc->IsLoading(mediation::Format::Interstitial, "u")) << "the unit can load again";
    }
}

TEST_F(MediationTest, ASecondLoadWhileOneIsInFlightIsIgnored) {
    svc->scripts().QueueLoad("u", Load(sdkcommon::LoadResult::Loaded, 1.0));
    Sdk::LoadInterstitial("u");
    Sdk::LoadInterstitial("u");
    // Three times the scripted delay, which leaves room for a second answer to turn up if the
    // second call had started a load of its own.
    w.StepSeconds(3.0f);
    EXPECT_EQ(listener->Count("loaded u INTER"), 1);
    // The ignored call is still counted as a request, so this counter can be higher than the
    // number of answers.
    EXPECT_EQ(svc->counters().loadRequests, 2);
}

TEST_F(MediationTest, ReadyAfterLoadNotAfterShowAndANotReadyShowFailsToDisplay) {
    svc->scripts().QueueLoad("u", Load(sdkcommon::LoadResult::Loaded, 0.2));
    svc->scripts().QueueShow("u", Show(2.0));
    // Nothing has been loaded for the unit yet. The refusal is reported through the display-failed
    // event, and the call itself returns normally.
    Sdk::ShowInterstitial("u");
    w.StepFrames(1);
    w.StepSeconds(0.2f);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"display failed u AdNotReady"}));
    Sdk::LoadInterstitial("u");
    w.StepSeconds(0.3f);
    ASSERT_TRUE(Sdk::IsInterstitialReady("u"));
    Sdk::ShowInterstitial("u");
    // Checked without a step in between: the ad stops being ready inside the show call, not when
    // it appears or closes.
    EXPECT_FALSE(Sdk::IsInterstitialReady("u"));
    Sdk::ShowInterstitial("u");  // used up: fails to display
    w.StepSeconds(3.0f);
    // One failure from the show before any load and one from the show after the ad was used up.
    // The second also reports AdNotReady, although the first ad was only just sent to the screen:
    // a unit that is not ready gets that code.
    EXPECT_EQ(listener->Count("display failed u AdNotReady"), 2);
    EXPECT_EQ(listener->Count("hidden u"), 1);
}

TEST_F(MediationTest, AShownAdTakesTheFocusAndGivesItBackInTheConfiguredOrder) {
    struct Case {
        sdkcommon::CloseOrder order;
        std::vector<std::string> tail;
    } cases[] = {
        {sdkcommon::CloseOrder::FocusThenHidden, {"focus on", "hidden u"}},
        {sdkcommon::CloseOrder::HiddenThenFocus, {"hidden u", "focus on"}},
    };
    for (auto& c : cases) {
        svc->SetCloseOrder(c.order);
        svc->scripts().QueueLoad("u", Load(sdkcommon::LoadResult::Loaded, 0.1));
        svc->scripts().QueueShow("u", Show(2.0, /*click=*/true, 0.0125));
        Sdk::LoadInterstitial("u");
        w.StepSeconds(0.2f);
        // Removes the loaded event, so that the expected list can begin with the display.
        listener->seen.clear();
        listener->paid.clear();
        Sdk::ShowInterstitial("u");
        // One second into a two-second ad the focus is away. The next step brings the total to 3.0
        // seconds, past the close, and the focus is back.
        w.StepSeconds(1.0f);
        EXPECT_FALSE(w.engine().hasFocus());
        w.StepSeconds(2.0f);
        EXPECT_TRUE(w.engine().hasFocus());
        // These four entries are the same for both close orders, and only the last two differ.
        // With FocusThenHidden the full list is displayed, paid, focus off, clicked, focus on,
        // hidden.
        std::vector<std::string> want{"displayed u", "paid u", "focus off", "clicked u"};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(listener->seen, want);
        ASSERT_EQ(listener->paid.size(), 1u);
        // The revenue written in the show script must reach the paid event unchanged.
        EXPECT_DOUBLE_EQ(listener->paid[0].revenue, 0.0125);
        EXPECT_EQ(listener->paid[0].adFormat, "INTER");
        EXPECT_FALSE(listener->paid[0].networkName.empty());
    }
}

TEST_F(MediationTest, RewardedAdPaysItsRewardBeforeItIsHiddenUnlessScriptedNotTo) {
    for (bool reward : {true, false}) {
        listener->seen.clear();
        svc->scripts().QueueLoad("r", Load(sdkcommon::LoadResult::Loaded, 0.1));
        auto s = Show(1.0);
        // Set on the copy before it is queued. The reward is the only difference between the two
        // turns, so the expected lists differ by that one entry.
        s.reward = reward;
        svc->scripts().QueueShow("r", s);
        Sdk::LoadRewardedAd("r");
        w.StepSeconds(0.2f);
        ASSERT_TRUE(Sdk::IsRewardedAdReady("r"));
        Sdk::ShowRewardedAd("r");
        w.StepSeconds(2.0f);
        std::vector<std::string> want{"loaded r REWARDED"};
        if (reward) want.push_back("reward r");
        want.push_back("hidden r");
        // Only the order of the ad events is compared here. Calling rfind with position 0 tests
        // for a prefix, so both "focus on" and "focus off" are removed.
        std::erase_if(listener->seen, [](const std::string& x) { return x.rfind("focus", 0) == 0; });
        EXPECT_EQ(listener->seen, want);
    }
}

TEST_F(MediationTest, DisplayFailureAndASecondFullScreenAdWhileOneIsUp) {
    auto fails = Show(1.0);
    fails.displayFails = true;
    // A script queued under "@inter" serves interstitial units in general, not one named unit. Two
    // are queued because a and b each use one up.
    svc->scripts().QueueLoad("@inter", Load(sdkcommon::LoadResult::Loaded, 0.1));
    svc->scripts().QueueLoad("@inter", Load(sdkcommon::LoadResult::Loaded, 0.1));
    svc->scripts().QueueShow("a", fails);
    Sdk::LoadInterstitial("a");
    Sdk::LoadInterstitial("b");
    w.StepSeconds(0.2f);
    Sdk::ShowInterstitial("a");
    w.StepSeconds(0.2f);
    EXPECT_EQ(listener->Count("display failed a DisplayFailed"), 1);
    // An ad that failed to display must not leave the app without focus.
    EXPECT_TRUE(w.engine().hasFocus());
    // b shows; a reload of a and a show while b is up fails with AlreadyShowing.
    svc->scripts().QueueShow("b", Show(2.0));
    svc->scripts().QueueLoad("a", Load(sdkcommon::LoadResult::Loaded, 0.1));
    Sdk::ShowInterstitial("b");
    Sdk::LoadInterstitial("a");
    // Half a second covers the 0.1 second load of a and still falls within the 2 seconds of b.
    // Both matter: if a were not loaded, its show would fail with AdNotReady instead of
    // AlreadyShowing.
    w.StepSeconds(0.5f);
    Sdk::ShowInterstitial("a");
    w.StepSeconds(0.2f);
    EXPECT_EQ(listener->Count("display failed a AlreadyShowing"), 1);
    // This differs from a show that is accepted, which uses the ad up at once.
    EXPECT_TRUE(Sdk::IsInterstitialReady("a")) << "a refused show leaves the ad loaded";
}

TEST_F(MediationTest, OfflineLoadsFailWithNoNetwork) {
    w.settings().internetReachability = 0;
    // The script would answer with an ad after 5 seconds. Being offline wins over it, and the
    // failure arrives within the 0.5 seconds stepped, without waiting for the scripted delay.
    svc->scripts().QueueLoad("u", Load(sdkcommon::LoadResult::Loaded, 5.0));
    Sdk::LoadInterstitial("u");
    w.StepSeconds(0.5f);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"failed u NoNetwork"}));
}

TEST(MediationGates, LoadsBeforeInitialisationOrWithoutAKeyFail) {
    engine::testing::World w;
    auto& l = w.Create("l").AddComponent<Listener>();
    Sdk::LoadInterstitial("u");
    w.StepSeconds(0.2f);
    EXPECT_EQ(l.seen, (std::vector<std::string>{"failed u NotInitialized"}));
    // Starting without a key changes the failure code from NotInitialized to InvalidConfiguration,
    // so a caller can tell the two situations apart.
    Sdk::InitializeSdk();  // no key set
    w.StepSeconds(1.0f);
    Sdk::LoadInterstitial("u");
    w.StepSeconds(0.2f);
    // Looks at the last entry only, because the first failure is still in the list.
    EXPECT_EQ(l.seen.back(), "failed u InvalidConfiguration");
}

TEST_F(MediationTest, CallbacksPostedFromAWorkerThreadArriveOnTheMainThread) {
    // In this mode a worker thread posts the result to the dispatcher, and the callback runs when
    // the world is stepped. Hence the two thread checks below: the poster is another thread, while
    // the listener ran on this one.
    svc->SetDeliveryMode(sdkcommon::DeliveryMode::WorkerThread);
    svc->scripts().QueueLoad("u", Load(sdkcommon::LoadResult::Loaded, 0.5));
    Sdk::LoadInterstitial("u");
    w.StepSeconds(0.6f);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"loaded u INTER"}));
    EXPECT_EQ(listener->lastThread, std::this_thread::get_id());
    EXPECT_GE(svc->dispatcher().postedByWorker(), 1u);
    EXPECT_NE(svc->dispatcher().lastPosterThread(), std::this_thread::get_id());
}

TEST_F(MediationTest, BannersLoadWhenCreatedPayWhenShownAndRefreshOnlyWhileVisible) {
    svc->scripts().defaults.bannerRefreshSeconds = 10;
    // A rule is not used up as a queued script is, so it answers the first load of both banners
    // and their later refreshes, each after 0.5 seconds.
    svc->scripts().SetLoadRule("@banner", Load(sdkcommon::LoadResult::Loaded, 0.5));
    // Creating a banner starts its first load by itself and leaves it hidden until ShowBanner. The
    // settings made below, while that load is still running, must be kept and are read back near
    // the end.
    Sdk::CreateBanner("b1", mediation::BannerPosition::BottomCenter);
    Sdk::SetBannerExtraParameter("b1", "adaptive_banner", "false");
    Sdk::SetBannerWidth("b1", 300);
    Sdk::SetBannerBackgroundColor("b1", engine::Color::Black());
    Sdk::CreateBanner("b2", mediation::BannerPosition::TopCenter);
    w.StepSeconds(0.6f);
    EXPECT_EQ(listener->Count("loaded b1 BANNER"), 1);
    EXPECT_EQ(listener->Count("loaded b2 BANNER"), 1) << "every banner unit raises the shared events";
    EXPECT_EQ(listener->Count("paid b1"), 0) << "a hidden banner has no impression";
    Sdk::ShowBanner("b1");
    Sdk::ShowBanner("b1");  // already visible: no second impression
    w.StepSeconds(0.3f);
    EXPECT_EQ(listener->Count("paid b1"), 1);
    // The clock now stands 0.6 + 0.3 + 10.5 = 11.4 seconds after creation. One refresh period of
    // 10 seconds and its 0.5 second load fit into that, a second does not, so two loads are
    // expected in total.
    w.StepSeconds(10.5f);
    EXPECT_EQ(listener->Count("loaded b1 BANNER"), 2) << "a visible banner refreshes";
    // A refresh of a visible banner is a new impression and pays again.
    EXPECT_EQ(listener->Count("paid b1"), 2);
    EXPECT_EQ(listener->Count("loaded b2 BANNER"), 1) << "a hidden banner does not";
    Sdk::HideBanner("b1");
    // More than two refresh periods, so an unchanged count shows that refreshing has stopped and
    // is not just late.
    w.StepSeconds(25.0f);
    EXPECT_EQ(listener->Count("loaded b1 BANNER"), 2);
    EXPECT_EQ(svc->ViewExtraParameter(mediation::Format::Banner, "b1", "adaptive_banner"), "false");
    EXPECT_FLOAT_EQ(svc->ViewWidth(mediation::Format::Banner, "b1"), 300.0f);
    EXPECT_EQ(svc->ViewBackground(mediation::Format::Banner, "b1"), engine::Color::Black());
    Sdk::UpdateBannerPosition("b1", mediation::BannerPosition::TopRight);
    EXPECT_EQ(svc->ViewPosition(mediation::Format::Banner, "b1"), mediation::BannerPosition::TopRight);
    // Shown again after its refresh came due while hidden: it reloads.
    Sdk::ShowBanner("b1");
    // Enough for the 0.5 second load but far less than a new 10 second period, so the third load
    // can only come from the refresh that fell due while the banner was hidden.
    w.StepSeconds(0.6f);
    EXPECT_EQ(listener->Count("loaded b1 BANNER"), 3);
}

// A view whose load failed before it ever held an ad tries again every refresh period, hidden or
// not, until one loads; then, hidden, it waits to be shown.
TEST_F(MediationTest, AnAdViewThatNeverLoadedKeepsTrying) {
    svc->scripts().defaults.bannerRefreshSeconds = 10;
    svc->scripts().QueueLoad("@mrec", Load(sdkcommon::LoadResult::Failed, 0.5));
    svc->scripts().QueueLoad("@mrec", Load(sdkcommon::LoadResult::Failed, 0.5));
    // Takes over once the two queued failures are used up, so the third load is the first to
    // succeed.
    svc->scripts().SetLoadRule("@mrec", Load(sdkcommon::LoadResult::Loaded, 0.5));
    Sdk::CreateMRec("m1", mediation::AdViewPosition::BottomLeft);
    w.StepSeconds(0.6f);
    EXPECT_EQ(svc->CountCalls("CreateMRec"), 1);
    EXPECT_FALSE(svc->IsViewVisible(mediation::Format::MRec, "m1"));
    // The clock reaches 21.6 seconds. Even with each period counted from the failure before it,
    // the loads end at 0.5, 11.0 and 21.5 seconds, so the third one falls inside this step.
    w.StepSeconds(21.0f);  // two retries: the second loads
    // The listener subscribes to no MRec events, so the outcome is read from the service's
    // counters.
    EXPECT_EQ(svc->counters().loadFailures, 2);
    EXPECT_EQ(svc->counters().loaded, 1);
    w.StepSeconds(30.0f);
    EXPECT_EQ(svc->counters().loadRequests, 3) << "a loaded hidden view waits to be shown";
}

TEST_F(MediationTest, ABannerClickTakesTheFocusForAWhile) {
    svc->scripts().SetLoadRule("@banner", Load(sdkcommon::LoadResult::Loaded, 0.1));
    Sdk::CreateBanner("b1", mediation::BannerPosition::TopCenter);
    w.StepSeconds(0.2f);
    EXPECT_EQ(svc->ClickAdViews("@banner"), 0) << "a hidden banner cannot be clicked";
    Sdk::ShowBanner("b1");
    w.StepSeconds(0.3f);
    // The return value is the number of views clicked. Only a visible view counts, which is why
    // the same call gave 0 before ShowBanner.
    EXPECT_EQ(svc->ClickAdViews("@banner"), 1);
    w.StepSeconds(0.2f);
    EXPECT_EQ(listener->Count("clicked b1"), 1);
    EXPECT_FALSE(w.engine().hasFocus());
    // The focus comes back by itself: it is away 0.2 seconds after the click and must have
    // returned by 2.7 seconds.
    w.StepSeconds(2.5f);
    EXPECT_TRUE(w.engine().hasFocus());
}

TEST_F(MediationTest, SummaryLineCountsTheTraffic) {
    svc->scripts().QueueLoad("u", Load(sdkcommon::LoadResult::Loaded, 0.1));
    svc->scripts().QueueShow("u", Show(0.5, false, 0.25));
    Sdk::LoadInterstitial("u");
    w.StepSeconds(0.2f);
    Sdk::ShowInterstitial("u");
    w.StepSeconds(1.0f);
    std::vector<std::string> lines;
    w.engine().Summarize(lines);
    ASSERT_FALSE(lines.empty());
    std::string all;
    // The lines are joined because the checks are about the text, not about which line holds it.
    // Each check prints the whole summary when it fails.
    for (auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("1 load requests (1 loaded, 0 failed), 1 shows"), std::string::npos) << all;
    EXPECT_NE(all.find("1 impressions"), std::string::npos) << all;
    // Revenue is printed with four decimals, so the scripted 0.25 appears as 0.2500.
    EXPECT_NE(all.find("0.2500 USD"), std::string::npos) << all;
}

TEST(ErrorCodes, NamesAndNumbersRoundTrip) {
    mediation::ErrorCode c;
    ASSERT_TRUE(mediation::ParseErrorCode("NoFill", c));
    EXPECT_EQ(c, mediation::ErrorCode::NoFill);
    // A number is accepted even if no name belongs to it, and the name of such a code is the
    // number again: "-42" goes in and "-42" comes out.
    ASSERT_TRUE(mediation::ParseErrorCode("-42", c));
    EXPECT_EQ(mediation::ErrorCodeName(c), "-42");
    EXPECT_EQ(mediation::ErrorCodeName(mediation::ErrorCode::NoNetwork), "NoNetwork");
    // Text that is neither a known name nor a number is refused, and so is empty text.
    EXPECT_FALSE(mediation::ParseErrorCode("nofill?", c));
    EXPECT_FALSE(mediation::ParseErrorCode("", c));
}
