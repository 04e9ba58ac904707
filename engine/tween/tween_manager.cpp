/*
 * New tweens wait in a pending list, and the frame pass moves them into the running list, advances
 * those in the playing state, then drops what is dead or has been taken over by a sequence.
 * Requests by target search both lists and only change tween state, leaving removal to the end of
 * the pass. That split lets a callback add or kill tweens without disturbing the list being
 * walked. The free functions at the end forward to the running engine's manager.
 */
#include "engine/tween/tween_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <exception>

namespace engine {

// Releasing drops the captured callables even when handles elsewhere still keep the tween objects
// alive. After OnShutdown both lists are empty and nothing is left to do.
TweenManager::~TweenManager() {
    for (auto& t : tweens_) t->Release();
    for (auto& t : pending_) t->Release();
}

TweenManager* TweenManager::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<TweenManager>() : nullptr;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) pending_.push_back(std::move(tween));
}

template <class F>
int TweenManager::ForTarget(const TweenTarget& target, F&& fn) {
    // Tweens without a target hold a null token too, so a null key would otherwise match all of
    // them.
    if (!target.token) return 0;
    int count = 0;
    // By index over both lists: callbacks run by fn may add tweens (to pending_).
    for (auto* list : {&tweens_, &pending_}) {
        for (size_t i = 0; i < list->size(); ++i) {
            // The shared pointer is copied because fn may run a callback that grows pending_ and
            // reallocates it, which would invalidate a reference into the vector.
            std::shared_ptr<detail::TweenCore> t = (*list)[i];
            if (t->nested || t->target != target.token || !t->Active()) continue;
            fn(*t);
            ++count;
        }
    }
    return count;
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
    return ForTarget(target, [complete](detail::TweenCore& t) { t.Kill(complete); });
}
int TweenManager::Complete(const TweenTarget& target) {
    return ForTarget(target, [](detail::TweenCore& t) { t.Complete(); });
}
int TweenManager::Pause(const TweenTarget& target) {
    return ForTarget(target, [](detail::TweenCore& t) { t.Pause(); });
}
int TweenManager::Play(const TweenTarget& target) {
    return ForTarget(target, [](detail::TweenCore& t) { t.Play(); });
}

// Paused tweens count, and so do finished ones kept by autoKill = false, because Active() rules
// out only killed tweens and those whose target or link has died.
bool TweenManager::IsTweening(const TweenTarget& target) const {
    if (!target.token) return false;
    for (const auto* list : {&tweens_, &pending_})
        for (const auto& t : *list)
            if (!t->nested && t->target == target.token && t->Active()) return true;
    return false;
}

// Unlike ForTarget, this also reaches tweens that have no target.
int TweenManager::KillAll(bool complete) {
    int count = 0;
    for (auto* list : {&tweens_, &pending_}) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::shared_ptr<detail::TweenCore> t = (*list)[i];
            if (t->nested || !t->Active()) continue;
            t->Kill(complete);
            ++count;
        }
    }
    return count;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (const auto* list : {&tweens_, &pending_})
        for (const auto& t : *list)
            if (!t->nested && t->Active()) ++n;
    return n;
}

void TweenManager::OnTweens() {
    if (!pending_.empty()) {
        tweens_.insert(tweens_.end(), std::make_move_iterator(pending_.begin()),
                       std::make_move_iterator(pending_.end()));
        // The moved-from pointers left behind are null, and the lookups dereference every entry of
        // pending_, so they must go before any callback runs.
        pending_.clear();
    }
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Tweens added meanwhile go to pending_, so this list stays put during the pass.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        detail::TweenCore& t = *tweens_[i];
        // A tween may join a sequence after it was added here. Advancing it as well would move it
        // twice in a frame.
        if (t.state != detail::TweenState::Playing || t.nested) continue;
        try {
            t.Advance(t.unscaled ? unscaled : scaled);
        } catch (const std::exception& e) {
            LogError("Exception in a tween: {}", e.what());
            // Only the throwing tween ends, without its onKill, and the pass goes on with the next
            // one.
            t.KillSilently();
        }
    }
    Compact();
}

void TweenManager::Compact() {
    // The predicate has side effects, which is sound because remove_if applies it exactly once to
    // each element. A nested tween leaves the list without Release(), since its sequence still
    // needs the callables.
    auto gone = [](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->nested) return true;  // driven by its sequence from now on
        if (t->Active()) return false;
        // A tween whose target died may still be marked Playing or Paused; this makes the state
        // final for handles that still refer to it.
        t->KillSilently();
        t->Release();
        return true;
    };
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), gone), tweens_.end());
}

void TweenManager::OnShutdown() {
    for (auto* list : {&tweens_, &pending_}) {
        for (auto& t : *list) {
            // No onKill runs at shutdown. Marking the tween killed before releasing it means a
            // surviving handle finds it inactive rather than playing with empty callables.
            t->KillSilently();
            t->Release();
        }
        list->clear();
    }
}

namespace tween {
int Kill(const TweenTarget& target, bool complete) {
    auto* m = TweenManager::Current();
    return m ? m->Kill(target, complete) : 0;
}
int Complete(const TweenTarget& target) {
    auto* m = TweenManager::Current();
    return m ? m->Complete(target) : 0;
}
int Pause(const TweenTarget& target) {
    auto* m = TweenManager::Current();
    return m ? m->Pause(target) : 0;
}
int Play(const TweenTarget& target) {
    auto* m = TweenManager::Current();
    return m ? m->Play(target) : 0;
}
bool IsTweening(const TweenTarget& target) {
    auto* m = TweenManager::Current();
    return m && m->IsTweening(target);
}
int KillAll(bool complete) {
    auto* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}
}  // namespace tween

}  // namespace engine
