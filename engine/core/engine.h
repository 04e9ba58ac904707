// The Engine: one running game world. It owns the loaded scenes, the clock, the routine and
// delayed-call schedulers, the destroy queue and the services (physics, navigation, tweens, UI, ...)
// and steps frames in the order described in engine/README.md.
#pragma once

#include "engine/core/main_thread.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Behaviour;

// Everything the app's command line and tests can set.
struct EngineSettings {
    uint64_t seed = 12345;
    float frameDt = 1.0f / 60.0f;  // default frame length of StepFrames
    float fixedDt = 0.02f;
    int maxFixedStepsPerFrame = 8;
    // Preferences: a SQLite file; "" keeps them in memory only, ":memory:NAME" in a process-wide
    // image (see engine/prefs/prefs_store.h).
    std::string prefsPath;
    std::string culture = "en-US";
    int systemMemoryMB = 4096;
    int internetReachability = 2;  // 0 not reachable, 1 carrier, 2 local network
    int screenWidth = 1920, screenHeight = 1080;
    bool runningForReal = false;   // the app, not a test: may relaunch itself
    std::string outboxDir;         // where SDK stand-ins write what they would send; empty: none
    std::string remoteConfigPath;  // JSON values of the remote configuration stand-in
    // Real monotonic seconds; defaults to the steady clock. Tests inject their own.
    std::function<double()> realtimeClock;
    // UTC wall clock in Unix seconds; defaults to the system clock.
    std::function<double()> utcClock;
    // Local time offset from UTC in seconds.
    int localOffsetSeconds = 0;
};

// A module of the engine that joins the frame loop. Hooks run in registration order.
class Service {
public:
    virtual ~Service() = default;
    virtual void OnFrameStart() {}
    virtual void OnPhysicsStep(float /*dt*/) {}  // after every FixedUpdate of a fixed step
    virtual void OnInput() {}                    // UI and input events of this frame
    virtual void OnTweens() {}                   // after delayed calls and routines
    virtual void OnAgents() {}                   // navigation agents and animators
    virtual void OnBeginGUI() {}
    virtual void OnEndGUI() {}
    virtual void OnEndOfFrame() {}  // after the main-thread queue drain, before destroys
    virtual void OnObjectDestroyed(Object&) {}
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnAppFocus(bool) {}
    virtual void OnAppPause(bool) {}
    virtual void OnShutdown() {}
    // Lines for the app's end-of-run summary.
    virtual void Summarize(std::vector<std::string>& /*lines*/) {}
};

class Engine {
public:
    // Slack of the time tests of waits, delayed calls and timed destroys (seconds). Their delays
    // are floats: 0.3f is a little above 0.3, so without it a 0.3 s wait would take four 0.1 s frames.
    static constexpr double kTimeSlack = 1e-5;

    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    const EngineSettings& settings() const { return settings_; }
    EngineSettings& mutableSettings() { return settings_; }

