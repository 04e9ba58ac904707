/*
 * Runs the clock and the state changes of one tween. Its position is a loop index, loop_, plus the
 * seconds inside that loop, tau_. Advance uses up the delay, starts the tween once, moves the
 * position forward or backward, renders and finally finishes; nested tweens skip that path and are
 * placed by GotoLocal. Derived classes supply Startup and Render. User callbacks may pause, kill
 * or restart the tween, so the state is tested again after many of them.
 */
#include "engine/tween/tween_core.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace engine::detail {

namespace {
// Upper bound of whole loops skipped in one update (keeps the loop counter far from overflow).
constexpr double kMaxSkippedLoops = 1e15;

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

// Zero is a valid length; the step functions treat it separately, as they divide by the duration
// otherwise.
void TweenCore::SetDuration(double d) { duration = (std::isfinite(d) && d > 0) ? d : 0; }
void TweenCore::SetDelay(double d) { delay = (std::isfinite(d) && d > 0) ? d : 0; }
void TweenCore::SetLoops(int n, LoopType type) {
    loops = n < 0 ? -1 : (n == 0 ? 1 : n);
    loopType = type;
}
void TweenCore::SetTimeScale(float s) {
    // A non-finite scale keeps the old one, while a negative scale becomes 0 and freezes the tween
    // in place.
    if (!std::isfinite(s)) return;
    timeScale = s > 0 ? s : 0;
}

double TweenCore::FullDuration() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return duration * loops;
}

double TweenCore::Elapsed() const { return static_cast<double>(loop_) * duration + tau_; }

int64_t TweenCore::CompletedLoops() const {
    // loop_ stays on the last loop after finishing, so three loops end with loop_ at 2 and the
    // count must come from `loops`. A tween that finished at its start reports loop_, which is 0
    // there.
    if (finished_ && !finishedAtStart_) return Infinite() ? loop_ + 1 : loops;
    return loop_;
}

float TweenCore::EasedT(int64_t loop, double t) const {
    // Mirroring before easing makes the way back retrace the way out: t = 0.25 in a mirrored loop
    // is eased as 0.75.
    const double u = YoyoMirrored(loop) ? 1.0 - t : t;
    return EaseValue(ease, static_cast<float>(u), overshoot);
}

// Standard exceptions are logged and swallowed, so a throwing callback does not cut short the
// update that called it.
void TweenCore::Call(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        LogError("Exception in a tween callback: {}", e.what());
    }
}

void TweenCore::RenderAt(int64_t loop, double t, bool quiet) {
    localPos_ = static_cast<double>(loop) * duration + t * duration;
    Render(loop, t, quiet);
}

bool TweenCore::DoStartup() {
    // Set before onStart runs, so a callback that completes the tween does not start it a second
    // time.
    started = true;
    if (!Startup()) {
        KillSilently();
        return false;
    }
    Call(onStart);
    if (state == TweenState::Killed) return false;
    if (backwards) {
        // A fresh tween played backwards runs from its end to its start.
        loop_ = Infinite() ? 0 : loops - 1;
        tau_ = duration;
        RenderAt(loop_, 1.0, true);
    }
    return true;
}

void TweenCore::Advance(double dt) {
    if (state != TweenState::Playing || nested) return;
    if (!TargetAlive()) {
        KillSilently();
        return;
    }
    double step = dt * timeScale;
    // A negative or non-finite step counts as no movement, but the tween still renders and reports
    // an update.
    if (!std::isfinite(step) || step < 0) step = 0;
    if (delayElapsed_ < delay) {
        delayElapsed_ += step;
        if (delayElapsed_ < delay) return;
        // Time beyond the delay goes into the tween: with a delay of 0.5, 0.48 elapsed and a step
        // of 0.05, the first movement is 0.03 seconds.
        step = delayElapsed_ - delay;
        delayElapsed_ = delay;
    }
    if (!started && !DoStartup()) return;
    if (state != TweenState::Playing) return;
    const bool reached = backwards ? MoveBackwardStep(step) : MoveForwardStep(step);
    if (state == TweenState::Killed) return;
    Call(onUpdate);
    // If onUpdate paused the tween, finishing waits until it plays again and reaches its
    // destination anew.
    if (reached && state == TweenState::Playing) Finish();
}

