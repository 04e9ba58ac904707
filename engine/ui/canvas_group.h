// CanvasGroup: alpha, interactability and pointer blocking for a whole UI subtree. A group with
// interactable false blocks the clicks of every selectable below it; blocksRaycasts false lets
// pointer events through to nothing below it. ignoreParentGroups stops the search upwards.
#pragma once

#include "engine/core/object.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; a non-finite value is refused.
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
