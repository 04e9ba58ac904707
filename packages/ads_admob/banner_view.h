// BannerView: a banner or medium rectangle of the second network, made from a unit, a size and a
// position and kept by the caller (BannerView::Create gives a shared handle). LoadAd loads it;
// a loaded view that is visible records an impression and a paid value, and reloads every refresh
// period while visible. Views are visible from creation until Hide(). Events fire later on the
// main thread; a destroyed view fires nothing more.
#pragma once

#include "packages/ads_admob/admob_types.h"
#include "packages/ads_admob/full_screen_ad.h"

#include "engine/core/event.h"

#include <memory>
#include <string>

namespace admob {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    engine::Event<> OnBannerAdLoaded;
    engine::Event<const LoadAdError&> OnBannerAdLoadFailed;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<> OnAdClicked;
    engine::Event<> OnAdFullScreenContentOpened;  // a click-through opened over the app
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<const AdValue&> OnAdPaid;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    const std::string& adUnitId() const { return unit_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return visible_ && !destroyed_; }
    bool loaded() const { return loaded_; }
    bool loading() const { return loading_; }
    bool destroyed() const { return destroyed_; }
    AdKind kind() const { return size_ == AdSize::MediumRectangle ? AdKind::MediumRectangle : AdKind::Banner; }

private:
    friend class AdmobService;
    BannerView(std::string unit, AdSize size, AdPosition position)
        : unit_(std::move(unit)), size_(size), position_(position) {}
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = true, loaded_ = false, loading_ = false, destroyed_ = false, refreshDue_ = false;
    uint64_t generation_ = 0;
};

}  // namespace admob
