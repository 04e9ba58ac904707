/*
 * Keeps a list of named clips and plays one at a time. The Play overloads all end in StartClip,
 * which resets the time and counts the play; Step then moves the time, fires events and ends or
 * wraps the clip. The component is registered with the anim service only between OnEnable and
 * OnDisable.
 */
#include "engine/anim/animation.h"

#include "engine/anim/anim_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

void Animation::AddClip(AnimationClipPtr c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name();
    for (auto& [n, existing] : clips_)
        if (n == name) {
            // Replacing changes only the list: a clip already playing is held by playing_ and runs
            // on.
            existing = std::move(c);
            return;
        }
    clips_.emplace_back(std::move(name), std::move(c));
}

AnimationClipPtr Animation::GetClip(std::string_view name) const {
    for (const auto& [n, c] : clips_)
        if (n == name) return c;
    return nullptr;
}

void Animation::StartClip(const AnimationClipPtr& c, std::string name) {
    playing_ = c;
    playingName_ = std::move(name);
    time_ = 0.0f;
    ++plays_;
    if (auto* s = AnimService::Current()) s->CountClipPlay(playingName_);
}

bool Animation::Play() {
    if (!clip) return false;
    StartClip(clip, clip->name());
    return true;
}

bool Animation::Play(std::string_view name) {
    AnimationClipPtr c = GetClip(name);
    if (!c) {
        LogWarning("Animation on {}: no clip named {}", object().name, name);
        return false;
    }
    StartClip(c, std::string(name));
    return true;
}

bool Animation::Play(const AnimationClipPtr& c) {
    if (!c) return false;
    // When another clip already has this name, the list keeps that one, yet the clip passed in is
    // what plays.
    if (!GetClip(c->name())) AddClip(c);
    StartClip(c, c->name());
    return true;
}

void Animation::Stop() {
    playing_.reset();
    playingName_.clear();
    time_ = 0.0f;
}

void Animation::Step(float dt) {
    // Written as a negated comparison so that a NaN step is rejected too.
    if (!playing_ || !(dt > 0.0f)) return;
    AnimationClipPtr c = playing_;  // a handler may stop or replace the clip
    const float before = time_;
    time_ += dt * speed;
    const float len = c->length();
    if (!c->events().empty()) {
        // Iterates over a copy, since a handler may add events to the clip and invalidate
        // iterators.
        const auto events = c->events();
        // A handler may destroy this component; the token outlives it and tells when members must
        // no longer be touched.
        auto token = lifeToken();
        for (const auto& ev : events) {
            // The window excludes its start and includes its end: a step from 0.25 to 0.5 fires an
            // event at 0.5, and the next step skips it.
            if (ev.time <= before || ev.time > time_) continue;
            for (Component* comp : object().GetComponents<Component>()) {
                if (!comp->methodTable() || !comp->methodTable()->has(ev.function)) continue;
                Engine::current().Guard(comp, ev.function.c_str(), [&] { comp->CallMethod(ev.function, ev.arg); });
                if (!token->alive) return;
            }
        }
        if (playing_ != c) return;
    }
    // A zero length must not reach fmod below, which would turn the time into NaN.
    if (len <= 0.0f) {
        if (!c->loop()) Stop();
        return;
    }
    if (time_ >= len) {
        // Keeps the overshoot: length 2 and time 2.25 continue at 0.25.
        if (c->loop()) time_ = std::fmod(time_, len);
        else Stop();
    }
}

void Animation::OnEnable() {
    if (auto* s = AnimService::Current()) s->Add(*this);
    if (playAutomatically) Play();
}

void Animation::OnDisable() {
    Stop();
    if (auto* s = AnimService::Current()) s->Remove(*this);
}

}  // namespace engine
