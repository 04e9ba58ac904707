/*
 * Builds a new graph on each enabling and releases it on disabling.
 */
#include "frontend/simple_animation_player.h"

#include "engine/core/log.h"

void SimpleAnimationPlayer::OnEnable() {
    if (!clip) return;
    auto* animator = GetComponent<engine::Animator>();
    if (!animator) {
        engine::LogWarning("SimpleAnimationPlayer: no animator on {}", object().name);
        return;
    }
    graph = engine::PlayableGraph::Create("OneClip");
    graph.SetAnimationOutput("Anim", *animator, clip);
    graph.Play();
}

void SimpleAnimationPlayer::OnDisable() {
    // An enabling without a clip or an animator creates no graph, hence the check.
    if (graph.IsValid()) graph.Destroy();
}
