// Step routines as C++20 coroutines. A routine belongs to the component that started it: it ends
// when that component is destroyed or its object is deactivated (disabling only the component
// does not end it). Starting a routine runs it to its first wait.
//
//   engine::Routine Fade(bool in) { co_await engine::WaitSeconds(0.5f); ... }
//   auto h = StartCoroutine(Fade(true));   h.running();   StopCoroutine(h);
//
// Waits: WaitSeconds (scaled; 0 still yields a frame), WaitSecondsRealtime, NextFrame,
// WaitUntil / WaitWhile (polled once a frame), another Routine (runs nested, to its end),
// a RoutineHandle (until that routine ends) and a Task<T> (until completed or failed).
#pragma once

#include "engine/core/ref.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Component;

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Realtime, NextFrame, Until, While, Child, Handle, Task };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;           // scaled or unscaled time, by kind
        uint64_t suspendFrame = 0;   // frame in which the wait began
        std::function<bool()> predicate;
        Handle child;                // nested routine being awaited
        std::shared_ptr<detail::RoutineState> awaited;  // routine handle being awaited
        std::exception_ptr error;
        std::exception_ptr childError;  // a nested routine ended with an exception

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }

        // co_await another routine: it runs nested, now up to its first wait.
        auto await_transform(Routine&& r);
        template <class A>
        A&& await_transform(A&& a) {
            return std::forward<A>(a);
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

namespace detail {
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    bool running = true;
    bool executing = false;
    std::string ownerName;
};
void SetWait(Routine::promise_type& p, Routine::WaitKind kind);
double ScaledNow();
double UnscaledNow();
uint64_t FrameNow();
bool RunNested(Routine::Handle parent, Routine::Handle child);
}  // namespace detail

// Answers whether a routine still runs, and stops it. Safe on ended routines and when empty.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && state_->running; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    void Stop();
    const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

// The waits have constructors so that both WaitSeconds(x) and WaitSeconds{x} are written the same
// way on every compiler (parenthesised aggregate initialisation is not everywhere yet).
struct WaitSeconds {
    constexpr explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        detail::SetWait(p, Routine::WaitKind::Seconds);
        p.wakeAt = detail::ScaledNow() + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
    constexpr explicit WaitSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        detail::SetWait(p, Routine::WaitKind::Realtime);
        p.wakeAt = detail::UnscaledNow() + seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), Routine::WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

// GCC 12 copies an aggregate or lambda temporary written inside a co_await expression bit for bit
// and destroys both copies. The awaiters below therefore have constructors (no aggregate), and a
// condition lambda that captures anything with a destructor (a Ref, a shared_ptr, a string) is
// named before the wait:  auto ready = [r = target] { return !r; };  co_await WaitUntil(ready);
// Lambdas capturing only `this`, references, pointers or numbers may be written in place.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& f) : predicate(std::forward<F>(f)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        detail::SetWait(p, Routine::WaitKind::Until);
        p.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    template <class F>
    explicit WaitWhile(F&& f) : predicate(std::forward<F>(f)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        detail::SetWait(p, Routine::WaitKind::While);
        p.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Waiting for a routine started elsewhere (StartCoroutine's handle).
struct WaitRoutine {
    explicit WaitRoutine(RoutineHandle h) : handle(std::move(h)) {}
    RoutineHandle handle;
    bool await_ready() const noexcept { return !handle.running(); }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        detail::SetWait(p, Routine::WaitKind::Handle);
        p.awaited = handle.state();
    }
    void await_resume() const noexcept {}
};

inline auto Routine::promise_type::await_transform(Routine&& r) {
    struct Awaiter {
        Routine routine;
        Handle parent;
        bool await_ready() const noexcept { return !routine.valid(); }
        bool await_suspend(Handle p) {
            parent = p;
            return detail::RunNested(p, routine.release());
        }
        void await_resume() {
            if (parent && parent.promise().childError)
                std::rethrow_exception(std::exchange(parent.promise().childError, nullptr));
        }
    };
    return Awaiter{std::move(r), {}};
}

// The result of an asynchronous task: a value or an error text. Completed on the main thread.
template <class T>
struct TaskResult {
    bool ok = false;
    T value{};
    std::string error;
};

template <class T>
class Task {
public:
    struct State {
        bool done = false;
        TaskResult<T> result;
    };
    Task() : state_(std::make_shared<State>()) {}
    void Complete(T value) {
        state_->result.ok = true;
        state_->result.value = std::move(value);
        state_->done = true;
    }
    void Fail(std::string error) {
        state_->result.ok = false;
        state_->result.error = std::move(error);
        state_->done = true;
    }
    bool done() const { return state_->done; }
    const TaskResult<T>& result() const { return state_->result; }

    // co_await task -> TaskResult<T>
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(Routine::Handle h) const {
            auto& p = h.promise();
            detail::SetWait(p, Routine::WaitKind::Task);
            auto s = state;
            p.predicate = [s] { return s->done; };
        }
        TaskResult<T> await_resume() const { return state->result; }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
