/*
 * Runs an engine frame by frame: each StepFrame advances the clock, calls the services and the
 * component hooks in a fixed order, and frees destroyed objects last. Scene loads, application
 * events, first Starts and destructions are queued when requested and handled at set points of a
 * frame. Per-component flags such as awoken_, enabledCalled_ and destroyedCalled_ pair the life
 * cycle calls and keep them from repeating when a handler re-enters the engine. Each scene keeps
 * lists of the components wanting each hook, in depth-first tree order; changes either patch these
 * lists or mark them dirty for RunHook to rebuild.
 */
#include "engine/core/engine.h"

#include "engine/core/behaviour.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

using detail::GuardCall;

namespace {
// The engine constructed last. Each engine remembers the one before it and puts it back on
// destruction, so engines can be nested as long as they end in reverse order.
Engine* g_current = nullptr;

// The steady clock doesn't jump when the wall clock is set, but its epoch is arbitrary, so only
// differences between two readings mean anything.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Adds the object itself first, then its descendants depth first.
void CollectSubtree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (const auto& c : o.children()) CollectSubtree(*c, out);
}
}  // namespace

namespace detail {
void LogHandlerException(const char* what) { LogError("Exception in an event handler: {}", what); }
}  // namespace detail

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)), random_(settings_.seed) {
    previous_ = g_current;
    g_current = this;
    // Must come from the same source realtime() reads later, since realtime() returns the
    // difference from this value.
    realStart_ = settings_.realtimeClock ? settings_.realtimeClock() : SteadySeconds();
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Does nothing when Shutdown or Kill has already ended the run; the clean-up below is needed
    // in either case.
    Shutdown();
    for (auto& r : routines_) {
        // Destroying a coroutine runs the destructors of its locals, so this happens while the
        // services still exist. The record is then cleared because a RoutineHandle may still refer
        // to it.
        if (r->handle) r->handle.destroy();
        r->handle = {};
        r->running = false;
    }
    routines_.clear();
    // Services go in reverse order of creation.
    while (!services_.empty()) services_.pop_back();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw MissingReference("no engine is running");
    return *g_current;
}
Engine* Engine::currentOrNull() { return g_current; }

// Shutdown and Kill both unload the scenes, with their OnDisable and OnDestroy calls; Kill leaves
// out the services' OnShutdown. Whichever comes first wins, and a later call to either does
// nothing.
void Engine::Shutdown() { EndRun(true); }
void Engine::Kill() { EndRun(false); }

void Engine::EndRun(bool clean) {
    if (shutDown_) return;
    // Set before the scenes unload, so a handler that calls Shutdown or Kill on its way out
    // returns at once instead of unloading again.
    shutDown_ = true;
    // Scenes first: what OnDisable/OnDestroy write on the way out is then part of the services'
    // final step (the preference store saves it).
    if (active_) UnloadScene(*active_);
    if (persistent_) UnloadScene(*persistent_);
    if (!clean) return;
    for (Service* s : ServiceList()) GuardCall(nullptr, "Service::OnShutdown", [&] { s->OnShutdown(); });
}

// ---- clock ----

double Engine::realtime() const {
    double now = settings_.realtimeClock ? settings_.realtimeClock() : SteadySeconds();
    return now - realStart_;
}

void Engine::SetTimeScale(float s) {
    // Zero is accepted and freezes scaled time. The finite test is needed for NaN, which would
    // pass the comparison with zero and then spoil clock_.time for good.
    if (!std::isfinite(s) || s < 0.0f) {
        LogWarning("Time scale {} refused", s);
        return;
    }
    clock_.timeScale = s;
}

void Engine::StepFrames(int count, float dt) {
    if (dt <= 0) dt = settings_.frameDt;
    for (int i = 0; i < count; ++i) StepFrame(dt);
}

// Steps until `seconds` of scaled time have passed. At scale 0 the unscaled dt is counted instead,
// or the loop would not end. Example: 1 second with dt 0.1 at scale 0.5 adds 0.05 a frame and
// takes 20 frames.
void Engine::StepSeconds(float seconds, float dt) {
    if (dt <= 0) dt = settings_.frameDt;
    double progressed = 0;
    // The small tolerance keeps a rounding error in the sum from costing one more frame.
    while (progressed + 1e-7 < seconds) {
        // Read before the step, because a handler may change the scale during the frame while the
        // frame's deltaTime was computed with the old one.
        float scale = clock_.timeScale;
        StepFrame(dt);
        progressed += scale > 0 ? dt * scale : dt;
    }
}

