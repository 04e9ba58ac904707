/*
 * Hands out request ids, names positions and computes adaptive banner sizes.
 */
#include "packages/ads_admob/admob_types.h"

#include <atomic>

namespace admob {

namespace {
std::atomic<uint64_t> g_nextRequest{0};
}

// Ids start at 1, and the atomic increment keeps them distinct across threads.
AdRequest::AdRequest() : id(++g_nextRequest) {}

const char* PositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "Unknown";
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
    // Adaptive banners are about 15% as high as wide, kept between 50 and 90.
    int w = width;
    // Integer division rounds down: 468 gives 70, 320 gives 48, raised to 50, and 728 gives 109,
    // cut to 90. FullWidth takes 50 and stays as the width.
    int h = w <= 0 ? 50 : w * 15 / 100;
    if (h < 50) h = 50;
    if (h > 90) h = 90;
    return AdSize{w, h, Type::AnchoredAdaptive};
}

}  // namespace admob
