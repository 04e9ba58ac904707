/*
 * Links tween cores and handles to the running engine. Registration copies the manager's defaults
 * into a new core and then adds it to the manager, or kills the core when there is no engine or
 * its target is dead. The handle queries narrow the core's double and 64-bit values for callers,
 * and delayed calls are cores that render nothing and use just the delay and the completion
 * callback.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

#include <limits>

namespace engine {

namespace detail {

namespace {
// A tween with nothing to write: a timer for DelayedCall.
class IdleTween final : public TweenCore {
protected:
    void Render(int64_t, double, bool) override {}
};
}  // namespace

// Overwrites ease, overshoot, autoKill and unscaled, so it has to run before the caller's own
// settings; calling it later would discard them.
bool RegisterTween(const std::shared_ptr<TweenCore>& core, const TweenTarget& target, bool targetGiven) {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        LogWarning("A tween was created without a running engine; it does nothing");
        core->KillSilently();
        return false;
    }
    const TweenDefaults& d = m->defaults();
    core->ease = d.ease == Ease::Unset ? Ease::OutQuad : d.ease;
    core->overshoot = d.overshoot;
    core->autoKill = d.autoKill;
    core->unscaled = d.unscaled;
    // Tells "no target" apart from "dead target": without this flag the empty target of a
    // free-standing tween would be checked for life.
    if (targetGiven) {
        core->target = target.token;
        if (!target.alive()) {
            // A destroyed (or missing) target: the tween is dead from the start, silently.
            core->KillSilently();
            return false;
        }
    }
    m->Add(core);
    return true;
}

Ease DefaultEase() {
    TweenManager* m = TweenManager::Current();
    if (!m || m->defaults().ease == Ease::Unset) return Ease::OutQuad;
    return m->defaults().ease;
}

void WarnFromUnsupported() { LogWarning("This kind of tween has no From start; ignored"); }

}  // namespace detail

float TweenHandle::Duration(bool includeLoops) const {
    if (!core_) return 0;
    // Infinite loops give infinity, which survives the cast to float.
    return static_cast<float>(includeLoops ? core_->FullDuration() : core_->duration);
}

float TweenHandle::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    return static_cast<float>(includeLoops ? core_->Elapsed() : core_->LoopElapsed());
}

int TweenHandle::CompletedLoops() const {
    if (!core_) return 0;
    const int64_t n = core_->CompletedLoops();
    // Saturates at the largest int, because the core counts loops in 64 bits.
    return n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(n);
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
    auto core = std::make_shared<detail::IdleTween>();
    detail::RegisterTween(core, TweenTarget{}, false);
    // Delay and callback are set even if registration failed; a killed core ignores both.
    core->SetDelay(delay);
    core->onComplete = std::move(callback);
    return Tween(std::shared_ptr<detail::TweenCore>(std::move(core)));
}

}  // namespace engine
