// Tween handles. A tween runs a value of a target from its start to an end value over a duration,
// updated once per frame after routines (TweenManager::OnTweens), on scaled time unless
// SetUpdate(true). Defaults: quadratic-out ease, one loop, kill on completion.
//
//   engine::Tween t = engine::Tween::Float(cam, [&c = cam] { return c.offset; },
//                                          [&c = cam](float v) { c.offset = v; }, 0.25f, 0.3f);
//   t.SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).OnComplete(fn);
//   t.Kill();  t.IsActive();  t.PlayBackwards();
//
// A handle is a shared reference: copies refer to the same tween, and every call is safe after the
// tween ended (it then does nothing and IsActive() is false). Setters return a copy of the handle
// so they chain on temporaries. A tween whose target is destroyed dies silently: no callbacks.
// OnComplete fires when the tween reaches its destination in the direction it plays (the start,
// when played backwards) and on Kill(true); inside it IsActive() already reads false.
#pragma once

#include "engine/tween/tween_core.h"
#include "engine/tween/tween_target.h"
#include "engine/tween/value_tween.h"

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
// Hands a new tween to the running engine's TweenManager (defaults applied). False without an
// engine or with a given but dead target; the tween is then killed.
bool RegisterTween(const std::shared_ptr<TweenCore>& core, const TweenTarget& target, bool targetGiven);
Ease DefaultEase();
void WarnFromUnsupported();
}  // namespace detail

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // True while the tween exists: not killed, not completed (with auto-kill), target alive.
    bool IsActive() const { return core_ && core_->Active(); }
    bool IsPlaying() const { return IsActive() && core_->state == detail::TweenState::Playing; }
    // Reached its end and kept (SetAutoKill(false)).
    bool IsComplete() const { return IsActive() && core_->state == detail::TweenState::Complete; }
    bool IsBackwards() const { return core_ && core_->backwards; }
    // Start values captured (the delay has passed once).
    bool IsStarted() const { return core_ && core_->started; }
    // Seconds: one loop, or all loops (infinity when infinite). 0 for an empty handle.
    float Duration(bool includeLoops = true) const;
    // Seconds played, of the current loop only or of all loops.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Kills now; with `complete` it first jumps to its destination and fires OnComplete.
    void Kill(bool complete = false) const {
        if (core_) core_->Kill(complete);
    }
    void Complete() const {
        if (core_) core_->Complete();
    }
    void Pause() const {
        if (core_) core_->Pause();
    }
    void Play() const {
        if (core_) core_->Play();
    }
    void TogglePause() const {
        if (!core_) return;
        if (core_->state == detail::TweenState::Paused) core_->Play();
        else core_->Pause();
    }
    void PlayForward() const {
        if (core_) core_->PlayForward();
    }
    // Plays toward the start; a tween that has not started yet runs from its end to its start.
    void PlayBackwards() const {
        if (core_) core_->PlayBackwards();
    }
    // Back to the start (delay included) and playing forward; not for killed tweens.
    void Restart() const {
        if (core_) core_->Restart();
    }
    // Back to the start and paused.
    void Rewind() const {
        if (core_) core_->Rewind();
    }

    // True when the handle refers to a tween (which may have ended).
    explicit operator bool() const { return static_cast<bool>(core_); }
    void reset() { core_.reset(); }
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }
    bool operator==(const TweenHandle& o) const { return core_ == o.core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

// The settings every tween and sequence share; Self is the handle type they return.
template <class Self>
class BasicTween : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    // Ease::Unset means the library default. `overshoot` shapes the back curves.
    Self SetEase(Ease e, float overshoot = kDefaultOvershoot) const {
        if (core_) {
            core_->ease = e == Ease::Unset ? detail::DefaultEase() : e;
            core_->overshoot = std::isfinite(overshoot) ? overshoot : kDefaultOvershoot;
        }
        return self();
    }
    // Plays `loops` times (0 and 1: once; -1: forever) in the given way.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        if (core_) core_->SetLoops(loops, type);
        return self();
    }
    // Seconds before the first start; negative or non-finite means none.
    Self SetDelay(float seconds) const {
        if (core_) core_->SetDelay(seconds);
        return self();
    }
    // The end value becomes an offset from the start value (taken when the tween starts).
    Self SetRelative(bool on = true) const {
        if (core_) core_->relative = on;
        return self();
    }
    // true: unscaled frame time (runs while the time scale is 0); false: scaled (the default).
    Self SetUpdate(bool unscaledTime) const {
        if (core_) core_->unscaled = unscaledTime;
        return self();
    }
    // false: the tween stays at its end (IsComplete) until killed, so it can be played again.
    Self SetAutoKill(bool on) const {
        if (core_) core_->autoKill = on;
        return self();
    }
    // Speed factor of this tween (>= 0).
    Self SetTimeScale(float scale) const {
        if (core_) core_->SetTimeScale(scale);
        return self();
    }
    // Keys the tween by `target` (engine::tween::Kill finds it) and ties its life to it.
    Self SetTarget(const TweenTarget& target) const {
        if (core_) core_->target = target.token;
        return self();
    }
    // Ties the tween's life to a second object or component as well.
    Self SetLink(const TweenTarget& owner) const {
        if (core_) core_->link = owner.token;
        return self();
    }
    Self OnStart(std::function<void()> fn) const { return Set(&detail::TweenCore::onStart, std::move(fn)); }
    Self OnUpdate(std::function<void()> fn) const { return Set(&detail::TweenCore::onUpdate, std::move(fn)); }
    // After every loop but the last.
    Self OnStepComplete(std::function<void()> fn) const {
        return Set(&detail::TweenCore::onStepComplete, std::move(fn));
    }
    Self OnComplete(std::function<void()> fn) const { return Set(&detail::TweenCore::onComplete, std::move(fn)); }
    // When killed (also after completing with auto-kill); not when the target died.
    Self OnKill(std::function<void()> fn) const { return Set(&detail::TweenCore::onKill, std::move(fn)); }

    // Writes the end value at once and runs from it back to the current value.
    Self From() const {
        if (core_ && !core_->SetFrom()) detail::WarnFromUnsupported();
        return self();
    }
    // Writes `value` at once and runs from it to the end value (no relative end).
    template <class T>
    Self From(const T& value) const {
        using V = std::conditional_t<std::is_arithmetic_v<T>, float, T>;
        if (!core_) return self();
        if (auto* f = dynamic_cast<detail::FromSettable<V>*>(core_.get())) f->FromValue(static_cast<V>(value));
        else detail::WarnFromUnsupported();
        return self();
    }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
    Self Set(std::function<void()> detail::TweenCore::*field, std::function<void()> fn) const {
        if (core_ && core_->state != detail::TweenState::Killed) (*core_).*field = std::move(fn);
        return self();
    }
};