void TweenCore::RestartJump(bool forwardDirection) {
    // Yoyo loops meet at the same value, so there is no jump to render.
    if (!JumpsAtRestart() || loopType == LoopType::Yoyo) return;
    // Forward: from the end of the last loop to the start of this one; backward: the reverse.
    RenderAt(loop_, forwardDirection ? 0.0 : 1.0, true);
}

// Returns true when the destination is reached and leaves finishing to Advance, so that onUpdate
// fires before onComplete.
bool TweenCore::MoveForwardStep(double step) {
    const double d = duration;
    // One loop passes per update, so an infinite tween of zero length cannot spin here for ever.
    if (d <= 0) {
        RenderAt(loop_, 1.0, false);
        if (!Infinite() && loop_ >= loops - 1) return true;
        StepComplete();
        ++loop_;
        tau_ = 0;
        RestartJump(true);
        return false;
    }
    tau_ += step;
    if (tau_ < d) {
        RenderAt(loop_, tau_ / d, false);
        return false;
    }
    if (!Infinite() && loop_ >= loops - 1) {
        tau_ = d;
        RenderAt(loop_, 1.0, false);
        return true;
    }
    // The loop's end is rendered before the step callback, which therefore sees the end value.
    RenderAt(loop_, 1.0, false);
    StepComplete();
    if (state == TweenState::Killed) return false;
    tau_ -= d;
    ++loop_;
    bool reached = false;
    if (tau_ >= d) {
        // Several loops fit in this step: skip the whole ones.
        const double whole = std::min(std::floor(tau_ / d), kMaxSkippedLoops);
        // Keeps tau_ strictly below d even after rounding or when the skip was capped.
        tau_ = std::min(tau_ - whole * d, std::nextafter(d, 0.0));
        // Compared as doubles before adding, so loop_ is never moved past the last loop.
        if (!Infinite() && static_cast<double>(loop_) + whole > static_cast<double>(loops - 1)) {
            loop_ = loops - 1;
            tau_ = d;
            reached = true;
        } else {
            loop_ += static_cast<int64_t>(whole);
        }
    }
    RestartJump(true);
    RenderAt(loop_, tau_ / d, false);
    return reached;
}

bool TweenCore::MoveBackwardStep(double step) {
    const double d = duration;
    if (d <= 0) {
        RenderAt(loop_, 0.0, false);
        if (loop_ <= 0) return true;
        StepComplete();
        --loop_;
        tau_ = 0;
        RestartJump(false);
        return false;
    }
    tau_ -= step;
    if (tau_ > 0) {
        RenderAt(loop_, tau_ / d, false);
        return false;
    }
    if (loop_ <= 0) {
        tau_ = 0;
        RenderAt(0, 0.0, false);
        return true;
    }
    RenderAt(loop_, 0.0, false);
    StepComplete();
    if (state == TweenState::Killed) return false;
    tau_ += d;
    --loop_;
    bool reached = false;
    if (tau_ <= 0) {
        // The extra 1 lands inside the loop that holds the position. With d = 1, stepping back 2.6
        // from loop 5 at 0.4 leaves loop 4 at -1.2, so back is 2 and the result is loop 2 at 0.8.
        const double back = std::min(std::floor(-tau_ / d) + 1.0, kMaxSkippedLoops);
        if (back > static_cast<double>(loop_)) {
            loop_ = 0;
            tau_ = 0;
            reached = true;
        } else {
            loop_ -= static_cast<int64_t>(back);
            tau_ = std::max(tau_ + back * d, std::nextafter(0.0, 1.0));
        }
    }
    RestartJump(false);
    RenderAt(loop_, tau_ / d, false);
    return reached;
}

void TweenCore::StepComplete() { Call(onStepComplete); }

void TweenCore::Finish() {
    finished_ = true;
    finishedAtStart_ = backwards;
    // The state changes before the callbacks, so with autoKill a call to Kill or Restart from
    // inside them does nothing.
    state = autoKill ? TweenState::Killed : TweenState::Complete;
    Call(onComplete);
    if (autoKill) Call(onKill);
}

void TweenCore::JumpToDestination() {
    // A tween that has not started does so now, whatever delay remains.
    if (!started && !DoStartup()) return;
    if (backwards) {
        loop_ = 0;
        tau_ = 0;
        RenderAt(0, 0.0, false);
    } else {
        loop_ = LastLoop();
        tau_ = duration;
        RenderAt(loop_, 1.0, false);
    }
}

