// Small helpers shared by the NPC components: the valid-agent test (exists, enabled, on the mesh)
// and animator writes that go only to parameters the animator has (an empty name never matches).
#pragma once

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"

#include <string_view>

namespace npc {

inline bool AgentValid(const engine::NavMeshAgent* agent) {
    return agent && agent->enabled() && agent->isOnNavMesh();
}

inline bool HasParam(const engine::Animator* animator, std::string_view name) {
    return animator && !name.empty() && animator->HasParameter(name);
}

inline void SetFloatParam(engine::Animator* animator, std::string_view name, float value) {
    if (HasParam(animator, name)) animator->SetFloat(name, value);
}

inline void SetBoolParam(engine::Animator* animator, std::string_view name, bool value) {
    if (HasParam(animator, name)) animator->SetBool(name, value);
}

inline void SetTriggerParam(engine::Animator* animator, std::string_view name) {
    if (HasParam(animator, name)) animator->SetTrigger(name);
}

}  // namespace npc
