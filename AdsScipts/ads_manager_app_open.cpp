// AdsManager app-open ads: the mediation network's single unit (set-up, load, show, first-load
// show, reload after the dismissal) and the second network's two slots, each holding at most one
// loaded ad that expires 4 hours (device-local time) after it loaded. Slot 2 is slot 1's twin with
// its own switches, unit, first-load flag and log texts. No app-open path touches
// OppenApp_Not_Shown.
#include "AdsScipts/ads_manager.h"

#include "AdsScipts/remote_configuration_setting.h"

#include "engine/app/clock.h"
#include "engine/core/log.h"
#include "packages/ads_mediation/mediation_sdk.h"

namespace {

// Every log text of one second-network slot, spelled out.
struct AppOpenTexts {
    // The two tables below fill these fields by position. All have the same type, so a swapped or
    // missing entry still compiles; a new field needs its text at the same place in both tables.
    const char* loadRequest;
    // A prefix: the error's message is appended to it, as with showFailed.
    const char* loadError;
    // Logged as it stands when a load callback brings neither an error nor an ad.
    const char* loadNeither;
    const char* loaded;
    const char* firstOpen;
    const char* showCall;
    const char* willDisplay;
    const char* noAd;
    const char* opened;
    const char* closed;
    const char* impression;
    const char* clicked;
    const char* showFailed;
    // Passed to PaidLine, which builds the line that is logged.
    const char* paid;
};

// Has static storage, so event handlers can keep a reference to it for as long as an ad lives.
constexpr AppOpenTexts kSlot1Texts{
    "VQ >> Admob: AppOpen Ad : LoadRequest",
    "VQ >> Admob: AppOpen Ad : failed to load with error: ",
    "VQ >> Admob: AppOpen Ad : failed to load : ",
    "VQ >> Admob: AppOpen Ad : loaded. Please background the app and return.",
    "FirstOpen AppOpen Ad",
    "VQ >> Admob: AppOpen Ad:ShowCall",
    "VQ >> Admob: AppOpen Ad:WillDisplay",
    "VQ >> Admob: AppOpen Ad: No Ad Loaded",
    "VQ >> Admob: AppOpen Ad : opened : ",
    "VQ >> Admob: AppOpen Ad : closed : ",
    "VQ >> Admob: App open ad recorded an impression : ",
    "VQ >> Admob: App open ad recorded a click : ",
    "VQ >> Admob: App open ad failed to show with error: ",
    "App open ad received a paid event.",
};

constexpr AppOpenTexts kSlot2Texts{
    "VQ >> Admob: AppOpen Ad2 : LoadRequest",
    "VQ >> Admob: AppOpen Ad2 : failed to load with error: ",
    "VQ >> Admob: AppOpen Ad2 : failed to load : ",
    "VQ >> Admob: AppOpen Ad2 : loaded. Please background the app and return.",
    "FirstOpen AppOpen Ad2",
    "VQ >> Admob: AppOpen Ad2:ShowCall",
    "VQ >> Admob: AppOpen Ad2:WillDisplay",
    "VQ >> Admob: AppOpen Ad2: No Ad Loaded",
    "VQ >> Admob: AppOpen Ad2 : opened : ",
    "VQ >> Admob: AppOpen Ad2 : closed : ",
    "VQ >> Admob: App open ad2 recorded an impression : ",
    "VQ >> Admob: App open ad2 recorded a click : ",
    "VQ >> Admob: App open ad2 failed to show with error: ",
    "App open ad2 received a paid event.",
};

}  // namespace

