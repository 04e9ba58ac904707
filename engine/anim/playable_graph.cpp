/*
 * Keeps a graph's name, output, animator and clip in one shared State, so copies of a handle act
 * on the same graph. Play and SetAnimationOutput hand the clip to the animator, in either order;
 * Stop and Destroy take it back by name.
 */
#include "engine/anim/playable_graph.h"

namespace engine {

namespace {
const std::string kEmpty;
}

PlayableGraph PlayableGraph::Create(std::string name) {
    PlayableGraph g;
    g.state_ = std::make_shared<State>();
    g.state_->name = std::move(name);
    return g;
}

const std::string& PlayableGraph::name() const { return state_ ? state_->name : kEmpty; }
const std::string& PlayableGraph::outputName() const { return state_ ? state_->output : kEmpty; }

void PlayableGraph::SetAnimationOutput(std::string outputName, Animator& animator, AnimationClipPtr clip) {
    if (!IsValid()) return;
    state_->output = std::move(outputName);
    state_->animator = animator;
    state_->clip = std::move(clip);
    // A graph bound while playing reaches the animator at once; otherwise Play hands it over.
    if (state_->playing) animator.SetGraph(state_->name, state_->clip);
}

void PlayableGraph::Play() {
    if (!IsValid()) return;
    state_->playing = true;
    if (Animator* a = state_->animator.get()) a->SetGraph(state_->name, state_->clip);
}

void PlayableGraph::Stop() {
    if (!IsValid()) return;
    state_->playing = false;
    if (Animator* a = state_->animator.get()) a->ClearGraph(state_->name);
}

void PlayableGraph::Destroy() {
    if (!IsValid()) return;
    // Must come before valid is cleared: Stop returns early on an invalid graph, and the animator
    // would keep it.
    Stop();
    state_->valid = false;
}

}  // namespace engine
