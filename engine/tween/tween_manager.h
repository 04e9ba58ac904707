// TweenManager: the engine service that owns and updates every running tween, once per frame after
// delayed calls and routines (Service::OnTweens), on the frame's scaled or unscaled delta time.
// Created on first use (the first tween). Tweens made during the frame before OnTweens get this
// frame's time; tweens made inside tween callbacks start with the next frame.
// It also answers by target: kill, complete, pause and play every tween of an object or
// component, and holds the library defaults (ease: quadratic out).
#pragma once

#include "engine/core/engine.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_target.h"

#include <memory>
#include <vector>

namespace engine {

struct TweenDefaults {
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    bool autoKill = true;
    bool unscaled = false;
};

class TweenManager final : public Service {
public:
    TweenManager() = default;
    ~TweenManager() override;

    // The running engine's manager (created on first use); nullptr when no engine runs.
    static TweenManager* Current();

    // Applied to tweens created from now on.
    TweenDefaults& defaults() { return defaults_; }

    void Add(std::shared_ptr<detail::TweenCore> tween);

    // Every top-level tween (not one nested in a sequence) keyed by `target`. Each returns the
    // number of tweens it acted on.
    int Kill(const TweenTarget& target, bool complete = false);
    int Complete(const TweenTarget& target);
    int Pause(const TweenTarget& target);
    int Play(const TweenTarget& target);
    bool IsTweening(const TweenTarget& target) const;
    int KillAll(bool complete = false);
    // Live top-level tweens, those waiting for their first frame included.
    int activeCount() const;

    void OnTweens() override;
    void OnShutdown() override;

private:
    template <class F>
    int ForTarget(const TweenTarget& target, F&& fn);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<detail::TweenCore>> pending_;
    TweenDefaults defaults_;
};


}  // namespace engine