class Tween final : public BasicTween<Tween> {
public:
    Tween() = default;
    // Any tween or sequence handle.
    Tween(const TweenHandle& h) : BasicTween(h.core()) {}
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}

    // A float of `target` through getter and setter, from its value at the start to `to` over
    // `duration` seconds. A dead target gives an inactive handle.
    static Tween Float(const TweenTarget& target, std::function<float()> getter, std::function<void(float)> setter,
                       float to, float duration) {
        return To<float>(target, std::move(getter), std::move(setter), to, duration);
    }
    // The same without a target (never killed by target).
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
        return To<float>(std::move(getter), std::move(setter), to, duration);
    }

    // Any value type: float, double, Vector2, Vector3, Vector4, Color.
    template <class T>
    static Tween To(const TweenTarget& target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, const T& to, float duration) {
        return Make<T>(target, true, std::move(getter), std::move(setter), to, duration);
    }
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, const T& to, float duration) {
        return Make<T>(TweenTarget{}, false, std::move(getter), std::move(setter), to, duration);
    }

    // Calls `callback` after `delay` seconds of the tween clock (scaled unless SetUpdate(true)).
    static Tween DelayedCall(float delay, std::function<void()> callback);

private:
    template <class T>
    static Tween Make(const TweenTarget& target, bool targetGiven, std::function<T()> getter,
                      std::function<void(T)> setter, const T& to, float duration) {
        auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), to);
        core->SetDuration(duration);
        detail::RegisterTween(core, target, targetGiven);
        return Tween(std::shared_ptr<detail::TweenCore>(std::move(core)));
    }
};

// Every top-level tween keyed by `target` (not those nested in sequences), on the running engine;
// without an engine they do nothing. Each returns the number of tweens it acted on.
namespace tween {
int Kill(const TweenTarget& target, bool complete = false);
int Complete(const TweenTarget& target);
int Pause(const TweenTarget& target);
int Play(const TweenTarget& target);
bool IsTweening(const TweenTarget& target);
int KillAll(bool complete = false);
}  // namespace tween

}  // namespace engine
