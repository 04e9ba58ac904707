/*
 * Places tweens and callbacks on a timeline in seconds and plays them from a single moving head.
 * The builder methods forward to SequenceCore, which accepts changes until it starts; Startup then
 * sorts the items, and each Render turns the eased position into seconds and lets Move drive the
 * children from the old head to the new one. head_ and includeStart_ carry over between moves, so
 * that a callback at a boundary is not fired twice or missed.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {

namespace {
// NaN, infinities and negative values all become 0.
double NonNegative(double v) { return (std::isfinite(v) && v > 0) ? v : 0; }
}  // namespace

class SequenceCore final : public TweenCore {
public:
    // A null tween marks a callback item, whose length stays 0.
    struct Item {
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        double start = 0;   // where the tween itself begins (its delay already added)
        double length = 0;  // its full duration
    };

    enum class Where { End, WithLast, Front, At };

    bool AddTween(const std::shared_ptr<TweenCore>& t, Where where, double at) {
        if (!CanChange()) return false;
        if (!t || t.get() == this || t->state == TweenState::Killed || t->nested || t->started || Contains(*t)) {
            LogWarning("Sequence: that tween cannot be added (ended, started, already nested, or this sequence)");
            return false;
        }
        // Must come before FullDuration() is read below, so that the length is that of one loop
        // and the timeline stays finite.
        if (t->Infinite()) {
            LogWarning("Sequence: a nested tween with infinite loops plays one loop");
            t->loops = 1;
        }
        t->nested = true;
        const double lead = t->delay;
        const double length = t->FullDuration();
        double begin = 0;
        // With a duration of 2, appending a tween with delay 0.5 and length 1 gives begin 2, start
        // 2.5 and a new duration of 3.5.
        switch (where) {
            case Where::End: begin = duration; break;
            case Where::WithLast: begin = lastAddedBegin_; break;
            // begin stays 0. Shift has already lengthened the timeline, so the max below leaves
            // the duration as it is.
            case Where::Front: Shift(lead + length); break;
            case Where::At: begin = NonNegative(at); break;
        }
        // Kept without the delay, so a joined tween's own delay counts from the same point.
        lastAddedBegin_ = begin;
        items_.push_back(Item{t, nullptr, begin + lead, length});
        SetDuration(std::max(duration, begin + lead + length));
        return true;
    }

    // Leaves lastAddedBegin_ alone: a Join after a callback still lines up with the last tween.
    bool AddCallback(std::function<void()> fn, double at) {
        if (!CanChange()) return false;
        items_.push_back(Item{nullptr, std::move(fn), NonNegative(at), 0});
        SetDuration(std::max(duration, NonNegative(at)));
        return true;
    }

    // An interval is not stored as an item; it just lengthens the timeline or shifts what is
    // there.
    bool AddInterval(double seconds, bool front) {
        if (!CanChange()) return false;
        seconds = NonNegative(seconds);
        if (front) Shift(seconds);
        else SetDuration(duration + seconds);
        return true;
    }

    // Children are killed and released before the list drops its references to them, and the base
    // part goes last.
    void Release() override {
        for (auto& it : items_) {
            if (!it.tween) continue;
            it.tween->KillSilently();
            it.tween->Release();
        }
        items_.clear();
        TweenCore::Release();
    }

protected:
    bool Startup() override {
        // Insert and Prepend can leave items out of time order, while Move relies on it. The
        // stable sort keeps items with equal starts in the order they were added.
        std::stable_sort(items_.begin(), items_.end(),
                         [](const Item& a, const Item& b) { return a.start < b.start; });
        return true;
    }

    bool JumpsAtRestart() const override { return true; }

    void Render(int64_t loop, double t, bool quiet) override {
        const double s = duration * static_cast<double>(EasedT(loop, t));
        const double from = head_;
        // Stored before Move, because callbacks run inside it: a render begun from one would
        // continue from the new position.
        head_ = s;
        Move(from, s, quiet);
    }

private:
    bool CanChange() const {
        if (started || state == TweenState::Killed) {
            LogWarning("Sequence: cannot be changed once it has started or ended");
            return false;
        }
        return true;
    }

    void Shift(double by) {
        for (auto& it : items_) it.start += by;
        lastAddedBegin_ += by;
        SetDuration(duration + by);
    }

    // Looks into nested sequences too, so a tween is found at any depth.
    bool Contains(const TweenCore& t) const {
        for (const auto& it : items_) {
            if (!it.tween) continue;
            if (it.tween.get() == &t) return true;
            if (auto* s = dynamic_cast<const SequenceCore*>(it.tween.get()); s && s->Contains(t)) return true;
        }
        return false;
    }

    // Moves the play head from a to b. A non-quiet move fires the callbacks it crosses, and the
    // one at its start point only when the move before it was quiet (a rewind or a first start).
    void Move(double a, double b, bool quiet) {
        // Each move reads the flag left by the previous one and stores its own. After a quiet move
        // to 0, the move from 0 to 0.1 includes a callback at 0; the move after that excludes one
        // at 0.1, which has already fired.
        const bool includeStart = includeStart_;
        includeStart_ = quiet;
        // The direction comes from the two positions, since an ease can turn the head back while
        // time runs on. Equal positions count as forward.
        if (b >= a) {
            for (size_t i = 0; i < items_.size() && state != TweenState::Killed; ++i) {
                const Item& it = items_[i];
                if (!it.tween) {
                    if (!quiet && ((it.start > a && it.start <= b) || (includeStart && it.start == a)))
                        Call(it.callback);
                    continue;
                }
                TweenCore& c = *it.tween;
                if (it.length <= 0) {
                    // An instant tween is set when the play head crosses it, like a callback.
                    if ((it.start > a && it.start <= b) || (includeStart && it.start == a)) c.GotoLocal(0, true, quiet);
                    continue;
                }
                // An unstarted child ahead of the head is left untouched, so it does not capture
                // its start values too early.
                if (b < it.start && !c.started) continue;
                // A large step lands on the child's end: start 2, length 1 and b = 3.5 give 1, not
                // 1.5.
                const double local = std::clamp(b - it.start, 0.0, it.length);
                // An unstarted child goes on even at local 0, since the call is what starts it.
                if (c.started && local == c.localPosition()) continue;
                c.GotoLocal(local, true, quiet);
            }
            return;
        }
        // Backwards the items run from last to first, so where tweens overlap, the earlier one has
        // the final say. The crossed range includes b and excludes a, the mirror of the forward
        // case.
        for (size_t i = items_.size(); i-- > 0 && state != TweenState::Killed;) {
            const Item& it = items_[i];
            if (!it.tween) {
                if (!quiet && ((it.start < a && it.start >= b) || (includeStart && it.start == a)))
                    Call(it.callback);
                continue;
            }
            TweenCore& c = *it.tween;
            if (it.length <= 0) {
                if ((it.start < a && it.start >= b) || (includeStart && it.start == a)) c.GotoLocal(0, false, quiet);
                continue;
            }
            // A child the head never reached has nothing to undo.
            if (!c.started) continue;
            const double local = std::clamp(b - it.start, 0.0, it.length);
            if (local == c.localPosition()) continue;
            c.GotoLocal(local, false, quiet);
        }
    }

    std::vector<Item> items_;
    double lastAddedBegin_ = 0;
    double head_ = 0;
    // Starts as true so that the first move can fire a callback placed at 0.
    bool includeStart_ = true;
};

}  // namespace detail

namespace {
// Null for an empty handle or another kind of tween, which makes the builder calls do nothing.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    return dynamic_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::RegisterTween(core, TweenTarget{}, false);
    // Keeps timeline seconds in step with played time; an unset ease would evaluate as quadratic
    // out.
    core->ease = Ease::Linear;
    return Sequence(std::shared_ptr<detail::TweenCore>(std::move(core)));
}

// Changes the shared core, not the handle, so it can be const and copies of the handle see the
// addition.
Sequence Sequence::Append(const TweenHandle& tween) const {
    if (auto* s = AsSequence(core_)) s->AddTween(tween.core(), detail::SequenceCore::Where::End, 0);
    return *this;
}
Sequence Sequence::Join(const TweenHandle& tween) const {
    if (auto* s = AsSequence(core_)) s->AddTween(tween.core(), detail::SequenceCore::Where::WithLast, 0);
    return *this;
}
Sequence Sequence::Prepend(const TweenHandle& tween) const {
    if (auto* s = AsSequence(core_)) s->AddTween(tween.core(), detail::SequenceCore::Where::Front, 0);
    return *this;
}
Sequence Sequence::Insert(float atSeconds, const TweenHandle& tween) const {
    if (auto* s = AsSequence(core_)) s->AddTween(tween.core(), detail::SequenceCore::Where::At, atSeconds);
    return *this;
}
Sequence Sequence::AppendInterval(float seconds) const {
    if (auto* s = AsSequence(core_)) s->AddInterval(seconds, false);
    return *this;
}
Sequence Sequence::PrependInterval(float seconds) const {
    if (auto* s = AsSequence(core_)) s->AddInterval(seconds, true);
    return *this;
}
Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // Uses the current end, trailing intervals included: after a 2 s timeline the callback sits at
    // 2 and the duration stays 2.
    if (auto* s = AsSequence(core_)) s->AddCallback(std::move(callback), s->duration);
    return *this;
}
Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    if (auto* s = AsSequence(core_)) s->AddCallback(std::move(callback), atSeconds);
    return *this;
}

}  // namespace engine
