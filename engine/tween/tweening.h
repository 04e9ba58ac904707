// The tween library in one include: handles, sequences, transform shortcuts and the manager.
// UI shortcuts (fade, colour, anchored position, size delta) are in engine/tween/ui_tweens.h.
#pragma once

#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
