// The main-thread queue: work posted from any thread runs on the main thread in the frame's
// queue step. SDK stand-ins deliver their callbacks through it.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> fn);
    // Runs what was posted before this call; work posted meanwhile waits for the next drain.
    int Drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
};

// Posts to the current engine's queue; safe from any thread. Dropped (false) when no engine runs.
bool PostToMainThread(std::function<void()> fn);

}  // namespace engine