// Measures unscaled time, so the time scale doesn't change how many frames run.
void Engine::StepRealSeconds(float seconds, float dt) {
    if (dt <= 0) dt = settings_.frameDt;
    double end = clock_.unscaledTime + seconds - 1e-7;
    while (clock_.unscaledTime < end) StepFrame(dt);
}

// The order is a contract. A pending load comes before the start pass, so a new scene's components
// get Start and their first Update in the same frame. Destruction comes last, because the hook
// lists hold raw pointers that must stay valid through the passes.
void Engine::StepFrame(float dt) {
    if (shutDown_) return;
    // An unusable dt still runs a whole frame, only with no time passing.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    ++clock_.frame;
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime += dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;

    for (Service* s : ServiceList()) s->OnFrameStart();
    DeliverAppState();
    ApplyPendingLoad();
    RunStartPass();
    RunFixedSteps();
    for (Service* s : ServiceList()) s->OnInput();
    RunHook(Component::kHookUpdate);
    RunInvokes();
    RunRoutines();
    for (Service* s : ServiceList()) s->OnTweens();
    for (Service* s : ServiceList()) s->OnAgents();
    RunHook(Component::kHookLateUpdate);
    for (Service* s : ServiceList()) s->OnBeginGUI();
    RunHook(Component::kHookGUI);
    for (Service* s : ServiceList()) s->OnEndGUI();
    queue_.Drain();
    for (Service* s : ServiceList()) s->OnEndOfFrame();
    RunDestroys();
}

// Turns the frame's scaled time into whole steps of fixedDt and carries the rest over. Example:
// with fixedDt 0.02, a deltaTime of 0.05 runs two steps and leaves 0.01 for the next frame.
void Engine::RunFixedSteps() {
    const double fixed = settings_.fixedDt;
    clock_.accumulator += clock_.deltaTime;
    int steps = 0;
    // The tolerance lets a step run when rounding leaves the accumulator a hair below fixedDt. The
    // cap keeps a long frame from running an unbounded number of steps.
    while (clock_.accumulator + 1e-9 >= fixed && steps < settings_.maxFixedStepsPerFrame) {
        clock_.accumulator -= fixed;
        clock_.fixedTime += fixed;
        clock_.inFixed = true;
        RunHook(Component::kHookFixedUpdate);
        for (Service* s : ServiceList()) s->OnPhysicsStep(static_cast<float>(fixed));
        clock_.inFixed = false;
        ++steps;
    }
    // Time beyond the cap is dropped, down to one step. Example: fixedDt 0.02, a cap of 5 and 0.5
    // seconds gathered run 5 steps and leave 0.4, which is cut to 0.02, so the backlog doesn't
    // slow the frames that follow.
    if (steps == settings_.maxFixedStepsPerFrame && clock_.accumulator > fixed) clock_.accumulator = fixed;
}

// ---- scenes ----

void Engine::AddScene(int buildIndex, std::string name, SceneBuilder builder) {
    // A build index is unique in the registry: registering it again replaces the name and builder
    // in place.
    for (auto& e : sceneRegistry_) {
        if (e.buildIndex == buildIndex) {
            e.name = std::move(name);
            e.builder = std::move(builder);
            return;
        }
    }
    sceneRegistry_.push_back({buildIndex, std::move(name), std::move(builder)});
}

// Queues the load for the next frame start; true means queued, not loaded. Several requests before
// then share one PendingLoad: the last index wins, and the operations of all of them complete with
// it. Example: requests for 1 and then 2 load only scene 2, and both operations become done.
bool Engine::RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    auto it = std::find_if(sceneRegistry_.begin(), sceneRegistry_.end(),
                           [&](const SceneEntry& e) { return e.buildIndex == buildIndex; });
    if (it == sceneRegistry_.end()) {
        LogError("Scene with build index {} couldn't be loaded: it is not registered", buildIndex);
        return false;
    }
    if (!pendingLoad_) pendingLoad_ = PendingLoad{};
    pendingLoad_->index = buildIndex;
    if (op) pendingLoad_->ops.push_back(std::move(op));
    return true;
}

