// Sequences: a timeline of tweens, intervals and callbacks, itself a tween (loops, delay, ease,
// callbacks, backwards). Built right after Create(), before its first frame; a tween added to a
// sequence is driven by it from then on (its own Pause/Play no longer matter, Kill still does).
// A nested tween's delay counts as time before it on the timeline; infinite loops inside a
// sequence become one loop. Sequences default to a linear ease over their timeline.
//
//   auto seq = engine::Sequence::Create();
//   seq.AppendCallback([=] { ... }).Append(fadeIn).AppendInterval(1.0f).Append(fadeOut);
//   seq.SetLoops(-1);
//
// Callbacks fire when the play head crosses them, either way, but not while a restart loop
// rewinds the timeline; children start (capture their start values) when the play head first
// reaches them.
#pragma once

#include "engine/tween/tween.h"

#include <functional>

namespace engine {

class Sequence final : public BasicTween<Sequence> {
public:
    Sequence() = default;
    // A new, empty sequence on the running engine (playing from the next tween update).
    static Sequence Create();

    // At the end of the timeline.
    Sequence Append(const TweenHandle& tween) const;
    // At the start of the tween added last (in parallel with it).
    Sequence Join(const TweenHandle& tween) const;
    // At the start, moving everything else later.
    Sequence Prepend(const TweenHandle& tween) const;
    // At `atSeconds` from the start of the timeline (>= 0).
    Sequence Insert(float atSeconds, const TweenHandle& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}
};

}  // namespace engine
