// Helpers for the gameplay controller's scene references, which may be empty in a scene.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace gameplay {

// Shows or hides the object when the reference is set; an empty one is skipped.
inline void SetActiveIf(const engine::Ref<engine::Object>& obj, bool value) {
    if (obj) obj->SetActive(value);
}

// Shows or hides the object of a component (a camera, an image) when the reference is set.
template <class T>
void SetObjectActiveIf(const engine::Ref<T>& component, bool value) {
    if (component) component->object().SetActive(value);
}

// A vehicle placed by a swap or a summon starts at rest.
inline void StopBody(engine::Object& vehicle) {
    if (auto* body = vehicle.GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
    }
}

}  // namespace gameplay