// Names need not be unique; the scene registered first under the name is taken, and its build
// index is queued.
bool Engine::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    auto it = std::find_if(sceneRegistry_.begin(), sceneRegistry_.end(),
                           [&](const SceneEntry& e) { return e.name == name; });
    if (it == sceneRegistry_.end()) {
        LogError("Scene '{}' couldn't be loaded: it is not registered", name);
        return false;
    }
    return RequestLoad(it->buildIndex, std::move(op));
}

void Engine::ApplyPendingLoad() {
    if (!pendingLoad_) return;
    // Taken out and reset before loading, so a request made by the builder or by a handler during
    // the load starts a new PendingLoad for the next frame.
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    LoadNow(load.index);
    for (auto& op : load.ops) {
        op->isDone = true;
        op->progress = 1.0f;
    }
}

// Services hear of the unloading while the old scene's objects still exist, and of the loaded
// scene once its objects have been activated.
void Engine::LoadNow(int buildIndex) {
    auto it = std::find_if(sceneRegistry_.begin(), sceneRegistry_.end(),
                           [&](const SceneEntry& e) { return e.buildIndex == buildIndex; });
    if (it == sceneRegistry_.end()) {
        LogError("Scene with build index {} couldn't be loaded: it is not registered", buildIndex);
        return;
    }
    SceneBuilder builder = it->builder;  // a builder may re-register scenes
    std::string name = it->name;
    if (active_) {
        for (Service* s : ServiceList()) s->OnSceneUnloading(*active_);
        UnloadScene(*active_);
    }
    active_ = std::make_unique<Scene>(name, buildIndex);
    // While construction is open, added components get no Awake. EndConstruction wakes them after
    // the builder has set their fields and built the whole tree.
    BeginConstruction();
    GuardCall(nullptr, "scene builder", [&] { if (builder) builder(*active_); });
    EndConstruction(nullptr);
    for (Service* s : ServiceList()) s->OnSceneLoaded(*active_);
}

// Disables every active root's tree before the first OnDestroy, so no OnDisable finds another
// object of the scene already destroyed. The objects are freed only after all handlers have run.
void Engine::UnloadScene(Scene& scene) {
    std::vector<Object*> roots;
    // The handlers run over this copy of the pointers, as they may change roots_ while the loops
    // are going.
    for (const auto& r : scene.roots_) roots.push_back(r.get());
    for (Object* r : roots) {
        if (r->activeInHierarchy()) {
            r->activeInHierarchy_ = false;
            r->RecomputeActive(false);
            DeactivateRecursive(*r);
        }
    }
    for (Object* r : roots) CallOnDestroyRecursive(*r);
    scene.roots_.clear();
    scene.loaded_ = false;
    MarkDirty();
}

Scene& Engine::activeScene() { return *active_; }

// Replaces the active scene at once, without the services' scene callbacks and without opening a
// construction, so components added to it afterwards wake immediately unless the caller opens one.
Scene& Engine::CreateTestScene(std::string name) {
    if (active_) UnloadScene(*active_);
    active_ = std::make_unique<Scene>(std::move(name), -1);
    return *active_;
}

std::vector<Scene*> Engine::loadedScenes() {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

// Moves ownership to the persistent scene without recreating anything: the object keeps its
// address, and no life cycle handler is called. Only a root can move; for a child the search in
// roots_ fails and nothing changes.
void Engine::MoveToPersistent(Object& root) {
    Scene* from = root.scene();
    if (!from || from == persistent_.get()) return;
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == roots.end()) return;
    std::unique_ptr<Object> owned = std::move(*it);
    roots.erase(it);
    persistent_->roots_.push_back(std::move(owned));
    root.SetSceneRecursive(persistent_.get());
    MarkDirty();
}

// Depth first; children are read by index, so a visit may add objects (they are visited too).
void Engine::VisitTree(Object& o, const std::function<void(Object&)>& fn) {
    fn(o);
    for (size_t i = 0; i < o.children_.size(); ++i) VisitTree(*o.children_[i], fn);
}

// Covers the active scene first, then the persistent one. Roots are read by index, so those
// appended by `fn` are visited too.
void Engine::VisitObjects(const std::function<void(Object&)>& fn) {
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        for (size_t i = 0; i < s->roots_.size(); ++i) VisitTree(*s->roots_[i], fn);
    }
}

