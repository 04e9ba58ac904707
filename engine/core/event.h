// Event<Args...>: a static multicast event. Handlers are added and removed by (owner, method)
// identity (a duplicate add calls twice); a raise runs over a snapshot of the handlers and skips
// those whose owner has been destroyed. An exception escaping a handler is logged and the raise
// goes on with the next one.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

namespace detail {
void LogHandlerException(const char* what);
}

template <class... Args>
class Event {
public:
    Event() {
        resetId_ = RegisterStaticReset([this] { Clear(); });
    }
    ~Event() { UnregisterStaticReset(resetId_); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T>
    void add(T* owner, void (T::*method)(Args...)) {
        Handler h = MakeKey(owner, method);
        h.fn = [owner, method](Args... args) { (owner->*method)(args...); };
        Mutate([&](std::vector<Handler>& v) { v.push_back(std::move(h)); });
    }

    // Removes the last matching handler; removing an absent one does nothing.
    template <class T>
    void remove(T* owner, void (T::*method)(Args...)) {
        Handler key = MakeKey(owner, method);
        Mutate([&](std::vector<Handler>& v) {
            for (auto it = v.rbegin(); it != v.rend(); ++it) {
                if (it->Same(key)) {
                    v.erase(std::next(it).base());
                    return;
                }
            }
        });
    }

    // A handler without an owner method (tests, adapters); `owner` may be null. Returns an id.
    int addFn(std::function<void(Args...)> fn, const Lifetime* owner = nullptr) {
        Handler h;
        h.id = ++nextId_;
        h.fn = std::move(fn);
        if (owner) {
            h.token = owner->lifeToken();
            h.hasOwner = true;
        }
        int id = h.id;
        Mutate([&](std::vector<Handler>& v) { v.push_back(std::move(h)); });
        return id;
    }
    void removeFn(int id) {
        Mutate([&](std::vector<Handler>& v) {
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it->id == id) {
                    v.erase(it);
                    return;
                }
        });
    }

    bool hasListeners() const { return handlers_ && !handlers_->empty(); }
    int listenerCount() const { return handlers_ ? static_cast<int>(handlers_->size()) : 0; }

    void raise(Args... args) const {
        auto snapshot = handlers_;  // shared: handlers may add or remove during the raise
        if (!snapshot) return;
        for (const auto& h : *snapshot) {
            if (h.hasOwner && !(h.token && h.token->alive)) continue;
            try {
                h.fn(args...);
            } catch (const std::exception& e) {
                detail::LogHandlerException(e.what());
            }
        }
    }
    void operator()(Args... args) const { raise(args...); }

    void Clear() { handlers_.reset(); }

private:
    struct Handler {
        std::function<void(Args...)> fn;
        std::shared_ptr<LifeToken> token;
        bool hasOwner = false;
        const void* ownerPtr = nullptr;
        const std::type_info* type = nullptr;
        unsigned char method[32] = {};
        int id = 0;
        bool Same(const Handler& o) const {
            return id == 0 && o.id == 0 && ownerPtr == o.ownerPtr && type && o.type && *type == *o.type &&
                   std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };

    template <class T>
    static Handler MakeKey(T* owner, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Handler::method));
        Handler h;
        h.ownerPtr = owner;
        h.type = &typeid(T);
        std::memcpy(h.method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Lifetime, T>) {
            if (owner) {
                h.token = owner->lifeToken();
                h.hasOwner = true;
            }
        }
        return h;
    }

    // A raise in progress holds the list it runs over, so a change then goes to a copy; with no
    // raise running the list is changed where it is (a scene's worth of subscriptions made or
    // undone one by one would otherwise copy the whole list each time).
    template <class F>
    void Mutate(F&& f) {
        if (handlers_ && handlers_.use_count() == 1) {
            f(*handlers_);
            return;
        }
        auto next = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                              : std::make_shared<std::vector<Handler>>();
        f(*next);
        handlers_ = std::move(next);
    }

    std::shared_ptr<std::vector<Handler>> handlers_;
    int nextId_ = 0;
    int resetId_ = 0;
};

}  // namespace engine
