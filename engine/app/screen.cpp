/*
 * Reads the screen size from the current engine's settings and keeps the sleep timeout in its
 * ApplicationService; without an engine, getters give defaults and a new timeout is dropped.
 */
#include "engine/app/screen.h"

#include "engine/app/application_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

int Screen::width() {
    Engine* e = Engine::currentOrNull();
    return e ? e->settings().screenWidth : EngineSettings{}.screenWidth;
}

int Screen::height() {
    Engine* e = Engine::currentOrNull();
    return e ? e->settings().screenHeight : EngineSettings{}.screenHeight;
}

int Screen::sleepTimeout() {
    Engine* e = Engine::currentOrNull();
    return e ? e->Get<ApplicationService>().sleepTimeout : SystemSetting;
}

void Screen::SetSleepTimeout(int value) {
    // -2 and -1 are the named settings, so -3 is the first value refused; the stored timeout then
    // stays.
    if (value < SystemSetting) {
        LogWarning("Screen.sleepTimeout {} refused: use NeverSleep, SystemSetting or seconds", value);
        return;
    }
    if (Engine* e = Engine::currentOrNull()) e->Get<ApplicationService>().sleepTimeout = value;
}

}  // namespace engine
