// Slider: a value between minValue and maxValue (whole numbers when asked); a change raises
// onValueChanged with the new value.
#pragma once

#include "engine/ui/scene_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    SceneEventT<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); non-finite values are refused.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue() + (maxValue() - minValue()) * math::Clamp01(t)); }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    bool wholeNumbers = false;

private:
    float Fit(float v) const;
    float value_ = 0.0f, min_ = 0.0f, max_ = 1.0f;
};

}  // namespace engine