    // The service of type S, created on first use.
    template <class S>
    S& Get() {
        auto it = serviceIndex_.find(typeid(S));
        if (it != serviceIndex_.end()) return static_cast<S&>(*services_[it->second]);
        auto s = std::make_unique<S>();
        S& ref = *s;
        serviceIndex_[typeid(S)] = services_.size();
        services_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* Find() {
        auto it = serviceIndex_.find(typeid(S));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(services_[it->second].get());
    }

    // Frames.
    void StepFrame(float dt);
    void StepFrames(int count, float dt = -1.0f);
    // Steps frames of `dt` (default frameDt) until `seconds` of scaled game time have passed; at
    // time scale 0 it steps the equivalent number of frames instead.
    void StepSeconds(float seconds, float dt = -1.0f);
    // Steps frames until `seconds` of unscaled time have passed.
    void StepRealSeconds(float seconds, float dt = -1.0f);

    // Scenes.
    void AddScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(sceneRegistry_.size()); }
    bool RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op = nullptr);
    bool RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op = nullptr);
    // Applies a load at once (tests and the app's first scene).
    void LoadNow(int buildIndex);
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    void MoveToPersistent(Object& root);
    // An empty scene for tests, made active at once.
    Scene& CreateTestScene(std::string name = "Test");
    std::vector<Scene*> loadedScenes();

    // Application state, delivered at the start of the next frame.
    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    bool hasFocus() const { return focused_; }
    bool isPaused() const { return paused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Clean shutdown: every scene is destroyed (OnDisable, OnDestroy), then the services'
    // OnShutdown runs (prefs are saved, including what the teardown wrote).
    void Shutdown();
    // Ends the run as a killed process would, for tests of what survives a crash: the scenes
    // are torn down but the services get no OnShutdown, so nothing more is saved.
    void Kill();
    void Summarize(std::vector<std::string>& lines) {
        for (Service* s : ServiceList()) s->Summarize(lines);
    }

    // Clock.
    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        bool inFixed = false;
        uint64_t frame = 0;
        double accumulator = 0;
    };
    const Clock& clock() const { return clock_; }
    void SetTimeScale(float s);
    double realtime() const;

    RandomSource& random() { return random_; }
    MainThreadQueue& mainThread() { return queue_; }

    // Routines and delayed calls (used by Behaviour).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutinesOf(const Component& owner);
    void AddInvoke(Component& target, std::string_view method, float delay, float interval);
    void CancelInvokes(const Component& target, std::string_view method, bool all);
    bool IsInvoking(const Component& target, std::string_view method, bool any) const;
    int runningRoutineCount() const;

    // Life cycle (used by Object and Component).
    void NotifyActivated(Object& obj);
    void NotifyDeactivated(Object& obj);
    void NotifyComponentAdded(Component& c);
    void NotifyEnabled(Component& c, bool enabled);
    // The order of objects changed (reparenting, sibling order, scene moves): the hook lists are
    // rebuilt before the next pass, and the hierarchy version moves on.
    void MarkDirty();
    // Increases whenever an object may have gained another parent chain (reparenting, scene
    // moves and unloads): services caching what lies above an object compare it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Increases whenever an object's report hooks may have changed (a component that overrides
    // some joined or left): services caching who listens compare it.
    uint64_t reportHooksVersion() const { return reportHooksVersion_; }
    void ReportHooksChanged() { ++reportHooksVersion_; }
    bool constructing() const { return constructionDepth_ > 0; }
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction(Object* activateRoot);
    void Destroy(Object& obj, float delay);
    void Destroy(Component& c, float delay);
    // Runs fn and logs an exception that escapes it, naming the component.
    void Guard(const Component* c, const char* what, const std::function<void()>& fn);
    void VisitObjects(const std::function<void(Object&)>& fn);
    static void VisitTree(Object& o, const std::function<void(Object&)>& fn);

private:
    // Walks the services by index: a hook may create another service (Get<S>) during the walk,
    // which would invalidate an iterator over services_. A service added meanwhile is visited too.
    struct ServiceWalk {
        const std::vector<std::unique_ptr<Service>>* list;
        struct End {};
        struct It {
            const std::vector<std::unique_ptr<Service>>* list;
            size_t i;
            Service* operator*() const { return (*list)[i].get(); }
            It& operator++() {
                ++i;
                return *this;
            }
            bool operator!=(End) const { return i < list->size(); }
        };
        It begin() const { return {list, 0}; }
        End end() const { return {}; }
    };
    ServiceWalk ServiceList() const { return {&services_}; }
    void EndRun(bool clean);
    void ApplyPendingLoad();
    void UnloadScene(Scene& s);
    void RunStartPass();
    void RunFixedSteps();
    void RunHook(unsigned hook);
    void RunInvokes();
    void RunRoutines();
    void RunDestroys();
    void DeliverAppState();
    void RebuildLists(Scene& s);
    void PruneLists(Scene& s, const std::vector<Component*>& gone);
    void ActivateRecursive(Object& obj);
    void DeactivateRecursive(Object& obj);
    void DestroyNow(Object& obj);
    void DestroyNow(Component& c);
    void CallOnDestroyRecursive(Object& obj);
    bool AdvanceRoutine(Routine::Handle h);
    bool RoutineReady(Routine::promise_type& p);

    EngineSettings settings_;
    Clock clock_;
    RandomSource random_;
    MainThreadQueue queue_;
    std::vector<std::unique_ptr<Service>> services_;
    std::map<std::type_index, size_t> serviceIndex_;

    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> sceneRegistry_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    struct PendingLoad {
        int index = -1;
        std::vector<std::shared_ptr<AsyncOperation>> ops;
    };
    std::optional<PendingLoad> pendingLoad_;

    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> goneScratch_;
    uint64_t hierarchyVersion_ = 0;
    uint64_t reportHooksVersion_ = 0;

    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    struct InvokeEntry {
        Component* target;
        std::shared_ptr<LifeToken> token;
        std::string method;
        double due;
        float interval;  // <= 0: once
        uint64_t frame;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes_;

    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct Timed {
        Ref<Object> obj;
        Ref<Component> comp;
        double due;
    };
    std::vector<Timed> timedDestroys_;

    int constructionDepth_ = 0;
    std::vector<Object*> constructionRoots_;
    bool focused_ = true, paused_ = false;
    std::vector<std::pair<int, bool>> appEvents_;  // 0 focus, 1 pause
    bool quitRequested_ = false;
    bool shutDown_ = false;
    double realStart_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace engine
