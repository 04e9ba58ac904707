#include "AdsScipts/services/main_thread_dispatcher.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "packages/android/android_bridge.h"

#include <pthread.h>

#include <cmath>
#include <exception>
#include <memory>
#include <string>

namespace {

// The failure's full text: its kind and its message.
std::string FullText(const std::exception& e) {
    if (dynamic_cast<const android::JavaException*>(&e)) return std::string("JavaException: ") + e.what();
    return e.what();
}

// Linux keeps 15 characters of a thread name; the log keeps the whole name.
void NameThisThread(std::thread& thread) {
    const std::string name = std::string(MainThreadDispatcher::kThreadName).substr(0, 15);
    pthread_setname_np(thread.native_handle(), name.c_str());
}

// Starts the own launch intent as a new task, finishes the activity and ends the process.
// Returns an empty text on success, else what went wrong; bridge failures throw.
std::string RelaunchThroughBridge() {
    std::shared_ptr<android::Activity> activity = android::Player::currentActivity();
    if (!activity) return "no current activity";
    std::shared_ptr<android::PackageManager> packages = activity->getPackageManager();
    const std::string packageName = activity->getPackageName();
    if (!packages) return "no package manager";
    std::shared_ptr<android::Intent> intent = packages->getLaunchIntentForPackage(packageName);
    if (!intent) return "no launch intent for package " + packageName;
    intent->addFlags(android::Intent::FLAG_ACTIVITY_NEW_TASK);
    activity->startActivity(*intent);
    activity->finish();
    const int pid = android::Process::myPid();
    android::Process::killProcess(pid);
    return {};
}

}  // namespace

MainThreadDispatcher::~MainThreadDispatcher() { StopAndJoin(); }

void MainThreadDispatcher::Awake() { Stamp(); }

void MainThreadDispatcher::Start() {
    if (monitor_.joinable() || !spawnMonitors.load()) return;
    ++liveMonitors;  // counted before it runs, so a waiter never sees a thread not yet begun as ended
    monitor_ = std::thread(&MainThreadDispatcher::MonitorThread, this);
    NameThisThread(monitor_);
    engine::LogInfo("{} started", kThreadName);
}

// A re-enabled watchdog starts from a fresh stamp and an empty queue, so the time it spent
// disabled is never taken for a freeze; only then does its monitor check again.
void MainThreadDispatcher::OnEnable() {
    Stamp();
    {
        std::lock_guard lock(actionsLock);
        mainThreadActions.clear();
    }
    monitoring_.store(true, std::memory_order_release);
}

void MainThreadDispatcher::OnDisable() { monitoring_.store(false, std::memory_order_release); }

void MainThreadDispatcher::Update() {
    if (isPaused.load(std::memory_order_acquire)) return;
    Stamp();
    DrainActions();
}

void MainThreadDispatcher::OnApplicationPause(bool paused) { SetPaused(paused); }

void MainThreadDispatcher::OnApplicationFocus(bool focused) { SetPaused(!focused); }

void MainThreadDispatcher::OnDestroy() { StopAndJoin(); }

void MainThreadDispatcher::StopAndJoin() {
    StopAllMonitors();
    if (monitor_.joinable()) monitor_.join();
}

void MainThreadDispatcher::ResetProcessState() {
    lastUpdate.store(0.0);
    {
        std::lock_guard lock(wakeLock);
        running.store(true);
    }
    isPaused.store(false);
    spawnMonitors.store(true);
    monitorWakes.store(0);
    std::lock_guard lock(actionsLock);
    mainThreadActions.clear();
}

void MainThreadDispatcher::Stamp() { lastUpdate.store(engine::Time::realtimeSinceStartup(), std::memory_order_release); }

void MainThreadDispatcher::SetPaused(bool paused) {
    if (!paused) Stamp();
    isPaused.store(paused, std::memory_order_release);
}

void MainThreadDispatcher::StopAllMonitors() {
    {
        // Under the sleep's lock, so a monitor between its test and its wait cannot miss the stop.
        std::lock_guard lock(wakeLock);
        running.store(false);
    }
    wake.notify_all();
}

void MainThreadDispatcher::DrainActions() {
    std::lock_guard lock(actionsLock);
    while (!mainThreadActions.empty()) {
        Action action = std::move(mainThreadActions.front());
        mainThreadActions.pop_front();
        try {
            if (action) action();
        } catch (const std::exception& e) {
            engine::LogError("Error executing main thread action: {}", FullText(e));
        } catch (...) {
            engine::LogError("Error executing main thread action: unknown failure");
        }
    }
}

void MainThreadDispatcher::CheckForFreeze() {
    if (isPaused.load(std::memory_order_acquire)) return;
    const double stamp = lastUpdate.load(std::memory_order_acquire);
    bool frozen = true;  // a clock that cannot be read counts as a freeze
    try {
        const double now = engine::Time::realtimeSinceStartup();
        frozen = !std::isfinite(now) || now - stamp > kFreezeSeconds;
    } catch (...) {
    }
    if (!frozen) return;
    engine::LogError("Detected main thread freeze! Enqueueing recovery action...");
    std::lock_guard lock(actionsLock);
    mainThreadActions.emplace_back(&MainThreadDispatcher::RestartApp);
}

void MainThreadDispatcher::MonitorThread() {
    std::unique_lock lock(wakeLock);
    while (running.load()) {
        if (wake.wait_for(lock, kWakeInterval, [] { return !running.load(); })) break;
        lock.unlock();
        if (monitoring_.load(std::memory_order_acquire)) CheckForFreeze();
        ++monitorWakes;  // counted after the check, so a waiter sees what the wake did
        lock.lock();
    }
    --liveMonitors;
}

void MainThreadDispatcher::RestartApp() {
    engine::LogError("Restarting app due to main thread freeze...");
    std::string failure;
    try {
        failure = RelaunchThroughBridge();
    } catch (const std::exception& e) {
        failure = FullText(e);
    }
    if (!failure.empty()) {
        engine::LogError("RestartApp() failed: {}", failure);
        return;
    }
    engine::LogInfo("App restart triggered successfully.");
}
