// Light: a light's type, colour and intensity. Intensity takes any finite value, negative ones
// included (the world clock passes them as computed); a non-finite value is refused.
#pragma once

#include "engine/core/object.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    float intensity() const { return intensity_; }
    void SetIntensity(float value);
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    LightType type = LightType::Directional;
    LightShadows shadows = LightShadows::None;
    float range = 10.0f;
    float spotAngle = 30.0f;

private:
    float intensity_ = 1.0f;
    Color color_ = Color::White();
};

}  // namespace engine
