// SceneEvent: a list of callbacks bound in scene data (persistent calls: a target component and
// a method name from its MethodTable, resolved when the event fires, with an optional bound
// argument) plus callbacks added by code at run time. Invoke runs the persistent calls first,
// then the runtime ones, each over a snapshot; a destroyed target or owner is skipped, a missing
// method is logged by the target, and an exception in one callback is logged and the rest run.
// RemoveAllListeners removes the runtime callbacks only; the scene-data bindings stay.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct PersistentCall {
    Ref<Component> target;
    std::string method;
    MethodArg arg;         // the argument bound in scene data
    bool dynamic = false;  // pass the event's own value instead (one-argument events)
};

// Appends a scene-data binding. Out of line (scene_event.cpp): inlined into its callers, GCC 12
// with ThreadSanitizer takes the argument variant for uninitialised (a false -Wmaybe-uninitialized).
void AppendPersistentCall(std::vector<PersistentCall>& calls, Component& target, std::string method, MethodArg arg);

template <class... Args>
class SceneEventT {
public:
    void AddPersistentListener(Component& target, std::string method, MethodArg arg = {}) {
        AppendPersistentCall(persistent_, target, std::move(method), std::move(arg));
    }
    // The event's value becomes the argument (for Toggle and Slider events).
    void AddDynamicPersistentListener(Component& target, std::string method) {
        persistent_.push_back(PersistentCall{Ref<Component>(target), std::move(method), {}, true});
    }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    int persistentCount() const { return static_cast<int>(persistent_.size()); }
    void RemovePersistentListeners() { persistent_.clear(); }

    // A runtime listener; with an owner it is skipped once the owner is destroyed. Returns an id.
    int AddListener(std::function<void(Args...)> fn, const Lifetime* owner = nullptr) {
        Runtime r;
        r.id = ++nextId_;
        r.fn = std::move(fn);
        if (owner) r.token = owner->lifeToken();
        runtime_.push_back(std::move(r));
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(runtime_, [id](const Runtime& r) { return r.id == id; });
    }
    void RemoveAllListeners() { runtime_.clear(); }
    int listenerCount() const { return static_cast<int>(runtime_.size()); }

    void Invoke(Args... args) {
        const auto persistent = persistent_;
        for (const auto& call : persistent) {
            Component* target = call.target.get();
            if (!target) continue;
            MethodArg arg = call.dynamic ? ToArg(args...) : call.arg;
            Guard(target, call.method.c_str(), [&] { target->CallMethod(call.method, arg); });
        }
        const auto runtime = runtime_;
        for (const auto& r : runtime) {
            if (r.token && !r.token->alive) continue;
            Guard(nullptr, "an event listener", [&] { r.fn(args...); });
        }
    }

private:
    struct Runtime {
        int id = 0;
        std::function<void(Args...)> fn;
        std::shared_ptr<LifeToken> token;
    };
    static MethodArg ToArg() { return {}; }
    template <class A>
    static MethodArg ToArg(const A& a) {
        if constexpr (std::is_same_v<A, bool>) return MethodArg(std::in_place_type<bool>, a);
        else if constexpr (std::is_integral_v<A>) return MethodArg(std::in_place_type<int>, static_cast<int>(a));
        else if constexpr (std::is_floating_point_v<A>) return MethodArg(std::in_place_type<float>, static_cast<float>(a));
        else if constexpr (std::is_convertible_v<A, std::string>) return MethodArg(std::in_place_type<std::string>, a);
        else return {};
    }
    template <class A, class B, class... Rest>
    static MethodArg ToArg(const A&, const B&, const Rest&...) {
        return {};
    }
    static void Guard(const Component* c, const char* what, const std::function<void()>& fn) {
        if (Engine* e = Engine::currentOrNull()) e->Guard(c, what, fn);
        else fn();
    }

    std::vector<PersistentCall> persistent_;
    std::vector<Runtime> runtime_;
    int nextId_ = 0;
};

using SceneEvent = SceneEventT<>;

}  // namespace engine
