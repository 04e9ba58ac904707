// The state machine shared by every tween: delay, loops (restart, yoyo, incremental; -1 infinite),
// direction, pause, completion and kill. Subclasses capture their start values in Startup() and
// write their target in Render(). Engine-internal: game code holds engine::Tween handles.
//
// Time model: a loop of `duration` seconds is played `loops` times; the position is (loop, tau)
// with tau in [0, duration]. A zero or non-finite duration advances at most one loop per update.
#pragma once

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

enum class LoopType : uint8_t {
    Restart,      // each loop runs start to end again
    Yoyo,         // odd loops run end to start
    Incremental,  // each loop continues from where the last ended (sequences: as Restart)
};

namespace detail {

enum class TweenState : uint8_t { Playing, Paused, Complete, Killed };

class TweenCore {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // ---- settings (sanitised by the setters below) ----
    double duration = 0;    // one loop, seconds, >= 0
    double delay = 0;       // seconds before the first start, >= 0
    int loops = 1;          // >= 1, or -1 for infinite
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    bool relative = false;
    bool unscaled = false;  // unscaled frame time instead of scaled
    bool autoKill = true;   // false: stays at its end (IsComplete) until killed
    float timeScale = 1.0f;
    std::shared_ptr<LifeToken> target;  // the tween dies silently with it
    std::shared_ptr<LifeToken> link;    // a second life the tween depends on
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    void SetDuration(double d);
    void SetDelay(double d);
    void SetLoops(int n, LoopType type);
    void SetTimeScale(float s);

    // ---- state ----
    TweenState state = TweenState::Playing;
    bool backwards = false;
    bool started = false;  // Startup done
    bool nested = false;   // owned by a sequence, driven by it

    bool TargetAlive() const { return (!target || target->alive) && (!link || link->alive); }
    bool Active() const { return state != TweenState::Killed && TargetAlive(); }
    bool Infinite() const { return loops < 0; }
    // Seconds of all loops (infinity for infinite loops), without the delay.
    double FullDuration() const;
    // Seconds played of all loops.
    double Elapsed() const;
    int64_t CompletedLoops() const;
    // Seconds played of the current loop.
    double LoopElapsed() const { return tau_; }

    // One update of a top-level tween by `dt` seconds of its clock (before its own time scale).
    void Advance(double dt);
    // Moves a nested tween to `local` seconds from its own start (delay excluded), clamped to
    // [0, FullDuration()]; `forward` tells the direction the parent moves in. Quiet moves fire
    // no callbacks.
    void GotoLocal(double local, bool forward, bool quiet);
    double localPosition() const { return localPos_; }

    void Kill(bool complete);
    void KillSilently() { state = TweenState::Killed; }
    // Jumps to the destination in the playing direction and finishes (OnComplete).
    void Complete();
    void Pause();
    void Play();
    void PlayForward();
    void PlayBackwards();
    void Restart();
    void Rewind();

    // From() without a value: starts at the end value and runs to the current one. False when this
    // kind of tween has no such start.
    virtual bool SetFrom() { return false; }

    // Drops every stored callable (captured handles and lambdas). Called once a killed tween has
    // left the manager's list, never while one of its callables may be running.
    virtual void Release();

protected:
    // Captures start values; false when the target cannot be read (the tween is then killed).
    virtual bool Startup() { return true; }
    // Writes the state at loop `loop`, normalised in-loop time t in [0, 1].
    virtual void Render(int64_t loop, double t, bool quiet) = 0;
    // Sequences need a quiet jump at restart-loop boundaries so their children rewind.
    virtual bool JumpsAtRestart() const { return false; }
    // The eased value for (loop, t) with yoyo mirroring applied.
    float EasedT(int64_t loop, double t) const;
    bool YoyoMirrored(int64_t loop) const { return loopType == LoopType::Yoyo && (loop & 1) != 0; }
    bool IsIncremental() const { return loopType == LoopType::Incremental; }

    static void Call(const std::function<void()>& fn);

private:
    bool DoStartup();
    void JumpToDestination();
    int64_t LastLoop() const { return Infinite() ? loop_ : loops - 1; }
    // One step in the playing direction; true when the destination was reached.
    bool MoveForwardStep(double step);
    bool MoveBackwardStep(double step);
    void RestartJump(bool forwardDirection);
    void Finish();
    void StepComplete();
    void RenderAt(int64_t loop, double t, bool quiet);

    double delayElapsed_ = 0;
    int64_t loop_ = 0;
    double tau_ = 0;
    double localPos_ = 0;  // position within all loops, for sequences
    bool nestedDone_ = false;
    bool finished_ = false;         // reached its destination (Complete state or killed by it)
    bool finishedAtStart_ = false;  // that destination was the start (played backwards)
};

}  // namespace detail
}  // namespace engine
