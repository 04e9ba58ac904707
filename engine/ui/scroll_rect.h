// ScrollRect: a scroll view's position: normalised 0..1 on each axis (vertical 0 is the bottom,
// 1 the top), clamped; content and viewport rect transforms are scene references. A change of
// position raises onValueChanged.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_event.h"

namespace engine {

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    SceneEventT<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return position_; }
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const { return position_.x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, position_.y}); }
    float verticalNormalizedPosition() const { return position_.y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0.0f); }

private:
    Vector2 position_{0.0f, 1.0f};
    Vector2 velocity_{0.0f};
};

}  // namespace engine
