/*
 * Shows a route by laying reused arrow objects along a navigation path that is recalculated every
 * frame while there is a target and a start point. Update first settles the cases without a trail
 * and otherwise calls CreateArrowPath, which turns the path corners into points, matches the
 * number of arrows to them, then places and aims the arrows. Events swap the start point between
 * the walking character and a vehicle, while UpdateTarget sets the destination.
 */
#include "gameplay/dynamic_arrow_path.h"

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "gameplay/game_manager.h"
#include "player/player_detector_.h"
#include "player/punch_controller.h"

#include <algorithm>
#include <cmath>

void DynamicArrowPath::Awake() { Instance = this; }

void DynamicArrowPath::Start() {
    PunchController::OnPlayerEnable.add(this, &DynamicArrowPath::PunchController_OnPlayerEnable);
    GameManager::OnEnterVehicleAction.add(this, &DynamicArrowPath::GameManager_OnEnterVehicleAction);
    GameManager::OnExitVehicleAction.add(this, &DynamicArrowPath::GameManager_OnExitVehicleAction);
    subscribed_ = true;
    // An enable raised before the subscription above was missed, so the detector's target supplies
    // the start point.
    if (!player && PlayerDetector_::instance) player = PlayerDetector_::instance->target;
}

void DynamicArrowPath::OnDestroy() {
    // An object destroyed before its first frame never ran Start and has nothing to remove.
    if (!subscribed_) return;
    PunchController::OnPlayerEnable.remove(this, &DynamicArrowPath::PunchController_OnPlayerEnable);
    GameManager::OnEnterVehicleAction.remove(this, &DynamicArrowPath::GameManager_OnEnterVehicleAction);
    GameManager::OnExitVehicleAction.remove(this, &DynamicArrowPath::GameManager_OnExitVehicleAction);
    subscribed_ = false;
}

void DynamicArrowPath::PunchController_OnPlayerEnable(engine::Transform& character, int) { player = &character; }

void DynamicArrowPath::GameManager_OnEnterVehicleAction(engine::Transform& vehicle) {
    // Keeps the character so that leaving the vehicle can put the trail's start back on it.
    oldPlayer = player;
    player = &vehicle;
}

void DynamicArrowPath::GameManager_OnExitVehicleAction() { player = oldPlayer; }

void DynamicArrowPath::UpdateTarget(engine::Transform* newTarget, bool autoClear) {
    target = newTarget;
    autoClearOnReach = autoClear;
    if (newTarget) ShowArrows();
}

void DynamicArrowPath::Update() {
    if (!target) {
        HideArrows();
        return;
    }
    // Tested before the path is built, so arrival ends the trail in this same frame. Without a
    // player no distance can be measured and the target stays.
    if (autoClearOnReach && player &&
        engine::math::Distance(player->position(), target->position()) <= reachDistance) {
        target = nullptr;
        autoClearOnReach = false;
        HideArrows();
        return;
    }
    if (!player) {
        HideArrows();
        return;
    }
    CreateArrowPath();
}

void DynamicArrowPath::ArrowPoints(const std::vector<engine::Vector3>& corners, float spacing,
                                   std::vector<engine::Vector3>& out) {
    out.clear();
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const engine::Vector3 a = corners[i];
        const engine::Vector3 ab = corners[i + 1] - a;
        const float length = glm::length(ab);
        const engine::Vector3 dir = length > 1e-5f ? ab / length : engine::Vector3{0.0f};
        // A 5 m leg with 2 m spacing gives floor(2.5) = 2 points, at 2 m and 4 m; the last metre
        // is not carried into the next leg. Zero spacing gives infinity or NaN, which the next
        // test skips.
        const float quotient = std::floor(length / spacing);
        if (!std::isfinite(quotient) || quotient < 1.0f) continue;
        // Bounded before the conversion: an int cast of a huge quotient would overflow.
        const float room = static_cast<float>(kMaxArrows - static_cast<int>(out.size()));
        const int n = static_cast<int>(std::fmin(quotient, room));
        for (int k = 1; k <= n; ++k) out.push_back(a + dir * (spacing * static_cast<float>(k)));
        if (static_cast<int>(out.size()) >= kMaxArrows) return;
    }
}

void DynamicArrowPath::CreateArrowPath() {
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(player->position(), target->position(), engine::NavMesh::AllAreas, path) ||
        path.corners.size() < 2) {
        HideArrows();
        return;
    }
    ArrowPoints(path.corners, spacing, points_);
    FitArrowCount(points_.size());
    // Without a template there may be fewer arrows than points, so both lists bound the loops.
    const size_t count = std::min(arrows.size(), points_.size());
    for (size_t i = 0; i < count; ++i) {
        arrows[i]->transform().SetPosition(points_[i]);
        arrows[i]->SetActive(true);
    }
    for (size_t i = 0; i < count; ++i) {
        // The last arrow placed has no next point and aims at the target itself.
        const engine::Vector3 aim = i + 1 < count ? points_[i + 1] : target->position();
        arrows[i]->transform().LookAt(aim, engine::math::Up);
    }
}

void DynamicArrowPath::FitArrowCount(size_t count) {
    // Arrows destroyed by someone else drop out of the list instead of leaving holes.
    std::erase_if(arrows, [](const engine::Ref<engine::Object>& a) { return !a || a->pendingDestroy(); });
    if (arrows.size() < count && !arrowPrefab) {
        if (!warnedNoPrefab_) engine::LogWarning("DynamicArrowPath: no arrow template, no arrows made");
        warnedNoPrefab_ = true;
        HideArrows();
        return;
    }
    while (arrows.size() < count) arrows.push_back(&engine::Instantiate(arrowPrefab, &transform()));
    // A path whose legs are all shorter than the spacing yields no points, so every arrow is
    // destroyed here, not just hidden.
    while (arrows.size() > count) {
        engine::Destroy(arrows.back());
        arrows.pop_back();
    }
}

void DynamicArrowPath::HideArrows() {
    for (auto& arrow : arrows)
        if (arrow) arrow->SetActive(false);
}

void DynamicArrowPath::ShowArrows() {
    for (auto& arrow : arrows)
        if (arrow) arrow->SetActive(true);
}
