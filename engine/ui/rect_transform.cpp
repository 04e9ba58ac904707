/*
 * Guards and counts changes to layout values: a refused 2D position or size leaves the change
 * count alone.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace engine {

namespace {
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    if (!Finite(p)) return;
    anchoredPosition_ = p;
    Touch();
}

void RectTransform::SetAnchoredPosition3D(const Vector3& p) {
    if (!std::isfinite(p.z)) return;
    SetAnchoredPosition({p.x, p.y});
    z_ = p.z;
}

void RectTransform::SetSizeDelta(const Vector2& s) {
    if (!Finite(s)) return;
    sizeDelta_ = s;
    Touch();
}

Rect RectTransform::rect() const {
    // The origin is the pivot: size 100 x 100 with pivot 0.5, 0.5 gives x and y of -50.
    return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
}

}  // namespace engine