// ---- life cycle ----

void Engine::EndConstruction(Object* activateRoot) {
    // Constructions nest, and only the outermost one activates. An inner end leaves its root in
    // constructionRoots_: going from depth 2 to 1 stores it, going from 1 to 0 activates
    // everything gathered.
    if (constructionDepth_ > 0) --constructionDepth_;
    if (activateRoot) constructionRoots_.push_back(activateRoot);
    if (constructionDepth_ > 0) return;
    // Held as Ref because an Awake or OnEnable run for one root may remove another. A root listed
    // twice does no harm, as the components' flags stop a second round of calls.
    std::vector<Ref<Object>> roots;
    if (!activateRoot && active_) {
        for (const auto& r : active_->roots_) roots.emplace_back(r.get());
    }
    for (Object* o : constructionRoots_) roots.emplace_back(o);
    constructionRoots_.clear();
    for (auto& r : roots)
        if (r && r->activeInHierarchy()) ActivateRecursive(*r);
}

// Activation changes no hook list: the passes skip inactive components as they go.
void Engine::NotifyActivated(Object& obj) {
    if (constructing()) {
        // Activated when the construction ends, with the objects being built; that also covers an
        // object that already lived (a builder showing a survivor), which would otherwise be missed.
        constructionRoots_.push_back(&obj);
        return;
    }
    ActivateRecursive(obj);
}

// Each component gets Awake and then OnEnable before the next component is touched, and an
// object's components come before its children. Loops go by index because handlers may add
// components or children.
void Engine::ActivateRecursive(Object& obj) {
    Ref<Object> self(obj);
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        // Any handler may have destroyed or deactivated the object; going on would touch freed
        // memory or enable components of an inactive object.
        if (!self || !obj.activeInHierarchy_) return;
        Component* c = obj.components_[i].get();
        if (c->destroyedCalled_) continue;
        if (!c->awoken_) {
            // Set before the call, so a nested activation from inside Awake doesn't call it again.
            c->awoken_ = true;
            GuardCall(c, "Awake", [&] { c->Awake(); });
            if (!self || !obj.activeInHierarchy_) return;
        }
        if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            GuardCall(c, "OnEnable", [&] { c->OnEnable(); });
            // Start waits for the next start pass. startQueued_ keeps a component that is disabled
            // and enabled again before that pass from being queued twice.
            if (!c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                startQueue_.emplace_back(c);
            }
        }
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        if (!self || !obj.activeInHierarchy_) return;
        Object& child = *obj.children_[i];
        if (child.activeInHierarchy_) ActivateRecursive(child);
    }
}

void Engine::NotifyDeactivated(Object& obj) {
    DeactivateRecursive(obj);
    // Routines of components that are no longer active end now.
    for (auto& r : routines_) {
        if (!r->running) continue;
        // The token is checked first: once the owner is gone, r->owner must not be dereferenced.
        if (!r->ownerToken || !r->ownerToken->alive || !r->owner->object().activeInHierarchy()) StopRoutine(RoutineHandle(r));
    }
}

// Uses enabledCalled_ rather than enabled_, so OnDisable goes just to components that had their
// OnEnable, and once for each.
void Engine::DeactivateRecursive(Object& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->enabledCalled_ && !obj.activeInHierarchy_) {
            c->enabledCalled_ = false;
            GuardCall(c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        Object& child = *obj.children_[i];
        if (!child.activeInHierarchy_) DeactivateRecursive(child);
    }
}

namespace {

// True when a component added to `o` comes last in its scene's order: `o` has no children and it
// and each of its ancestors are the last child (the root the last root), as a new root object
// being filled is.
bool LastInScene(const Object& o, const Scene& s) {
    if (!o.children().empty()) return false;
    const Object* at = &o;
    for (const Object* p = o.parentObject(); p; at = p, p = p->parentObject())
        if (p->children().empty() || p->children().back().get() != at) return false;
    return !s.roots().empty() && s.roots().back().get() == at;
}

}  // namespace

