// Graphic: the base of drawn UI elements (Image, Text): a colour (its alpha is the element's
// fade) and whether it takes pointer events (raycastTarget).
#pragma once

#include "engine/core/object.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget = true;
    // The nearest canvas above (or on) this element; use now, never store.
    Canvas* canvas() const;

private:
    Color color_ = Color::White();
};

}  // namespace engine
