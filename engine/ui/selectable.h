// Selectable: the base of UI controls (Button, Toggle, Slider): the interactable flag and the
// test that gates every click: active in the hierarchy, enabled, interactable, and no canvas
// group above with interactable false (up to a group that ignores its parents).
#pragma once

#include "engine/ui/graphic.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    // Active in the hierarchy, enabled and interactable: a click would be delivered.
    bool AcceptsClicks() const { return isActiveAndEnabled() && IsInteractable(); }

    Ref<Graphic> targetGraphic;

private:
    bool interactable_ = true;
};

}  // namespace engine
