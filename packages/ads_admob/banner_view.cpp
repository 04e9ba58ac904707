/*
 * Passes creation, loading and showing to the current engine's AdmobService, which runs the timed
 * behaviour; hiding, moving and destroying change the view's own state even without a service.
 */
#include "packages/ads_admob/banner_view.h"

#include "packages/ads_admob/admob_service.h"

namespace admob {

std::shared_ptr<BannerView> BannerView::Create(const std::string& unit, AdSize size, AdPosition position) {
    // Shared ownership is required, since the service takes weak handles from the view itself.
    std::shared_ptr<BannerView> v(new BannerView(unit, size, position));
    if (auto* s = AdmobService::Get()) s->RegisterView(v);
    return v;
}

void BannerView::LoadAd(const AdRequest& request) {
    if (auto* s = AdmobService::Get()) s->LoadView(*this, request);
}

void BannerView::Show() {
    if (auto* s = AdmobService::Get()) s->ShowView(*this);
}

void BannerView::Hide() {
    if (auto* s = AdmobService::Get()) s->RecordCall("BannerView.Hide", unit_);
    visible_ = false;
}

void BannerView::SetPosition(AdPosition position) {
    if (auto* s = AdmobService::Get()) s->RecordCall("BannerView.SetPosition", unit_);
    position_ = position;
}

void BannerView::Destroy() {
    if (destroyed_) return;
    if (auto* s = AdmobService::Get()) s->RecordCall("BannerView.Destroy", unit_);
    destroyed_ = true;
    visible_ = false;
    loading_ = false;
    // Makes pending loads and refresh timers stale, in addition to the destroyed_ check.
    ++generation_;
}

}  // namespace admob
