/*
 * Reads and writes the culture name in the current engine's settings; without an engine, reads
 * give the default and writes are dropped.
 */
#include "engine/app/culture.h"

#include "engine/core/engine.h"

namespace engine {

std::string Culture::deviceName() {
    Engine* e = Engine::currentOrNull();
    return e ? e->settings().culture : EngineSettings{}.culture;
}

void Culture::SetDeviceName(const std::string& name) {
    if (Engine* e = Engine::currentOrNull()) e->mutableSettings().culture = name;
}

}  // namespace engine
