/*
 * Finds the canvases that UI elements belong to and keeps fill and group alpha finite: NaN or
 * infinity leaves the old value standing.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

#include <cmath>

namespace engine {

Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(true); }

void Image::SetFillAmount(float value) {
    if (!std::isfinite(value)) return;
    fill_ = math::Clamp01(value);
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The climb goes on after a match, so the topmost canvas wins.
    for (Object* o = object().parentObject(); o; o = o->parentObject())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

void CanvasGroup::SetAlpha(float a) {
    if (!std::isfinite(a)) return;
    alpha_ = math::Clamp01(a);
}

}  // namespace engine