// Cheap to call repeatedly: it only sets flags, and the next RunHook rebuilds each list once.
// Needed wherever objects change their place in the order.
void Engine::MarkDirty() {
    ++hierarchyVersion_;
    if (active_) active_->hookLists_.dirty = true;
    if (persistent_) persistent_->hookLists_.dirty = true;
}

// When the component would come last in the depth-first order, it is appended to the lists
// directly, which spares a full rebuild for each component while a scene is being filled. Anywhere
// else, appending would break the order, so the scene is marked dirty.
void Engine::NotifyComponentAdded(Component& c) {
    if (Scene* s = c.object().scene(); s && c.hooks_ && !s->hookLists_.dirty) {
        if (LastInScene(c.object(), *s)) {
            Scene::HookLists& l = s->hookLists_;
            if (c.hooks_ & Component::kHookUpdate) l.update.push_back(&c);
            if (c.hooks_ & Component::kHookFixedUpdate) l.fixed.push_back(&c);
            if (c.hooks_ & Component::kHookLateUpdate) l.late.push_back(&c);
            if (c.hooks_ & Component::kHookGUI) l.gui.push_back(&c);
        } else {
            s->hookLists_.dirty = true;
        }
    }
    // A component added during construction is woken by EndConstruction, and one on an inactive
    // object when that object is activated.
    if (constructing() || !c.object().activeInHierarchy()) return;
    Ref<Component> self(c);
    c.awoken_ = true;
    GuardCall(&c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed the component, deactivated its object, disabled it, or already
    // caused its OnEnable.
    if (!self || !c.object().activeInHierarchy() || !c.enabled_ || c.enabledCalled_) return;
    c.enabledCalled_ = true;
    GuardCall(&c, "OnEnable", [&] { c.OnEnable(); });
    if (self && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void Engine::NotifyEnabled(Component& c, bool enabled) {
    // A component not created yet (one of a template being built) gets its OnEnable with its Awake.
    if (!c.awoken_ || !c.object().activeInHierarchy() || c.destroyedCalled_) return;
    if (enabled && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        GuardCall(&c, "OnEnable", [&] { c.OnEnable(); });
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    } else if (!enabled && c.enabledCalled_) {
        c.enabledCalled_ = false;
        GuardCall(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::RunStartPass() {
    // Components that become active during the pass are started in the same frame.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& r : batch) {
            if (!r) continue;
            Component* c = r.get();
            // Cleared before the checks, so a component skipped here because it is disabled can be
            // queued again by its next enabling.
            c->startQueued_ = false;
            if (c->started_ || c->pendingDestroy() || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            GuardCall(c, "Start", [&] { c->Start(); });
        }
    }
}

// Visits an object's components before its children, the same order the direct append in
// NotifyComponentAdded depends on.
void Engine::RebuildLists(Scene& s) {
    Scene::HookLists& l = s.hookLists_;
    l.update.clear();
    l.fixed.clear();
    l.late.clear();
    l.gui.clear();
    struct Walk {
        Scene::HookLists& l;
        void operator()(const Object& o) const {
            for (const auto& cp : o.components_) {
                Component* c = cp.get();
                const unsigned h = c->hooks_;
                if (h & Component::kHookUpdate) l.update.push_back(c);
                if (h & Component::kHookFixedUpdate) l.fixed.push_back(c);
                if (h & Component::kHookLateUpdate) l.late.push_back(c);
                if (h & Component::kHookGUI) l.gui.push_back(c);
            }
            for (const auto& ch : o.children_) (*this)(*ch);
        }
    };
    const Walk walk{l};
    for (const auto& r : s.roots_) walk(*r);
    l.dirty = false;
}

// Drops destroyed components (sorted in `gone`) from a scene's lists, keeping the order.
void Engine::PruneLists(Scene& s, const std::vector<Component*>& gone) {
    Scene::HookLists& l = s.hookLists_;
    // Dirty lists are left alone, even if they still name freed components, because they are
    // cleared and rebuilt before anything reads them.
    if (l.dirty || gone.empty()) return;
    for (std::vector<Component*>* list : {&l.update, &l.fixed, &l.late, &l.gui})
        std::erase_if(*list, [&](Component* c) { return std::binary_search(gone.begin(), gone.end(), c); });
}

void Engine::RunHook(unsigned hook) {
    // Every scene's list is made current first, and each pass runs over the components listed
    // when it began: what joins during the pass waits for the next one.
    Scene* scenes[2] = {active_.get(), persistent_.get()};
    size_t counts[2] = {0, 0};
    auto listOf = [hook](Scene& s) {
        Scene::HookLists& l = s.hookLists_;
        return hook == Component::kHookUpdate        ? &l.update
               : hook == Component::kHookFixedUpdate ? &l.fixed
               : hook == Component::kHookLateUpdate  ? &l.late
                                                     : &l.gui;
    };
    for (int k = 0; k < 2; ++k) {
        if (!scenes[k]) continue;
        if (scenes[k]->hookLists_.dirty) RebuildLists(*scenes[k]);
        counts[k] = listOf(*scenes[k])->size();
    }
    for (int k = 0; k < 2; ++k) {
        if (!scenes[k]) continue;
        // Pointers stay valid for the pass: destruction is deferred to the end of the frame.
        std::vector<Component*>* list = listOf(*scenes[k]);
        bool dropped = false;
        // The count fixes who takes part in this pass; the size check covers a list that got
        // shorter meanwhile.
        for (size_t i = 0; i < counts[k] && i < list->size(); ++i) {
            Component* c = (*list)[i];
            // A component added after this frame's start pass has not started yet, so its hooks
            // begin only after its Start.
            if (!(c->hooks_ & hook) || !c->started_ || !c->isActiveAndEnabled() || c->pendingDestroy()) continue;
            switch (hook) {
                case Component::kHookUpdate: GuardCall(c, "Update", [&] { c->Update(); }); break;
                case Component::kHookFixedUpdate: GuardCall(c, "FixedUpdate", [&] { c->FixedUpdate(); }); break;
                case Component::kHookLateUpdate: GuardCall(c, "LateUpdate", [&] { c->LateUpdate(); }); break;
                default: GuardCall(c, "OnGUI", [&] { c->OnGUI(); }); break;
            }
            // The call itself can clear the bit. Removal waits until the loop is over, since
            // erasing now would shift the next component into the current index and skip it.
            if (!(c->hooks_ & hook)) dropped = true;
        }
        // Components whose class does not override the hook leave its list (order kept).
        if (dropped && !scenes[k]->hookLists_.dirty)
            std::erase_if(*list, [hook](Component* c) { return !(c->hooks_ & hook); });
    }
}

void Engine::Guard(const Component* c, const char* what, const std::function<void()>& fn) { GuardCall(c, what, fn); }

// ---- application state ----

void Engine::SetApplicationFocus(bool focused) { appEvents_.push_back({0, focused}); }
// The first value is the kind: 0 for focus, 1 for pause. Events wait for the next StepFrame and
// are delivered in call order.
void Engine::SetApplicationPause(bool paused) { appEvents_.push_back({1, paused}); }

void Engine::DeliverAppState() {
    if (appEvents_.empty()) return;
    // Moved out first, so events queued by the handlers are delivered in the next frame.
    auto events = std::move(appEvents_);
    appEvents_.clear();
    for (const auto& event : events) {
        // Plain copies: the lambdas below capture them, which a structured binding cannot be in C++20.
        const int kind = event.first;
        const bool value = event.second;
        bool& state = kind == 0 ? focused_ : paused_;
        // Only changes are reported: pausing twice in a row notifies once, while a pause followed
        // by a resume within one frame delivers both.
        if (state == value) continue;
        state = value;
        for (Service* s : ServiceList()) {
            if (kind == 0) s->OnAppFocus(value);
            else s->OnAppPause(value);
        }
        // Collected before any handler runs, since handlers may alter the tree. Each target is
        // checked again just before its own call.
        std::vector<Ref<Component>> targets;
        VisitObjects([&](Object& o) {
            if (!o.activeInHierarchy()) return;
            for (const auto& c : o.components_)
                if (c->enabled_ && c->awoken_) targets.emplace_back(c.get());
        });
        for (auto& r : targets) {
            if (!r || !r->isActiveAndEnabled()) continue;
            Component* c = r.get();
            if (kind == 0) GuardCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(value); });
            else GuardCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(value); });
        }
    }
}

// ---- destruction ----

void Engine::Destroy(Object& obj, float delay) {
    // The delay runs on scaled time: at clock time 10, a delay of 2 is due at 12, and a time scale
    // of 0 holds it back.
    if (delay > 0) {
        timedDestroys_.push_back({Ref<Object>(obj), {}, clock_.time + delay});
        return;
    }
    if (obj.pendingDestroy_) return;
    std::vector<Object*> subtree;
    CollectSubtree(obj, subtree);
    // The whole subtree is marked, but only its root is queued, because freeing the root frees the
    // rest.
    for (Object* o : subtree) o->pendingDestroy_ = true;
    destroyObjects_.emplace_back(obj);
}

void Engine::Destroy(Component& c, float delay) {
    if (dynamic_cast<Transform*>(&c)) {
        LogWarning("Destroying a transform is not allowed; destroy its object instead ({})", c.name());
        return;
    }
    if (delay > 0) {
        timedDestroys_.push_back({{}, Ref<Component>(c), clock_.time + delay});
        return;
    }
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    destroyComponents_.emplace_back(c);
}

// Due timed requests go through Destroy with no delay, so they join the queues and are carried out
// in this same call.
void Engine::RunDestroys() {
    if (!timedDestroys_.empty()) {
        std::vector<Timed> keep;
        std::vector<Timed> due;
        for (auto& t : timedDestroys_) (clock_.time + kTimeSlack >= t.due ? due : keep).push_back(t);
        timedDestroys_ = std::move(keep);
        for (auto& t : due) {
            if (t.obj) Destroy(*t.obj, 0);
            if (t.comp) Destroy(*t.comp, 0);
        }
    }
    // OnDisable and OnDestroy may request more destruction, which the next round handles. After 16
    // rounds the remainder waits for the end of the next frame.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (r) DestroyNow(*r);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (r) DestroyNow(*r);
    }
}

