// Toggle: an on/off control. A click flips isOn (when it accepts clicks); every change of isOn
// raises onValueChanged with the new value and shows or hides the check graphic's object.
#pragma once

#include "engine/ui/pointer.h"
#include "engine/ui/scene_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    SceneEventT<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark

    bool isOn() const { return on_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(const PointerEventData& data) override;

private:
    void Apply(bool value);
    bool on_ = true;
};

}  // namespace engine
