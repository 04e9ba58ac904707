// SimpleAnimationPlayer: while enabled with a clip, plays it on its object's animator through a
// playback graph "OneClip" with the output "Anim"; owns that graph and destroys it when disabled.
#pragma once

#include "engine/anim/animation_clip.h"
#include "engine/anim/playable_graph.h"
#include "engine/core/behaviour.h"

class SimpleAnimationPlayer : public engine::Behaviour {
public:
    engine::AnimationClipPtr clip;

    bool playing() const { return graph.IsPlaying(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::PlayableGraph graph;
};
