// The Android bridge stand-in: the current activity of the engine's player, its package manager
// and package name, the launch intent, intents built from an action text with flags,
// startActivity, finish, and android.os.Process's myPid and killProcess. Every call is recorded
// (Bridge::calls()). A call scripted to fail throws JavaException with the scripted text, as a
// bridge call that fails in Java does; callers catch it. Bridge objects are counted while alive,
// so a test can see that all were released.
//
// Only when the app runs for real (settings().runningForReal) do the calls act: finish() asks the
// engine to quit, and killProcess(myPid()) ends the process, re-executing the app's own binary
// (/proc/self/exe, with the arguments it was started with, no shell) when the app's own launch
// intent was started as a new task just before; the new image finds the environment variable
// Bridge::kRelaunchedVariable set to "1" (the app then continues its log file instead of starting
// it afresh). Every file the engine opens is close-on-exec, so the new image inherits only the
// standard streams. In tests they only record.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace android {

class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference to a Java object; released when the last handle goes.
class JavaObject {
public:
    JavaObject();
    virtual ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
};

class Intent : public JavaObject {
public:
    static constexpr int FLAG_ACTIVITY_NEW_TASK = 0x10000000;
    static constexpr const char* ACTION_MAIN = "android.intent.action.MAIN";
    static constexpr const char* ACTION_WIFI_SETTINGS = "android.settings.WIFI_SETTINGS";

    // new android.content.Intent(action)
    explicit Intent(std::string action);
    Intent& addFlags(int flags);
    int getFlags() const { return flags_; }
    const std::string& getAction() const { return action_; }
    const std::string& getPackage() const { return package_; }
    void setPackage(std::string package) { package_ = std::move(package); }

private:
    friend class PackageManager;
    struct FromBridge {};
    // An intent the bridge hands out (the launch intent): no record of its own.
    Intent(FromBridge, std::string action) : action_(std::move(action)) {}
    std::string action_, package_;
    int flags_ = 0;
};

class PackageManager : public JavaObject {
public:
    // The package's launch intent, or nullptr when it has no launch activity.
    std::shared_ptr<Intent> getLaunchIntentForPackage(const std::string& packageName);
};

class Activity : public JavaObject {
public:
    std::shared_ptr<PackageManager> getPackageManager();
    std::string getPackageName();
    void startActivity(const Intent& intent);
    void finish();
};

// The engine's player class.
class Player {
public:
    // The current activity, or nullptr when there is none.
    static std::shared_ptr<Activity> currentActivity();
};

// android.os.Process
class Process {
public:
    static int myPid();
    static void killProcess(int pid);
};

// Scripting and the record, for tests and the play script. Process-wide, reset with static state.
class Bridge {
public:
    struct Call {
        std::string method;  // "currentActivity", "getPackageManager", "startActivity", ...
        std::string detail;  // e.g. "action=android.settings.WIFI_SETTINGS flags=0x0"
    };
    static std::vector<Call> calls();
    static int CountCalls(const std::string& method);
    static void ClearCalls();

    static void SetHasActivity(bool has);
    static void SetHasLaunchIntent(bool has);
    static void SetPackageName(const std::string& name);  // default "com.example.citygame"
    static std::string packageName();
    // The next call of `method` throws JavaException(message); FailAlways: every call.
    static void FailNext(const std::string& method, const std::string& message);
    static void FailAlways(const std::string& method, const std::string& message);
    static void ClearFailures();

    static int liveObjects();
    static int intentsStarted();
    // The app's own launch intent was started as a new task (a relaunch is on its way).
    static bool relaunchRequested();

    // Set to "1" in the environment of a relaunched image.
    static constexpr const char* kRelaunchedVariable = "CITYGAME_RELAUNCHED";

    // What "end the process" and "re-execute" do when running for real; tests of that path replace
    // them (the defaults exit at once and execv the binary).
    struct ProcessHooks {
        std::function<void(const std::string& path, const std::vector<std::string>& args)> exec;
        std::function<void()> exit;
    };
    static void SetProcessHooks(ProcessHooks hooks);
    // The arguments this process was started with (from /proc/self/cmdline).
    static std::vector<std::string> OwnArguments();
};

}  // namespace android
