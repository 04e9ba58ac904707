// PlayableGraph: a named playback graph that drives an animator with one clip through a named
// animation output, as one-clip players build it. A graph is valid from Create until Destroy;
// while it plays, the animator reports it (Animator::graphName, graphClip).
#pragma once

#include "engine/anim/animator.h"

#include <memory>
#include <string>

namespace engine {

class PlayableGraph {
public:
    PlayableGraph() = default;  // invalid
    static PlayableGraph Create(std::string name);

    bool IsValid() const { return state_ && state_->valid; }
    const std::string& name() const;
    // Binds the output named outputName to the animator, fed by the clip.
    void SetAnimationOutput(std::string outputName, Animator& animator, AnimationClipPtr clip);
    const std::string& outputName() const;
    AnimationClipPtr clip() const { return state_ ? state_->clip : nullptr; }

    void Play();
    void Stop();
    bool IsPlaying() const { return state_ && state_->valid && state_->playing; }
    // Ends the graph; safe on an invalid one.
    void Destroy();

private:
    struct State {
        std::string name, output;
        Ref<Animator> animator;
        AnimationClipPtr clip;
        bool valid = true, playing = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
