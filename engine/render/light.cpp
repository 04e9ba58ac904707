/*
 * Guards a light's intensity: a NaN or infinite value is logged and the previous one stays.
 */
#include "engine/render/light.h"

#include "engine/core/log.h"

#include <cmath>

namespace engine {

void Light::SetIntensity(float value) {
    if (!std::isfinite(value)) {
        LogWarning("Light on {}: intensity {} refused", object().name, value);
        return;
    }
    intensity_ = value;
}

}  // namespace engine
