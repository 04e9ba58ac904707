// Helpers for the gameplay controller's scene references, which may be empty in a scene.
#pragma once

#include "engine/core/object.h"

namespace gameplay {

// Shows or hides the object when the reference is set; an empty one is skipped.
inline void SetActiveIf(const engine::Ref<engine::Object>& obj, bool value) {
    if (obj) obj->SetActive(value);
}

}  // namespace gameplay
