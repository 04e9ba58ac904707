// The registry of run watchers: what follows a whole run rather than one script line.
#include "app/play_script.h"

namespace app {

namespace {
std::vector<RunWatcher>& Watchers() {
    static std::vector<RunWatcher> w;
    return w;
}
}  // namespace

void RegisterRunWatcher(RunWatcher watcher) { Watchers().push_back(std::move(watcher)); }

void StartRunWatchers(const std::vector<ScriptLine>& lines) {
    for (const RunWatcher& w : Watchers())
        if (w.start) w.start(lines);
}

void RunWatchersAfterFrame(engine::Engine& engine) {
    for (const RunWatcher& w : Watchers())
        if (w.frame) w.frame(engine);
}

}  // namespace app
