// The routine and delayed-call schedulers of the Engine.
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

namespace detail {

// Records the wait and the frame it began in, which RoutineReady compares with the current one.
// The predicate and awaited handle of the last wait are dropped, so a caller sets its own after
// this call, never before.
void SetWait(Routine::promise_type& p, Routine::WaitKind kind) {
    p.wait = kind;
    p.suspendFrame = FrameNow();
    p.predicate = nullptr;
    p.awaited.reset();
}

double ScaledNow() {
    auto* e = Engine::currentOrNull();
    return e ? e->clock().time : 0.0;
}
double UnscaledNow() {
    auto* e = Engine::currentOrNull();
    return e ? e->clock().unscaledTime : 0.0;
}
uint64_t FrameNow() {
    auto* e = Engine::currentOrNull();
    return e ? e->clock().frame : 0;
}

// Runs the child at once up to its first wait. True means it is still suspended, and
// AdvanceRoutine drives it from then on; false means it finished without waiting, so the parent
// loses no frame.
bool RunNested(Routine::Handle parent, Routine::Handle child) {
    auto& p = parent.promise();
    SetWait(p, Routine::WaitKind::Child);
    p.child = child;
    child.resume();
    if (!child.done()) return true;
    // The error lives in the child's frame, so it is copied out before that frame is destroyed.
    p.childError = child.promise().error;
    child.destroy();
    p.child = {};
    p.wait = Routine::WaitKind::None;
    return false;
}

}  // namespace detail

void RoutineHandle::Stop() {
    if (!state_ || !state_->running) return;
    if (auto* e = Engine::currentOrNull()) e->StopRoutine(*this);
}

// The body runs up to its first wait before this returns. The state joins routines_ first, so a
// StopRoutinesOf made inside the body finds it. A finished entry is only marked, not erased,
// because RunRoutines may be walking the list by index.
RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.object().activeInHierarchy() || owner.pendingDestroy() || owner.destroyedCalled_) {
        LogWarning("Coroutine couldn't be started because the game object '{}' is inactive", owner.name());
        return {};
    }
    auto state = std::make_shared<detail::RoutineState>();
    state->handle = routine.release();
    state->owner = &owner;
    state->ownerToken = owner.lifeToken();
    state->executing = true;
    routines_.push_back(state);
    state->handle.resume();
    state->executing = false;
    auto& p = state->handle.promise();
    if (state->handle.done() || !state->running) {
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                LogError("Exception in a routine of {} ({}): {}", owner.name(), owner.typeName(), ex.what());
            } catch (...) {
                LogError("Exception in a routine of {}", owner.name());
            }
        }
        state->running = false;
        state->handle.destroy();
        state->handle = {};
    }
    return RoutineHandle(state);
}

// A frame may be destroyed only while it is suspended. A routine that stops itself is still
// executing, so it just loses its running mark, and StartRoutine or RunRoutines destroys the frame
// once resume returns.
void Engine::StopRoutine(const RoutineHandle& h) {
    auto& s = h.state();
    if (!s || !s->running) return;
    s->running = false;
    if (!s->executing && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r->running && r->owner == &owner) StopRoutine(RoutineHandle(r));
}

int Engine::runningRoutineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->running; }));
}

bool Engine::RoutineReady(Routine::promise_type& p) {
    using K = Routine::WaitKind;
    // A timed wait lasts into a later frame even when its time is already up: suspended in frame
    // 7, it passes in frame 8 at the earliest. Handle and Task waits ignore this and may pass in
    // the same frame.
    const bool laterFrame = clock_.frame > p.suspendFrame;
    switch (p.wait) {
        case K::None: return true;
        case K::Seconds: return laterFrame && clock_.time + kTimeSlack >= p.wakeAt;
        case K::Realtime: return laterFrame && clock_.unscaledTime + kTimeSlack >= p.wakeAt;
        case K::NextFrame: return laterFrame;
        case K::Until: return laterFrame && (!p.predicate || p.predicate());
        case K::While: return laterFrame && (!p.predicate || !p.predicate());
        case K::Handle: return !p.awaited || !p.awaited->running;
        case K::Task: return !p.predicate || p.predicate();
        case K::Child: return false;
    }
    return true;
}

// Advances the innermost wait of a routine chain; true when `h` itself has finished.
bool Engine::AdvanceRoutine(Routine::Handle h) {
    auto& p = h.promise();
    // The chain is walked down to the innermost child. When that one ends, its parent resumes in
    // the same pass, so unwinding several levels costs no extra frames.
    if (p.wait == Routine::WaitKind::Child) {
        if (!p.child || !AdvanceRoutine(p.child)) return false;
        p.childError = p.child.promise().error;
        p.child.destroy();
        p.child = {};
        p.wait = Routine::WaitKind::None;
        h.resume();
        return h.done();
    }
    if (!RoutineReady(p)) return false;
    // Cleared before resume, since the body sets its next wait while it runs and a later reset
    // would wipe that out.
    p.wait = Routine::WaitKind::None;
    h.resume();
    return h.done();
}