// The fields and switches of one slot, by reference into the manager.
struct AdsManager::AppOpenSlot {
    // The references make a write through the slot a write to the manager's field. A slot is
    // therefore a short-lived local and must not outlive the manager.
    std::shared_ptr<admob::AppOpenAd>& ad;
    // Equals `ad` while the slot's current ad is showing, and differs once a later load has
    // replaced that ad in the slot.
    std::shared_ptr<admob::AppOpenAd>& onScreen;
    engine::DateTime& expireTime;
    const engine::TimeSpan& timeout;
    // For slot 1 this is the static firstOpen, which the mediation path and the focus handler also
    // use; slot 2 has firstOpen2 to itself.
    bool& firstFlag;
    // Kept as a member pointer and not as a value, so that Remote reads the switch at the time of
    // the test and covers a missing component.
    bool RemoteConfigurationSetting::*adSwitch;
    bool RemoteConfigurationSetting::*firstSwitch;
    const std::string& unit;
    const AppOpenTexts& texts;
};

AdsManager::AppOpenSlot AdsManager::Slot(int n) {
    using R = RemoteConfigurationSetting;
    // Any number other than 2 selects slot 1. The values follow the field order of AppOpenSlot.
    if (n == 2) {
        return {appOpenAd2, appOpenOnScreen2_, appOpenExpireTime2, APPOPEN_TIMEOUT2, firstOpen2,
                &R::AdAppopen2, &R::FirstAppOpen2, ADMOB_ID.ADMOB_AppOpen_AD_ID_2, kSlot2Texts};
    }
    return {appOpenAd, appOpenOnScreen_, appOpenExpireTime, APPOPEN_TIMEOUT, firstOpen,
            &R::AdAppopen, &R::FirstAppOpen, ADMOB_ID.ADMOB_AppOpen_AD_ID, kSlot1Texts};
}

// ---- mediation network ----

void AdsManager::InitializeAppOppen() {
    engine::Log::Info("Initial AppOpen AppLovin");
    using A = mediation::AppOpen;
    // The handlers go on before LoadAppOpen so that the first loaded event finds its listener.
    // UnsubscribeMediation takes the same four off again.
    A::OnAdHiddenEvent.add(this, &AdsManager::OnAppOpenDismissedEvent);
    A::OnAdClickedEvent.add(this, &AdsManager::OnAppOpenClickedEvent);
    A::OnAdRevenuePaidEvent.add(this, &AdsManager::OnAdRevenuePaidEvent);
    A::OnAdLoadedEvent.add(this, &AdsManager::OnAppOpenLoadedEvent);
    LoadAppOpen();
}

void AdsManager::LoadAppOpen() {
    if (!Remote(&RemoteConfigurationSetting::AdAppopen) || !Online()) return;
    engine::Log::Info("Load AppOpen AppLovin");
    mediation::Sdk::LoadAppOpenAd(MAX_ID.LovinAppOpen);
}

void AdsManager::ShowAppOpen() {
    if (!Online() || !Remote(&RemoteConfigurationSetting::AdAppopen)) return;
    engine::Log::Info("AppOpen AppLovin Show Call");
    if (mediation::Sdk::IsAppOpenAdReady(MAX_ID.LovinAppOpen)) {
        engine::Log::Info("Ready To Show AppOpen AppLovin");
        mediation::Sdk::ShowAppOpenAd(MAX_ID.LovinAppOpen);
        return;
    }
    // With nothing ready, this call shows no ad and just asks for one. Unless it is the first
    // load, the ad then waits for a later show call.
    LoadAppOpen();
}

void AdsManager::OnAppOpenLoadedEvent(const std::string&, const mediation::AdInfo&) {
    if (!firstOpen) return;
    // Cleared even when the FirstAppOpen switch is off, because OnApplicationFocus holds back its
    // own shows while the flag is true.
    firstOpen = false;
    engine::Log::Info("FirstOpen AppOpen Ad");
    if (Remote(&RemoteConfigurationSetting::FirstAppOpen)) ShowAppOpen();
}

// A shown ad is used up, so the next one is requested at once. If that request is stopped by the
// gates, a later ShowAppOpen finds nothing ready and asks again.
void AdsManager::OnAppOpenDismissedEvent(const std::string&, const mediation::AdInfo&) { LoadAppOpen(); }

void AdsManager::OnAppOpenClickedEvent(const std::string&, const mediation::AdInfo&) {
    engine::Log::Info("AppOpen AD is Clicked");
}

// ---- second network: the public operations of each slot ----

