// The stage shared by the customization and emote panels: a preview model placed in front of its
// camera and facing it, and the live player model a panel hides while it is open.
#pragma once

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace preview_stage {

// Where a preview stands: the camera's position plus `offset` along the camera's own axes
// (x right, y up, z forward; metres).
engine::Vector3 PreviewPosition(const engine::Transform& camera, const engine::Vector3& offset);
// Looking along the camera's backward axis with world up, so the preview faces the camera.
engine::Quaternion FacingCamera(const engine::Transform& camera);
// A clone of `prefab` in front of `camera`, facing it.
engine::Object& SpawnPreview(const engine::Prefab& prefab, const engine::Transform& camera,
                             const engine::Vector3& offset);

// The live model a panel hid, so closing the panel shows that one model again and no other.
class HiddenPlayer {
public:
    // Deactivates the live model when it is active: GameManager's player, or `announced` without
    // a gameplay controller (the announced player is stale after a switch back). A model this
    // panel already holds hidden stays the one it shows again. A model that is already inactive
    // (seated, driving, hidden by the other panel) is left alone and not remembered.
    void Hide(const engine::Ref<engine::Transform>& announced);
    // Shows the model Hide deactivated, if any, and forgets it; a model that sat down or entered a
    // vehicle meanwhile stays hidden (the seat or the vehicle shows it when it ends).
    void Show();
    const engine::Ref<engine::Object>& model() const { return hidden_; }

private:
    engine::Ref<engine::Object> hidden_;
};

}  // namespace preview_stage
