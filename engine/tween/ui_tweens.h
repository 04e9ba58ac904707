// Tween shortcuts for UI elements: graphic (image, text) alpha and colour, canvas-group alpha,
// image fill, anchored position and size delta, punch and shake of the anchored position. Each
// tween is keyed by the component it animates and dies silently with it. No pixel snapping unless
// asked. Shakes draw from the engine's seeded random source. Includes the transform shortcuts.
#pragma once

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::tween {

// Alpha only; the colour channels are left as they are.
Tween DOFade(Graphic& g, float to, float duration);
// All four channels.
Tween DOColor(Graphic& g, const Color& to, float duration);
Tween DOFade(CanvasGroup& group, float to, float duration);
Tween DOFillAmount(Image& image, float to, float duration);

Tween DOAnchorPos(RectTransform& rt, const Vector2& to, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform& rt, float to, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform& rt, float to, float duration, bool snapping = false);
Tween DOSizeDelta(RectTransform& rt, const Vector2& to, float duration, bool snapping = false);

// As the transform punches and shakes (transform_tweens.h), on the anchored position; the
// position returns to its start.
Tween DOPunchAnchorPos(RectTransform& rt, const Vector2& punch, float duration, int vibrato = 10,
                       float elasticity = 1, bool snapping = false);
Tween DOShakeAnchorPos(RectTransform& rt, float duration, const Vector2& strength, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakeAnchorPos(RectTransform& rt, float duration, float strength = 100, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);

}  // namespace engine::tween
