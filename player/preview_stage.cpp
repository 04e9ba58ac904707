/*
 * Places a preview model by its camera and remembers the live model hidden meanwhile. Hide and
 * Show work as a pair around hidden_, which is set only when Hide itself switched a model off.
 */
#include "player/preview_stage.h"

#include "gameplay/game_manager.h"

namespace preview_stage {

// An offset of (0, 0, 2) stands the model 2 m ahead along the view, however the camera is turned.
engine::Vector3 PreviewPosition(const engine::Transform& camera, const engine::Vector3& offset) {
    return camera.position() + camera.forward() * offset.z + camera.right() * offset.x + camera.up() * offset.y;
}

engine::Quaternion FacingCamera(const engine::Transform& camera) {
    return engine::math::LookRotation(-camera.forward(), engine::math::Up);
}

engine::Object& SpawnPreview(const engine::Prefab& prefab, const engine::Transform& camera,
                             const engine::Vector3& offset) {
    return engine::Instantiate(prefab, PreviewPosition(camera, offset), FacingCamera(camera));
}

void HiddenPlayer::Hide(const engine::Ref<engine::Transform>& announced) {
    if (hidden_ && !hidden_->activeSelf()) return;
    // A remembered model that is active again was shown by other code, so the search starts
    // afresh.
    hidden_.reset();
    engine::Ref<engine::Transform> live = announced;
    if (GameManager::instance && GameManager::instance->player) live = GameManager::instance->player;
    if (!live || !live->object().activeSelf()) return;
    live->object().SetActive(false);
    hidden_ = live->object();
}

void HiddenPlayer::Show() {
    engine::Ref<engine::Object> model = hidden_;
    // Cleared before the checks below, so a model left hidden is forgotten too and a later Show
    // does not bring it up.
    hidden_.reset();
    if (!model) return;
    // Seated or riding since the panel opened: standing up or leaving the vehicle shows the model.
    const GameManager* gm = GameManager::instance.get();
    if (gm && (gm->IsSeated() || gm->currentCarr || gm->currentScooty)) return;
    model->SetActive(true);
}

}  // namespace preview_stage