void TweenCore::Kill(bool complete) {
    if (state == TweenState::Killed) return;
    if (!TargetAlive()) {
        KillSilently();
        return;
    }
    // A completed tween has already fired onComplete, so killing it fires onKill alone.
    const bool wasFinished = state == TweenState::Complete;
    if (complete && !wasFinished) {
        JumpToDestination();
        // Startup may have failed, or onStart may have killed the tween.
        if (state == TweenState::Killed) return;
        finished_ = true;
        finishedAtStart_ = backwards;
    }
    state = TweenState::Killed;
    if (complete && !wasFinished) Call(onComplete);
    Call(onKill);
}

void TweenCore::Complete() {
    if (state == TweenState::Killed || state == TweenState::Complete) return;
    if (!TargetAlive()) {
        KillSilently();
        return;
    }
    JumpToDestination();
    if (state == TweenState::Killed) return;
    Finish();
}

void TweenCore::Pause() {
    if (state == TweenState::Playing) state = TweenState::Paused;
}

void TweenCore::Play() {
    if (state == TweenState::Paused) state = TweenState::Playing;
}

void TweenCore::PlayForward() {
    if (state == TweenState::Killed) return;
    if (state == TweenState::Complete) {
        // Already at the end, so there is nothing left to play forward; after finishing at the
        // start it can run again.
        if (!finishedAtStart_) return;
        finished_ = false;
    }
    backwards = false;
    state = TweenState::Playing;
}

void TweenCore::PlayBackwards() {
    if (state == TweenState::Killed) return;
    if (state == TweenState::Complete) {
        if (finishedAtStart_) return;
        finished_ = false;
    }
    backwards = true;
    state = TweenState::Playing;
}

void TweenCore::Restart() {
    if (state == TweenState::Killed) return;
    // `started` stays true, so the captured start values are reused and onStart does not fire
    // again, though the delay runs anew.
    if (started && TargetAlive()) RenderAt(0, 0.0, true);
    loop_ = 0;
    tau_ = 0;
    delayElapsed_ = 0;
    backwards = false;
    finished_ = false;
    state = TweenState::Playing;
}

void TweenCore::Rewind() {
    Restart();
    if (state == TweenState::Playing) state = TweenState::Paused;
}

// Places the tween at a given local time without using its delay or time scale. `quiet` holds back
// onStart and onComplete.
void TweenCore::GotoLocal(double local, bool forward, bool quiet) {
    if (state == TweenState::Killed || !TargetAlive()) return;
    if (!started) {
        started = true;
        if (!Startup()) {
            KillSilently();
            return;
        }
        if (!quiet) Call(onStart);
        if (state == TweenState::Killed) return;
    }
    const double full = FullDuration();
    // Written as a negated test so that NaN also becomes 0.
    if (!(local > 0)) local = 0;
    if (local > full) local = full;
    const int64_t last = Infinite() ? 0 : loops - 1;
    int64_t newLoop;
    double t;
    if (duration <= 0) {
        // Without a length the time says nothing, so the direction picks the end or the start.
        newLoop = forward ? last : 0;
        t = forward ? 1.0 : 0.0;
    } else {
        // The cap matters at the very end: with 3 loops of 2 seconds, time 6 gives floor 3, capped
        // to loop 2, and t = 1.
        newLoop = std::min(static_cast<int64_t>(std::floor(local / duration)), last);
        t = Clamp01((local - static_cast<double>(newLoop) * duration) / duration);
    }
    if (newLoop != loop_ && JumpsAtRestart() && loopType != LoopType::Yoyo) {
        if (newLoop > loop_) {
            RenderAt(loop_, 1.0, quiet);
            RenderAt(newLoop, 0.0, true);
        } else {
            RenderAt(loop_, 0.0, quiet);
            RenderAt(newLoop, 1.0, true);
        }
    }
    loop_ = newLoop;
    tau_ = t * duration;
    RenderAt(loop_, t, quiet);
    // Stores the requested time itself, not the value RenderAt worked out from loop and t.
    localPos_ = local;
    if (quiet) return;
    if (forward && local >= full) {
        // Fires onComplete once per forward pass; a non-quiet move backward arms it again.
        if (!nestedDone_) {
            nestedDone_ = true;
            Call(onComplete);
        }
    } else if (!forward) {
        nestedDone_ = false;
    }
}

// A callback that captured this tween's own handle keeps the core alive in a cycle; clearing the
// callbacks breaks it.
void TweenCore::Release() {
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
}

}  // namespace engine::detail
