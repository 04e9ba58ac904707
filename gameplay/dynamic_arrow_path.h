// DynamicArrowPath: a trail of arrow objects along the navigation path from the player (or the
// vehicle it drives) to `target`, re-made every frame; reached through DynamicArrowPath::Instance
// (set on creation, never cleared). Owns the arrows (children of its own object). Listens to
// PunchController::OnPlayerEnable and GameManager::OnEnterVehicleAction / OnExitVehicleAction
// (subscribed on its first frame, removed when destroyed). No routines or named calls.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

#include <vector>

class DynamicArrowPath : public engine::Behaviour {
public:
    static inline engine::Ref<DynamicArrowPath> Instance;

    engine::Ref<engine::Transform> target;
    engine::Prefab arrowPrefab;
    float spacing = 2.0f;  // m, between arrows along each leg

    // A trail is never longer than this, so a tiny spacing cannot flood the scene.
    static constexpr int kMaxArrows = 512;

    void UpdateTarget(engine::Transform* newTarget, bool autoClear);

    // The arrow places along a path: for each leg A->B, A + dir * spacing * k for k = 1..n with
    // n = floor(|AB| / spacing); none when that is not finite. At most kMaxArrows points.
    static void ArrowPoints(const std::vector<engine::Vector3>& corners, float spacing,
                            std::vector<engine::Vector3>& out);

    // Read access for tests and debug views.
    const std::vector<engine::Ref<engine::Object>>& arrowObjects() const { return arrows; }
    engine::Transform* trailStart() const { return player.get(); }
    bool autoClear() const { return autoClearOnReach; }
    float reachDistance = 2.0f;  // m, arrival distance of the auto-clear

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateArrowPath();
    void HideArrows();
    void ShowArrows();
    void FitArrowCount(size_t count);
    void PunchController_OnPlayerEnable(engine::Transform& character, int genderIndex);
    void GameManager_OnEnterVehicleAction(engine::Transform& vehicle);
    void GameManager_OnExitVehicleAction();

    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> oldPlayer;
    std::vector<engine::Ref<engine::Object>> arrows;
    bool autoClearOnReach = false;
    bool subscribed_ = false;
    bool warnedNoPrefab_ = false;
    std::vector<engine::Vector3> points_;  // reused every frame
};
