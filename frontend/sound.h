// Sound: one named effect of the audio service's list, filled in scene data.
#pragma once

#include "engine/audio/audio_clip.h"

#include <string>

struct Sound {
    std::string name;
    engine::AudioClipPtr clip;
};
