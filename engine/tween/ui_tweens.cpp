/*
 * Each shortcut wraps a UI component's property in a getter and a setter, builds a value or offset
 * tween over them, registers it under the component's life token and returns a handle. Three
 * helpers do the building: one for whole properties, one for a single axis of the anchored
 * position, and one for offsets along keys. The lambdas hold a Ref and look the component up on
 * every call, so a tween never touches a destroyed one. Start values are read when the tween
 * starts, not when the shortcut is called.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/core/random.h"
#include "engine/tween/punch_shake.h"

namespace engine::tween {

namespace {

// Getter and setter (taking T or const T&) of a property of component C through a handle; a dead
// handle reads the default value and writes nothing (the tween dies with it before that matters).
template <class T, class C, class Setter>
Tween Make(C& target, T (C::*get)() const, Setter set, const T& to, float duration, bool snapping) {
    Ref<C> r(target);
    auto getter = [r, get] {
        C* c = r.get();
        return c ? (c->*get)() : T{};
    };
    auto setter = [r, set](T v) {
        if (C* c = r.get()) (c->*set)(v);
    };
    auto core = std::make_shared<detail::ValueTween<T>>(getter, setter, to);
    core->SetDuration(duration);
    core->SetSnapping(snapping);
    detail::RegisterTween(core, TweenTarget(target), true);
    return Tween(std::shared_ptr<detail::TweenCore>(std::move(core)));
}

// Axis 0 is x and 1 is y. The setter reads the position afresh and replaces one coordinate, so an
// x and a y tween can run together. From (10, 20) with x going to 50, an eased time of 0.5 writes
// 10 + 40 * 0.5 = 30; if y has meanwhile become 25, the result is (30, 25).
Tween AnchorAxis(RectTransform& rt, int axis, float to, float duration, bool snapping) {
    Ref<RectTransform> r(rt);
    auto getter = [r, axis] {
        RectTransform* c = r.get();
        return c ? c->anchoredPosition()[axis] : 0.0f;
    };
    auto setter = [r, axis](float v) {
        RectTransform* c = r.get();
        if (!c) return;
        Vector2 p = c->anchoredPosition();
        p[axis] = v;
        c->SetAnchoredPosition(p);
    };
    auto core = std::make_shared<detail::ValueTween<float>>(getter, setter, to);
    core->SetDuration(duration);
    core->SetSnapping(snapping);
    detail::RegisterTween(core, TweenTarget(rt), true);
    return Tween(std::shared_ptr<detail::TweenCore>(std::move(core)));
}

// Each write is the position captured at start plus an offset, so changes made by others meanwhile
// are overwritten. With keys (0,0), (10,0), (-5,0), (0,0) and eased time 0.5, the place is 1.5 of
// 3 segments, halfway from 10 to -5; a start of (100, 50) gives (102.5, 50). Fewer than two keys
// make the start fail, and the tween is killed.
Tween OffsetAnchor(RectTransform& rt, std::function<std::vector<Vector2>()> keys, float duration, bool snapping) {
    Ref<RectTransform> r(rt);
    auto getter = [r] {
        RectTransform* c = r.get();
        return c ? c->anchoredPosition() : Vector2(0.0f);
    };
    auto setter = [r](Vector2 v) {
        if (RectTransform* c = r.get()) c->SetAnchoredPosition(v);
    };
    auto core = std::make_shared<detail::OffsetTween<Vector2>>(getter, setter, std::move(keys));
    core->SetDuration(duration);
    core->SetSnapping(snapping);
    detail::RegisterTween(core, TweenTarget(rt), true);
    return Tween(std::shared_ptr<detail::TweenCore>(std::move(core)));
}

}  // namespace

// Snapping stays off because it rounds to whole numbers: an alpha of 0.4 would be written as 0.
Tween DOFade(Graphic& g, float to, float d) { return Make<float, Graphic>(g, &Graphic::alpha, &Graphic::SetAlpha, to, d, false); }
Tween DOColor(Graphic& g, const Color& to, float d) {
    return Make<Color, Graphic>(g, &Graphic::color, &Graphic::SetColor, to, d, false);
}
// Keyed by the group itself, so killing the tweens of a graphic inside the group leaves this fade
// running.
Tween DOFade(CanvasGroup& group, float to, float d) {
    return Make<float, CanvasGroup>(group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, to, d, false);
}
Tween DOFillAmount(Image& image, float to, float d) {
    return Make<float, Image>(image, &Image::fillAmount, &Image::SetFillAmount, to, d, false);
}

// Writes both coordinates, so when it runs beside a single-axis tween on the same element,
// whichever advances later in the frame decides that axis.
Tween DOAnchorPos(RectTransform& rt, const Vector2& to, float d, bool snap) {
    return Make<Vector2, RectTransform>(rt, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition,
                                        to, d, snap);
}
Tween DOAnchorPosX(RectTransform& rt, float to, float d, bool snap) { return AnchorAxis(rt, 0, to, d, snap); }
Tween DOAnchorPosY(RectTransform& rt, float to, float d, bool snap) { return AnchorAxis(rt, 1, to, d, snap); }
Tween DOSizeDelta(RectTransform& rt, const Vector2& to, float d, bool snap) {
    return Make<Vector2, RectTransform>(rt, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta, to, d, snap);
}

Tween DOPunchAnchorPos(RectTransform& rt, const Vector2& punch, float d, int vibrato, float elasticity, bool snap) {
    // The segment count is fixed at the call, while the keys are made from it when the tween
    // starts. The lambda captures by value because it outlives this function.
    const int n = detail::OscillationSegments(d, vibrato);
    return OffsetAnchor(rt, [punch, n, elasticity] { return detail::PunchKeys(punch, n, elasticity); }, d, snap);
}

Tween DOShakeAnchorPos(RectTransform& rt, float d, const Vector2& strength, int vibrato, float randomness, bool snap,
                       bool fadeOut) {
    const int n = detail::OscillationSegments(d, vibrato);
    // The random source is fetched inside the lambda, so creating a shake draws nothing; one that
    // is killed before it starts leaves the random sequence untouched.
    auto keys = [strength, n, randomness, fadeOut] {
        return detail::ShakeKeys(strength, n, randomness, fadeOut, Random::source());
    };
    return OffsetAnchor(rt, keys, d, snap);
}
Tween DOShakeAnchorPos(RectTransform& rt, float d, float strength, int vibrato, float randomness, bool snap,
                       bool fadeOut) {
    // One strength serves both axes, so 100 becomes (100, 100).
    return DOShakeAnchorPos(rt, d, Vector2(strength), vibrato, randomness, snap, fadeOut);
}

}  // namespace engine::tween
