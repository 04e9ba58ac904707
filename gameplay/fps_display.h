// FPSDisplay: writes "FPS: <n>" to its label every frame from a smoothed unscaled frame time (a
// tenth of the gap each frame). No events, no routines.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Text;
}

class FPSDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0.0f;  // s, smoothed

protected:
    void Update() override;
};
