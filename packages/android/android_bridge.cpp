/*
 * Simulates the Java side of an Android app on the desktop process, with one mutex-guarded State
 * behind all of it. Calls on the bridge objects go through Enter, which records them and may throw
 * a scripted failure, before they act on that state. The Bridge functions script and read the same
 * state without leaving a record. Order matters for a relaunch: startActivity must have noted the
 * launch intent before killProcess runs, because killProcess reads that note to decide whether to
 * re-execute before exiting.
 */
#include "packages/android/android_bridge.h"

#include "packages/sdk_common/service_access.h"

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <unistd.h>

namespace android {

namespace {

struct State {
    std::vector<Bridge::Call> calls;
    bool hasActivity = true, hasLaunchIntent = true;
    std::string packageName = "com.example.citygame";
    std::map<std::string, std::string> failNext, failAlways;
    int intentsStarted = 0;
    bool relaunchRequested = false;
    Bridge::ProcessHooks hooks;
};

// Not recursive: S() takes no lock itself, so callers hold this one, and Enter must be called
// before locking because it locks too.
std::mutex g_mutex;
State& S() {
    static State s;
    return s;
}
// Kept out of State because objects can outlive a static reset; zeroing the count there would let
// their destructors drive it negative.
std::atomic<int> g_live{0};
engine::StaticReset g_reset{[] {
    std::lock_guard lock(g_mutex);
    S() = State{};
}};

// The summary line, from the engine's service list.
class AndroidService : public engine::Service {
public:
    void Summarize(std::vector<std::string>& lines) override {
        std::lock_guard lock(g_mutex);
        lines.push_back(fmt::format("android     {} bridge calls, {} activities started, relaunch {}", S().calls.size(),
                                    S().intentsStarted, S().relaunchRequested ? "requested" : "not requested"));
    }
};

bool RunningForReal() {
    auto* e = engine::Engine::currentOrNull();
    return e && e->settings().runningForReal;
}

// Records the call and throws when it is scripted to fail.
void Enter(const char* method, std::string detail = {}) {
    sdkcommon::ServiceOrNull<AndroidService>();
    std::string failure;
    {
        std::lock_guard lock(g_mutex);
        State& s = S();
        // Recorded before the failure lookup, so a call that throws still shows up in calls() and
        // CountCalls.
        s.calls.push_back({method, std::move(detail)});
        // A one-shot failure wins over a lasting one. With both set for "finish", the first call
        // throws the failNext text and erases it, and the second throws the failAlways text.
        if (auto it = s.failNext.find(method); it != s.failNext.end()) {
            failure = it->second;
            s.failNext.erase(it);
        } else if (auto a = s.failAlways.find(method); a != s.failAlways.end()) {
            failure = a->second;
        }
    }
    // Empty means nothing was scripted; FailNext and FailAlways swap an empty message for a
    // default, so a scripted entry does throw.
    if (!failure.empty()) throw JavaException(failure);
}

std::string Describe(const Intent& i) {
    std::string d = "action=" + i.getAction();
    if (!i.getPackage().empty()) d += " package=" + i.getPackage();
    return d + fmt::format(" flags=0x{:x}", static_cast<unsigned>(i.getFlags()));
}

void DefaultExec(const std::string& path, const std::vector<std::string>& args) {
    // A successful execv discards this image along with any unwritten stdio buffers, so they are
    // flushed first.
    std::fflush(nullptr);
    std::vector<char*> argv;
    // The pointers borrow from args, which must stay alive and unchanged until execv; the list has
    // to end in a null pointer.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Set before execv because the new image inherits the current environment. The lines after
    // execv run only when it failed, and then this process must not keep the mark.
    setenv(Bridge::kRelaunchedVariable, "1", 1);
    execv(path.c_str(), argv.data());
    unsetenv(Bridge::kRelaunchedVariable);
    engine::LogError("android: the relaunch failed: {}", std::strerror(errno));
}

void DefaultExit() {
    // _Exit runs no static destructors or atexit handlers and need not flush streams, hence the
    // explicit flush.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

JavaObject::JavaObject() { ++g_live; }
JavaObject::~JavaObject() { --g_live; }

// The detail reads action_, not the parameter, which has already been moved from. If Enter throws,
// the base destructor still takes the object off the live count.
Intent::Intent(std::string action) : action_(std::move(action)) { Enter("Intent", "action=" + action_); }

Intent& Intent::addFlags(int flags) {
    Enter("addFlags", fmt::format("0x{:x}", static_cast<unsigned>(flags)));
    flags_ |= flags;
    return *this;
}

std::shared_ptr<Intent> PackageManager::getLaunchIntentForPackage(const std::string& packageName) {
    Enter("getLaunchIntentForPackage", packageName);
    bool has;
    std::string own;
    {
        std::lock_guard lock(g_mutex);
        has = S().hasLaunchIntent;
        own = S().packageName;
    }
    if (!has || packageName != own) return nullptr;
    // Uses new because the constructor is private: PackageManager is a friend, std::make_shared is
    // not.
    std::shared_ptr<Intent> intent(new Intent(Intent::FromBridge{}, Intent::ACTION_MAIN));
    intent->setPackage(packageName);
    return intent;
}

std::shared_ptr<PackageManager> Activity::getPackageManager() {
    Enter("getPackageManager");
    return std::make_shared<PackageManager>();
}

std::string Activity::getPackageName() {
    Enter("getPackageName");
    std::lock_guard lock(g_mutex);
    return S().packageName;
}

void Activity::startActivity(const Intent& intent) {
    // A scripted failure throws here, leaving intentsStarted and relaunchRequested untouched.
    Enter("startActivity", Describe(intent));
    bool relaunch = false;
    {
        std::lock_guard lock(g_mutex);
        State& s = S();
        ++s.intentsStarted;
        relaunch = intent.getAction() == Intent::ACTION_MAIN && intent.getPackage() == s.packageName &&
                   (intent.getFlags() & Intent::FLAG_ACTIVITY_NEW_TASK);
        // Sticky: starting another intent later, such as the Wi-Fi settings, does not withdraw the
        // relaunch.
        if (relaunch) s.relaunchRequested = true;
    }
    if (relaunch) engine::LogInfo("android: the app's launch intent was started as a new task");
    else if (intent.getAction() == Intent::ACTION_WIFI_SETTINGS) engine::LogInfo("android: the Wi-Fi settings screen opens");
}

void Activity::finish() {
    Enter("finish");
    if (!RunningForReal()) return;
    if (auto* e = engine::Engine::currentOrNull()) e->RequestQuit();
}

std::shared_ptr<Activity> Player::currentActivity() {
    Enter("currentActivity");
    bool has;
    {
        std::lock_guard lock(g_mutex);
        has = S().hasActivity;
    }
    return has ? std::make_shared<Activity>() : nullptr;
}

int Process::myPid() {
    const int pid = static_cast<int>(getpid());
    Enter("myPid", std::to_string(pid));
    return pid;
}

void Process::killProcess(int pid) {
    Enter("killProcess", std::to_string(pid));
    if (!RunningForReal() || pid != static_cast<int>(getpid())) return;
    Bridge::ProcessHooks hooks;
    bool relaunch;
    {
        std::lock_guard lock(g_mutex);
        // Copied out so the hooks run without the mutex; a hook that calls back into Bridge would
        // otherwise deadlock.
        hooks = S().hooks;
        relaunch = S().relaunchRequested;
    }
    if (relaunch) {
        engine::LogInfo("android: the process ends and the app starts again");
        (hooks.exec ? hooks.exec : DefaultExec)("/proc/self/exe", Bridge::OwnArguments());
    }
    (hooks.exit ? hooks.exit : DefaultExit)();
}

// ---- Bridge ----

std::vector<Bridge::Call> Bridge::calls() {
    std::lock_guard lock(g_mutex);
    return S().calls;
}

int Bridge::CountCalls(const std::string& method) {
    std::lock_guard lock(g_mutex);
    int n = 0;
    for (const auto& c : S().calls) n += c.method == method;
    return n;
}

void Bridge::ClearCalls() {
    std::lock_guard lock(g_mutex);
    // Clears only the call list; intentsStarted and relaunchRequested keep their values.
    S().calls.clear();
}

void Bridge::SetHasActivity(bool has) {
    std::lock_guard lock(g_mutex);
    S().hasActivity = has;
}

void Bridge::SetHasLaunchIntent(bool has) {
    std::lock_guard lock(g_mutex);
    S().hasLaunchIntent = has;
}

void Bridge::SetPackageName(const std::string& name) {
    std::lock_guard lock(g_mutex);
    S().packageName = name;
}

std::string Bridge::packageName() {
    std::lock_guard lock(g_mutex);
    return S().packageName;
}

void Bridge::FailNext(const std::string& method, const std::string& message) {
    std::lock_guard lock(g_mutex);
    // Holds one pending failure per method: a second FailNext before the call replaces the first
    // text instead of queueing.
    S().failNext[method] = message.empty() ? "java.lang.RuntimeException" : message;
}

void Bridge::FailAlways(const std::string& method, const std::string& message) {
    std::lock_guard lock(g_mutex);
    S().failAlways[method] = message.empty() ? "java.lang.RuntimeException" : message;
}

void Bridge::ClearFailures() {
    std::lock_guard lock(g_mutex);
    S().failNext.clear();
    S().failAlways.clear();
}

int Bridge::liveObjects() { return g_live.load(); }

int Bridge::intentsStarted() {
    std::lock_guard lock(g_mutex);
    return S().intentsStarted;
}

bool Bridge::relaunchRequested() {
    std::lock_guard lock(g_mutex);
    return S().relaunchRequested;
}

void Bridge::SetProcessHooks(ProcessHooks hooks) {
    std::lock_guard lock(g_mutex);
    S().hooks = std::move(hooks);
}

std::vector<std::string> Bridge::OwnArguments() {
    std::string raw;
    engine::files::ReadFile("/proc/self/cmdline", raw, 1 << 20);
    std::vector<std::string> args;
    size_t start = 0;
    // Arguments are separated by NUL bytes. For "app\0-x\0" (7 bytes), start goes 0, 4, 7 and
    // yields "app" and "-x". Two NULs in a row yield an empty argument, which is kept so later
    // positions do not shift.
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        args.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

}  // namespace android
