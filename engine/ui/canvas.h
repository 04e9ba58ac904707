// Canvas: the root of a UI tree. The UI dump lists what lies under each canvas.
#pragma once

#include "engine/core/object.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // The outermost canvas above (or on) this one; use now, never store.
    Canvas* rootCanvas();
};

}  // namespace engine
