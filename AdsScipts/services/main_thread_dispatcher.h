// MainThreadDispatcher: the freeze watchdog. The main thread stamps the real time every unpaused
// frame; a background thread "ANRMonitorThread" per instance wakes once a second and, when the
// stamp is more than 5 s old, posts a relaunch request to a queue that the main thread drains at
// its next frame (RestartApp: the app's own launch intent as a new task, finish, end the process).
// Owns its monitor thread (stopped through a condition variable, joined when destroyed). The
// shared state is process-wide: lastUpdate, running, isPaused are atomics; the queue has its own
// lock. While the component is disabled (or its object inactive) its monitor neither checks nor
// posts. Listens to application pause and focus. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/static_state.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class MainThreadDispatcher : public engine::Behaviour {
public:
    static constexpr const char* kThreadName = "ANRMonitorThread";
    static constexpr double kFreezeSeconds = 5.0;
    static constexpr std::chrono::milliseconds kWakeInterval{1000};

    MainThreadDispatcher() = default;
    ~MainThreadDispatcher() override;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct MainThreadDispatcherTestAccess;
    using Action = std::function<void()>;

    // Real seconds since start-up of the last stamp (main thread writes, monitor reads).
    static inline std::atomic<double> lastUpdate{0.0};
    // Cleared by the first destruction of any instance; every monitor loop ends then.
    static inline std::atomic<bool> running{true};
    static inline std::atomic<bool> isPaused{false};
    static inline std::deque<Action> mainThreadActions;
    static inline std::mutex actionsLock;
    // The monitors' sleep: a stop wakes them at once.
    static inline std::mutex wakeLock;
    static inline std::condition_variable wake;
    // Monitor loops running now, and whether Start spawns one (tests that drive the wakes
    // themselves switch it off).
    static inline std::atomic<int> liveMonitors{0};
    static inline std::atomic<bool> spawnMonitors{true};
    // Wakes of every monitor loop so far (tests wait on it instead of on the clock).
    static inline std::atomic<uint64_t> monitorWakes{0};

    static void ResetProcessState();
    static void Stamp();
    // Clears the pause flag after renewing the stamp, so a long pause is never taken for a freeze.
    static void SetPaused(bool paused);
    static void StopAllMonitors();
    static void DrainActions();
    // One wake of a monitor: posts a relaunch when the main thread has run no frame for too long.
    static void CheckForFreeze();
    void MonitorThread();
    static void RestartApp();

    void StopAndJoin();

    static inline engine::StaticReset reset_{[] { ResetProcessState(); }};

    // Set (release) when enabled, after the stamp is renewed and the queue cleared; read (acquire)
    // by this instance's monitor before each check.
    std::atomic<bool> monitoring_{false};
    std::thread monitor_;
};
