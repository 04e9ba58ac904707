// Button: a clickable control. onClick holds the bindings made in scene data (target component,
// method name, optional argument) and the listeners added by code. A click (from engine::UI,
// delivered in the frame's input step) runs onClick only while the button accepts clicks
// (see Selectable); otherwise it is refused and counted.
#pragma once

#include "engine/ui/pointer.h"
#include "engine/ui/scene_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    SceneEvent onClick;

    void OnPointerClick(const PointerEventData& data) override;
    // The click path without the UI queue: runs onClick when the button accepts clicks.
    bool Press();

    int clickCount() const { return clicks_; }
    int refusedCount() const { return refused_; }

private:
    int clicks_ = 0, refused_ = 0;
};

}  // namespace engine
