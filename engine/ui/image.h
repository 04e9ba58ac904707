// Image: a UI picture: sprite, colour and fill. fillAmount is clamped to [0, 1] (a non-finite
// value is refused); the fill settings matter to a Filled image only but are kept for any type.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    float fillAmount() const { return fill_; }
    void SetFillAmount(float value);

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

private:
    SpritePtr sprite_;
    float fill_ = 1.0f;
};

}  // namespace engine
