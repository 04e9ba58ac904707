// AudioListener: the ears of the scene (a marker on the camera) and the global audio state:
// pause holds every source (time stands still, nothing is heard) until lifted; volume scales
// everything.
#pragma once

#include "engine/core/object.h"

namespace engine {

class AudioListener : public Component {
public:
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float v);  // clamped to [0, 1]
};

}  // namespace engine
