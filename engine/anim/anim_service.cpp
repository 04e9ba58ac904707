/*
 * Keeps two lists of handles, one for state machines and one for clip players, and steps both on
 * every OnAgents call, animators first. Components enter and leave the lists from their OnEnable
 * and OnDisable, which may run inside an event handler while the lists are being walked. Triggers
 * and clip starts feed the name counters that Summarize turns into one line.
 */
#include "engine/anim/anim_service.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"

#include <fmt/format.h>

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& v, T& a) {
    for (auto& r : v)
        if (r == &a) return;
    v.emplace_back(a);
}
// Removal only clears the handle, so a removal during the step does not shift the list; the
// step compacts it afterwards.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& v, T& a) {
    for (auto& r : v)
        if (r == &a) r.reset();
}
// Joins the counts in name order, for example "Jump x2, Land x1".
std::string Counts(const std::map<std::string, int>& m) {
    std::string out;
    for (const auto& [n, c] : m) out += fmt::format("{}{} x{}", out.empty() ? "" : ", ", n, c);
    return out.empty() ? "none" : out;
}
}  // namespace

AnimService* AnimService::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<AnimService>() : nullptr;
}

void AnimService::Add(Animator& a) { AddOnce(animators_, a); }
void AnimService::Remove(Animator& a) { RemoveFrom(animators_, a); }
void AnimService::Add(Animation& a) { AddOnce(players_, a); }
void AnimService::Remove(Animation& a) { RemoveFrom(players_, a); }

void AnimService::OnAgents() {
    const float dt = Time::deltaTime();
    // By index: event handlers may enable (append) or disable (clear) animators meanwhile.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i].get(); a && a->isActiveAndEnabled()) a->Step(dt);
    for (size_t i = 0; i < players_.size(); ++i)
        if (Animation* p = players_[i].get(); p && p->isActiveAndEnabled()) p->Step(dt);
    // Compacted only after both loops, since a handler run by either can clear entries in either
    // list, and erasing earlier would shift the indices still in use.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(players_, [](const Ref<Animation>& r) { return !r; });
}

void AnimService::Summarize(std::vector<std::string>& lines) {
    if (triggers_.empty() && clipPlays_.empty()) return;
    lines.push_back(fmt::format("anim        triggers: {}; clips: {}", Counts(triggers_), Counts(clipPlays_)));
}

}  // namespace engine