void AdsManager::LoadAdmobAppOpenAd() { LoadAdmobAppOpenSlot(1); }
void AdsManager::LoadAdmobAppOpenAd2() { LoadAdmobAppOpenSlot(2); }
// Takes the unit from the caller and skips the gates of LoadAdmobAppOpenAd: the slot is emptied
// and the request goes out whatever the switches, the memory gate or a still usable ad say.
void AdsManager::LoadAdmobOpenAd(const std::string& ID) { LoadAdmobOpenSlotAd(1, ID); }
void AdsManager::LoadAdmobOpenAd2(const std::string& ID) { LoadAdmobOpenSlotAd(2, ID); }
void AdsManager::DestroyAppOpenAd() { DestroyAppOpenSlotAd(1); }
void AdsManager::DestroyAppOpenAd2() { DestroyAppOpenSlotAd(2); }
bool AdsManager::IsAppOpenAdAvailable() const { return IsAppOpenSlotAvailable(1); }
bool AdsManager::IsAppOpenAdAvailable2() const { return IsAppOpenSlotAvailable(2); }
void AdsManager::ShowAdmobAppOpenAd() { ShowAdmobAppOpenSlot(1); }
void AdsManager::ShowAdmobAppOpenAd2() { ShowAdmobAppOpenSlot(2); }

// ---- second network: one slot ----

bool AdsManager::IsAppOpenSlotAvailable(int n) const {
    // Picks the fields itself because Slot hands out writable references and cannot be called from
    // a const method.
    const std::shared_ptr<admob::AppOpenAd>& ad = n == 2 ? appOpenAd2 : appOpenAd;
    const engine::DateTime& expires = n == 2 ? appOpenExpireTime2 : appOpenExpireTime;
    // The null test must come first. The expiry moment itself no longer counts: an ad loaded at
    // 09:00 with the 4-hour limit is available at 12:59 and not at 13:00.
    return ad && ad->CanShowAd() && engine::Clock::Now() < expires;
}

void AdsManager::LoadAdmobAppOpenSlot(int n) {
    AppOpenSlot s = Slot(n);
    // A usable ad blocks a new request, so it is not thrown away. An expired one counts as
    // unavailable and lets the load through, which then replaces it.
    if (!isAdmobInitialized || IsAppOpenSlotAvailable(n) || adsStatus != AdType::Ads || !OnlineForAdmob() ||
        !Remote(s.adSwitch))
        return;
    engine::Log::Info(s.texts.loadRequest);
    LoadAdmobOpenSlotAd(n, s.unit);
}

void AdsManager::LoadAdmobOpenSlotAd(int n, const std::string& ID) {
    // The old ad leaves the slot before the request is sent, so the slot is empty until an ad
    // arrives, and stays so if the load fails.
    DestroyAppOpenSlotAd(n);
    engine::Ref<AdsManager> self = this;
    admob::AppOpenAd::Load(
        ID, CreateAdRequest(),
        [self, n](std::shared_ptr<admob::AppOpenAd> ad, const admob::LoadAdError* error) {
            if (self) self->OnAdmobAppOpenLoaded(n, std::move(ad), error);
        },
        this);
}

void AdsManager::DestroyAppOpenSlotAd(int n) {
    AppOpenSlot s = Slot(n);
    ReleaseAppOpenAd(s.ad, s.onScreen);
}

void AdsManager::ReleaseAppOpenAd(std::shared_ptr<admob::AppOpenAd>& ad, std::shared_ptr<admob::AppOpenAd>& onScreen) {
    if (!ad) return;
    // For the ad on screen, `onScreen` still holds a reference, so the reset below empties the
    // slot without ending the ad; the offScreen handler destroys it later.
    if (ad != onScreen) ad->Destroy();
    ad.reset();
}

