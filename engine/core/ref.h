// Handles: Ref<T> refers to an Object or Component and reads as absent once the target is
// destroyed (also when its scene is unloaded). Dereferencing an absent handle throws
// MissingReference, which the engine catches and logs at the callback boundary, as a
// managed runtime would; game code tests a handle before using it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything a handle can refer to.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { token_->alive = false; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool alive() const { return token_->alive; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
    Ref(T& p) : ptr_(&p), token_(p.lifeToken()) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& o) : ptr_(o.raw()), token_(o.token()) {}

    explicit operator bool() const { return token_ && token_->alive; }
    bool alive() const { return static_cast<bool>(*this); }
    // The target, or nullptr when absent.
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    // Identity comparison; an absent handle equals nullptr.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        if (!*this || !o) return !*this && !o;
        return static_cast<const void*>(ptr_) == static_cast<const void*>(o.raw());
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* p) const { return p ? (*this && ptr_ == p) : !*this; }
    bool operator==(const T& o) const { return *this && ptr_ == &o; }

    // Raw access for the engine and conversions; the address may be stale.
    T* raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

    // Checked down-cast: absent when the target is not a U.
    template <class U>
    Ref<U> As() const {
        if (!*this) return {};
        return Ref<U>(dynamic_cast<U*>(ptr_));
    }

private:
    T& deref() const {
        if (!*this) throw MissingReference("the object of this reference has been destroyed or was never set");
        return *ptr_;
    }
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

// True when the handle refers to a live target (the engine's object-existence test).
template <class T>
bool Exists(const Ref<T>& r) {
    return static_cast<bool>(r);
}

}  // namespace engine
