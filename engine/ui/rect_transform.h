// RectTransform: a UI element's layout values next to its Transform: anchored position, size
// delta, anchors and pivot (no layout pass runs; the values are state that tweens and game code
// read and write). rect() is the size delta placed around the pivot.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& p);
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, z_}; }
    void SetAnchoredPosition3D(const Vector3& p);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& s);
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& a) { anchorMin_ = a; Touch(); }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& a) { anchorMax_ = a; Touch(); }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& p) { pivot_ = p; Touch(); }
    Rect rect() const;

    uint64_t changeCount() const { return changes_; }

private:
    void Touch() { ++changes_; }
    Vector2 anchoredPosition_{0.0f}, sizeDelta_{100.0f, 100.0f};
    Vector2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    float z_ = 0.0f;
    uint64_t changes_ = 0;
};

}  // namespace engine