void AdsManager::OnAdmobAppOpenLoaded(int n, std::shared_ptr<admob::AppOpenAd> ad, const admob::LoadAdError* error) {
    AppOpenSlot s = Slot(n);
    // A failed load leaves the slot untouched, so an ad brought by another request stays.
    if (error) {
        engine::Log::Info(s.texts.loadError + error->GetMessage());
        return;
    }
    if (!ad) {
        engine::Log::Info(s.texts.loadNeither);
        return;
    }
    engine::Log::Info(s.texts.loaded);
    // Two loads may be in flight (the slot has no loading status): the later ad replaces the
    // earlier one, which is destroyed unless it is on screen.
    ReleaseAppOpenAd(s.ad, s.onScreen);
    s.ad = std::move(ad);
    // Counts from the arrival of the ad, not from the request: arrival at 10:00 gives 14:00.
    s.expireTime = engine::Clock::Now() + s.timeout;
    // Must come before the first-load show below, or that show's events would find no handlers.
    RegisterAppOpenEvents(n, s.ad);
    if (!s.firstFlag) return;
    // Cleared before the switch is read, so with the switch off the first-load show is given up,
    // not put off to the next load.
    s.firstFlag = false;
    engine::Log::Info(s.texts.firstOpen);
    if (Remote(s.firstSwitch)) ShowAdmobAppOpenSlot(n);
}

void AdsManager::RegisterAppOpenEvents(int n, const std::shared_ptr<admob::AppOpenAd>& ad) {
    const AppOpenTexts& t = n == 2 ? kSlot2Texts : kSlot1Texts;
    // The handlers are stored in the ad itself. A strong pointer in them would make the ad own
    // itself, and it would not be freed.
    std::weak_ptr<admob::AppOpenAd> weak = ad;
    // The ad is off screen again. One that a later load took out of the slot is destroyed now.
    auto offScreen = [this, n, weak] {
        AppOpenSlot s = Slot(n);
        // The lock keeps the ad alive to the end of this function, since the reset below may drop
        // the last other reference.
        std::shared_ptr<admob::AppOpenAd> self = weak.lock();
        // Ignores a repeated event, or one from an ad that is not the one marked as showing.
        if (!self || s.onScreen != self) return;
        s.onScreen.reset();
        // If the ad is still in the slot, it is left there for the next load to destroy.
        if (s.ad != self) self->Destroy();
    };
    ad->OnAdFullScreenContentOpened.addFn([&t] { engine::Log::Info(t.opened); }, this);
    ad->OnAdFullScreenContentClosed.addFn(
        [this, &t, n, offScreen] {
            engine::Log::Info(t.closed);
            offScreen();
            // Fetches the next ad as soon as this one closes. If the gates refuse, the next show
            // call that finds no usable ad tries again.
            LoadAdmobAppOpenSlot(n);
        },
        this);
    ad->OnAdImpressionRecorded.addFn([&t] { engine::Log::Info(t.impression); }, this);
    ad->OnAdClicked.addFn([&t] { engine::Log::Info(t.clicked); }, this);
    // A failed show takes the mark off but starts no load; that is left to the next show call.
    ad->OnAdFullScreenContentFailed.addFn(
        [&t, offScreen](const admob::AdError& error) {
            engine::Log::Info(t.showFailed + error.GetMessage());
            offScreen();
        },
        this);
    ad->OnAdPaid.addFn([&t](const admob::AdValue& value) { engine::Log::Info(PaidLine(t.paid, value)); }, this);
}

void AdsManager::ShowAdmobAppOpenSlot(int n) {
    AppOpenSlot s = Slot(n);
    if (!isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!OnlineForAdmob() || !Remote(s.adSwitch)) return;
    engine::Log::Info(s.texts.showCall);
    if (IsAppOpenSlotAvailable(n)) {
        engine::Log::Info(s.texts.willDisplay);
        // Marked before Show, because a failure reported during that call must find the mark in
        // order to clear it. Set afterwards, the mark would stay on an ad that is not showing.
        s.onScreen = s.ad;
        s.ad->Show();
        return;
    }
    engine::Log::Info(s.texts.noAd);
    // This call ends without an ad. The load tests its own gates again, and its ad waits for a
    // later call unless it is the slot's first.
    LoadAdmobAppOpenSlot(n);
}