void Engine::RunRoutines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        // The index and the copied pointer hold up when a resumed routine starts others and
        // routines_ reallocates. Those new entries are reached in this same pass.
        std::shared_ptr<detail::RoutineState> s = routines_[i];
        if (!s->running || !s->handle) continue;
        // The token is tested first, as the owner pointer may dangle once it is dead. An inactive
        // object ends its routines for good; reactivating it does not resume them.
        if (!s->ownerToken->alive || !s->owner->object().activeInHierarchy()) {
            StopRoutine(RoutineHandle(s));
            continue;
        }
        bool finished = false;
        s->executing = true;
        // A wait predicate runs outside the coroutine body, so its exception arrives here and ends
        // the whole chain.
        try {
            finished = AdvanceRoutine(s->handle);
        } catch (const std::exception& ex) {
            LogError("Exception in a routine of {}: {}", s->ownerToken->alive ? s->owner->name() : "?", ex.what());
            finished = true;
        }
        s->executing = false;
        if (s->handle && s->handle.done() && s->handle.promise().error) {
            try {
                std::rethrow_exception(s->handle.promise().error);
            } catch (const std::exception& ex) {
                LogError("Exception in a routine of {}: {}", s->ownerToken->alive ? s->owner->name() : "?", ex.what());
            } catch (...) {
                LogError("Exception in a routine");
            }
        }
        if (finished || !s->running) {
            s->running = false;
            if (s->handle) s->handle.destroy();
            s->handle = {};
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->running; }),
                    routines_.end());
}

// ---- delayed calls ----

void Engine::AddInvoke(Component& target, std::string_view method, float delay, float interval) {
    const MethodTable* table = target.methodTable();
    if (!table || !table->has(method)) {
        LogWarning("Trying to Invoke method: {}.{} couldn't be called.", target.typeName(), method);
        return;
    }
    invokes_.push_back({&target, target.lifeToken(), std::string(method), clock_.time + std::max(0.0f, delay),
                        interval, clock_.frame});
}

// Only marks entries, because a called method may cancel while RunInvokes walks the list; that
// walk erases the marked ones at its end.
void Engine::CancelInvokes(const Component& target, std::string_view method, bool all) {
    for (auto& e : invokes_)
        if (e.target == &target && (all || e.method == method)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component& target, std::string_view method, bool any) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.token->alive && e.target == &target && (any || e.method == method)) return true;
    return false;
}

void Engine::RunInvokes() {
    // Calls added by a called method land beyond n and wait for a later pass.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        // Not due yet: nothing else is read (most calls wait; their targets lie all over memory).
        if (invokes_[i].cancelled) continue;
        if (clock_.frame <= invokes_[i].frame || clock_.time + kTimeSlack < invokes_[i].due) continue;
        if (!invokes_[i].token->alive) {
            invokes_[i].cancelled = true;
            continue;
        }
        Component* target = invokes_[i].target;
        // Copied because the method may add calls, which can reallocate invokes_.
        std::string method = invokes_[i].method;
        // The next due time counts from the previous one, so late frames add no drift: due 1.0
        // with interval 0.5, run at 1.02, is next due at 1.5. An entry fires at most once per
        // pass, however far behind it is.
        if (invokes_[i].interval > 0) invokes_[i].due += invokes_[i].interval;
        else invokes_[i].cancelled = true;
        const MethodTable::Fn* fn = target->methodTable()->find(method);
        if (fn) detail::GuardCall(target, method.c_str(), [&] { (*fn)(*target, MethodArg{}); });
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
}

// ---- Behaviour ----

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Engine::current().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopCoroutine(const RoutineHandle& handle) { Engine::current().StopRoutine(handle); }
void Behaviour::StopAllCoroutines() { Engine::current().StopRoutinesOf(*this); }

void Behaviour::Invoke(std::string_view method, float delay) { Engine::current().AddInvoke(*this, method, delay, 0.0f); }

void Behaviour::InvokeRepeating(std::string_view method, float first, float interval) {
    // The negated test also refuses NaN. An interval of 0 would otherwise be stored as a one-shot
    // call.
    if (!(interval > 0.0f)) {
        LogWarning("InvokeRepeating {}.{} refused: the interval {} must be above 0", typeName(), method, interval);
        return;
    }
    Engine::current().AddInvoke(*this, method, first, interval);
}

void Behaviour::CancelInvoke() { Engine::current().CancelInvokes(*this, {}, true); }
void Behaviour::CancelInvoke(std::string_view method) { Engine::current().CancelInvokes(*this, method, false); }
bool Behaviour::IsInvoking(std::string_view method) const { return Engine::current().IsInvoking(*this, method, false); }
bool Behaviour::IsInvoking() const { return Engine::current().IsInvoking(*this, {}, true); }

}  // namespace engine
