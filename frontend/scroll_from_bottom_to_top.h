// ScrollFromBottomToTop: when enabled, puts its scroll view at the bottom and, after one frame
// and 0.7 s of game time, scrolls it to the top over `duration` on a smoothstep curve. Owns the
// step routine, which stops when the component is disabled.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/scroll_rect.h"

class ScrollFromBottomToTop : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollRect> scrollRect;  // scene; its own scroll view when unset
    float duration = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Scroll();

    engine::RoutineHandle routine_;
};
