/*
 * Puts one texture from a list onto two body renderers of the current scooter. ApplySkin first
 * asks ScooterBody for a body with the expected layout, then runs SkinOne on child 8 and child 7
 * in turn, and logs once both have gone through. SkinOne looks the renderer up afresh at each
 * call, so the stored references follow a change of scooter.
 */
#include "vehicles/scooty_skin_controller.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "gameplay/game_manager.h"

void ScootySkinController::Methods(engine::MethodTable& m) {
    m.add("ApplySkin", &ScootySkinController::ApplySkin);
}

namespace {

constexpr int kFirstBodyChild = 8;
constexpr int kSecondBodyChild = 7;

// Child 0 of the current scooter when it holds both body parts, else nullptr. Checked before any
// GetChild call, so a scooter of another layout neither warns nor gets half a skin.
engine::Transform* ScooterBody() {
    if (!GameManager::instance || !GameManager::instance->currentScooty) return nullptr;
    engine::Transform& scooter = GameManager::instance->currentScooty->transform();
    if (scooter.childCount() < 1) return nullptr;
    engine::Transform* body = scooter.GetChild(0);
    // Index 8 needs nine children: with eight, the count is not above 8 and the body is refused.
    if (!body || body->childCount() <= kFirstBodyChild) return nullptr;
    return body;
}

}  // namespace

bool ScootySkinController::SkinOne(engine::Ref<engine::Renderer>& slot, engine::Transform* bodyPart, int index) {
    slot = bodyPart ? bodyPart->GetComponent<engine::MeshRenderer>() : nullptr;
    if (scootyTextures.empty() || index < 0 || index >= static_cast<int>(scootyTextures.size())) return false;
    if (!slot) slot = GetComponentInChildren<engine::Renderer>();
    // Having no renderer does not count as a failure, so the other body part still gets its turn.
    if (!slot) return true;
    if (auto material = slot->material()) material->SetTexture(textureProperty, scootyTextures[static_cast<size_t>(index)]);
    return true;
}

void ScootySkinController::ApplySkin(int index) {
    engine::Transform* body = ScooterBody();
    if (!body) return;
    if (!SkinOne(scootyRenderer, body->GetChild(kFirstBodyChild), index)) return;
    if (!SkinOne(scootyRenderer1, body->GetChild(kSecondBodyChild), index)) return;
    engine::LogInfo("Scooty Skin Applied → Index: {}", index);
}