// OnDestroy goes only to components that had their Awake, parents before children. Routines are
// stopped even for a component that never woke.
void Engine::CallOnDestroyRecursive(Object& obj) {
    Ref<Object> self(obj);
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->destroyedCalled_) continue;
        c->destroyedCalled_ = true;
        if (c->awoken_) GuardCall(c, "OnDestroy", [&] { c->OnDestroy(); });
        StopRoutinesOf(*c);
        if (!self) return;
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) CallOnDestroyRecursive(*obj.children_[i]);
}

void Engine::DestroyNow(Object& obj) {
    if (obj.activeInHierarchy_) {
        obj.activeSelf_ = false;
        obj.RecomputeActive(false);
        DeactivateRecursive(obj);
    }
    CallOnDestroyRecursive(obj);
    for (Service* s : ServiceList()) s->OnObjectDestroyed(obj);
    // Looked up after the handlers have run, as they may have changed the sibling list.
    auto& siblings = obj.parent_ ? obj.parent_->children_ : obj.scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &obj; });
    if (it == siblings.end()) return;
    if (obj.scene_) {
        // The subtree's components must leave the hook lists before the erase frees them. Pruning
        // keeps the lists usable without a rebuild, and sorting is what PruneLists needs for its
        // binary search.
        goneScratch_.clear();
        std::vector<Object*> subtree;
        CollectSubtree(obj, subtree);
        for (Object* o : subtree)
            for (const auto& c : o->components_) goneScratch_.push_back(c.get());
        std::sort(goneScratch_.begin(), goneScratch_.end());
        PruneLists(*obj.scene_, goneScratch_);
    }
    siblings.erase(it);  // frees the subtree
}

void Engine::DestroyNow(Component& c) {
    Object& obj = c.object();
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        GuardCall(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (!c.destroyedCalled_) {
        c.destroyedCalled_ = true;
        if (c.awoken_) GuardCall(&c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    StopRoutinesOf(c);
    auto& list = obj.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (obj.scene_) {
        goneScratch_.assign(1, &c);
        PruneLists(*obj.scene_, goneScratch_);
    }
    const bool reported = c.reports_ != 0;  // read before the erase below frees the component
    if (it != list.end()) list.erase(it);
    // Rebuilt from the remaining components, since others may report the same bits. Example: with
    // reports_ of 3 and 2, removing the first leaves 2, whereas clearing its bits would leave 0.
    obj.reportHooks_ = 0;
    for (const auto& rest : list) obj.reportHooks_ |= rest->reports_;
    if (reported) ReportHooksChanged();
}

}  // namespace engine
