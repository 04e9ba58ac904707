/*
 * Static front of the mediation SDK: each call looks up MediationService afresh and passes on its
 * arguments, adding the Format that the method name implies. Nothing is stored here, so consent,
 * key and unit state live in the service. Without a service, commands do nothing and raise no
 * event, while queries answer false.
 */
#include "packages/ads_mediation/mediation_sdk.h"

#include "packages/ads_mediation/mediation_service.h"

namespace mediation {

namespace {
// Runs `f` at once or not at all. The lambdas below capture their arguments by reference, which
// holds only because `f` is finished before With returns; it must not be kept for later.
template <class F>
void With(F&& f) {
    if (auto* s = MediationService::Get()) f(*s);
}
}  // namespace

void Sdk::SetHasUserConsent(bool consent) { With([&](MediationService& s) { s.SetConsent(consent); }); }
// A false result can mean either no consent or no service; the two cannot be told apart here.
bool Sdk::HasUserConsent() {
    auto* s = MediationService::Get();
    return s && s->hasUserConsent();
}
// Set the key before loading: the service fails a load with InvalidConfiguration while its key is
// empty. The key also decides whether the initialisation event reports success.
void Sdk::SetSdkKey(const std::string& key) { With([&](MediationService& s) { s.SetKey(key); }); }
void Sdk::InitializeSdk() { With([](MediationService& s) { s.Initialize(); }); }
bool Sdk::IsInitialized() {
    auto* s = MediationService::Get();
    return s && s->initialized();
}

void Sdk::LoadInterstitial(const std::string& u) { With([&](MediationService& s) { s.Load(Format::Interstitial, u); }); }
// Reads state without starting a load, so it can be polled. It turns true when a load finishes and
// false once a show uses up the ad.
bool Sdk::IsInterstitialReady(const std::string& u) {
    auto* s = MediationService::Get();
    return s && s->IsReady(Format::Interstitial, u);
}
// The placement is accepted but not passed on, so it has no effect on the outcome or on the
// recorded call.
void Sdk::ShowInterstitial(const std::string& u, const std::string&) {
    With([&](MediationService& s) { s.Show(Format::Interstitial, u); });
}
void Sdk::LoadRewardedAd(const std::string& u) { With([&](MediationService& s) { s.Load(Format::Rewarded, u); }); }
bool Sdk::IsRewardedAdReady(const std::string& u) {
    auto* s = MediationService::Get();
    return s && s->IsReady(Format::Rewarded, u);
}
void Sdk::ShowRewardedAd(const std::string& u, const std::string&) {
    With([&](MediationService& s) { s.Show(Format::Rewarded, u); });
}
void Sdk::LoadAppOpenAd(const std::string& u) { With([&](MediationService& s) { s.Load(Format::AppOpen, u); }); }
bool Sdk::IsAppOpenAdReady(const std::string& u) {
    auto* s = MediationService::Get();
    return s && s->IsReady(Format::AppOpen, u);
}
void Sdk::ShowAppOpenAd(const std::string& u, const std::string&) {
    With([&](MediationService& s) { s.Show(Format::AppOpen, u); });
}

void Sdk::CreateBanner(const std::string& u, BannerPosition p) {
    With([&](MediationService& s) { s.CreateView(Format::Banner, u, p); });
}
// The three banner setters pass no format, because the service applies them to the Banner unit of
// this id. A medium rectangle with the same id is unaffected.
void Sdk::SetBannerExtraParameter(const std::string& u, const std::string& k, const std::string& v) {
    With([&](MediationService& s) { s.SetViewExtra(u, k, v); });
}
void Sdk::SetBannerBackgroundColor(const std::string& u, engine::Color c) {
    With([&](MediationService& s) { s.SetViewBackground(u, c); });
}
void Sdk::SetBannerWidth(const std::string& u, float w) { With([&](MediationService& s) { s.SetViewWidth(u, w); }); }
void Sdk::ShowBanner(const std::string& u) { With([&](MediationService& s) { s.ShowView(Format::Banner, u); }); }
void Sdk::HideBanner(const std::string& u) { With([&](MediationService& s) { s.HideView(Format::Banner, u); }); }
void Sdk::UpdateBannerPosition(const std::string& u, BannerPosition p) {
    With([&](MediationService& s) { s.MoveView(Format::Banner, u, p); });
}
void Sdk::DestroyBanner(const std::string& u) { With([&](MediationService& s) { s.DestroyView(Format::Banner, u); }); }

// Medium rectangles share the service's view code with banners; only the format differs, and it
// keeps their units and events apart.
void Sdk::CreateMRec(const std::string& u, AdViewPosition p) {
    With([&](MediationService& s) { s.CreateView(Format::MRec, u, p); });
}
void Sdk::ShowMRec(const std::string& u) { With([&](MediationService& s) { s.ShowView(Format::MRec, u); }); }
void Sdk::HideMRec(const std::string& u) { With([&](MediationService& s) { s.HideView(Format::MRec, u); }); }
void Sdk::UpdateMRecPosition(const std::string& u, AdViewPosition p) {
    With([&](MediationService& s) { s.MoveView(Format::MRec, u, p); });
}
void Sdk::DestroyMRec(const std::string& u) { With([&](MediationService& s) { s.DestroyView(Format::MRec, u); }); }

}  // namespace mediation
