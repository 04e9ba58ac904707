// Small helpers shared by the NPC components: the valid-agent test (exists, enabled, on the mesh),
// animator writes that go only to parameters the animator has (an empty name never matches), and
// the patrol step of the route walkers.
#pragma once

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"

#include "engine/math/math.h"

#include <algorithm>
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

enum class PatrolStep { Reached, Walking, NeedsMove };

// One patrol tick toward waypoint `wp`. With a valid agent: reached once its path is known and
// within max(stoppingDistance, tolerance), else the destination is renewed (Walking). Without
// one: reached within `tolerance` metres in a straight line, else the caller moves (NeedsMove).
inline PatrolStep StepTowardWaypoint(engine::NavMeshAgent* agent, const engine::Vector3& position,
                                     const engine::Vector3& wp, float tolerance) {
    if (AgentValid(agent)) {
        if (!agent->pathPending() && agent->remainingDistance() <= std::max(agent->stoppingDistance, tolerance))
            return PatrolStep::Reached;
        agent->SetDestination(wp);
        return PatrolStep::Walking;
    }
    return engine::math::Distance(position, wp) <= tolerance ? PatrolStep::Reached : PatrolStep::NeedsMove;
}

}  // namespace npc
