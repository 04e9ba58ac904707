// AnimationManager: the emote panel. Owns the preview model in front of its camera while the panel
// is open (the live model is hidden then) and the scene's emote unlock flags: emotes 0 to 3 are
// free, the others unlock through a reward-carrying interstitial until the scene is reloaded.
// Emotes fire animator triggers "0", "1", ... on the preview only. Listens to
// PunchController::OnPlayerEnable from its first frame until it is destroyed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "player/preview_stage.h"

#include <vector>

namespace engine {
class Animator;
}

class AnimationManager : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::Object>;
    static constexpr int kFreeEmotes = 4;

    // ---- fields, in declaration order ----
    ObjectRef animationPanel;                                          // scene
    engine::Prefab boyPrefab, girlPrefab;                              // scene: the preview models
    engine::Ref<engine::Transform> girlCamTransform, boyCamTransform;  // scene: the preview cameras
    engine::Vector3 spawnOffset{0.0f, 0.0f, 2.0f};                     // m, in the camera's frame
    ObjectRef currentInstance;                                         // the preview, while one exists
    engine::Ref<engine::Animator> currentAnimator;                     // the preview's animator
    engine::Ref<engine::Transform> player;                             // from the announcement
    int currentPlayer = 0;                                             // from the announcement: 1 male, 0 female
    std::vector<bool> animUnlocked;                                    // built on the first frame
    std::vector<ObjectRef> btnLockVisuals;  // scene: one lock icon per emote button

    // ---- bound to the panel's buttons ----
    void OpenPanel();
    void ClosePanel();
    void PlayAnim(int index);

    // The live model the open panel hid (absent when closed or when it hid none).
    const ObjectRef& hiddenPlayer() const { return hidden_.model(); }

    static void Methods(engine::MethodTable& m);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void PunchController_OnPlayerEnable(engine::Transform& character, int genderIndex);
    void PlayClick();
    void CreatePreview();
    void DestroyPreview();
    void FireTrigger(int index);

    preview_stage::HiddenPlayer hidden_;
};
