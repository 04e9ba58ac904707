#include "gameplay/fps_display.h"

#include "engine/core/time.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

#include <cmath>

void FPSDisplay::Update() {
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    // No frame time yet (a zero-length frame): there is no rate to show.
    if (!(deltaTime > 0.0f) || !fpsText) return;
    fpsText->SetText(fmt::format("FPS: {:.0f}", std::ceil(1.0f / deltaTime)));
}
