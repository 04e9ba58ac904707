// pelvark::CameraController: the two-wheeler family's mouse orbit rig. The rig sits on `target`,
// turns with the mouse axes "Mouse X"/"Mouse Y" (pitch held within -70..70 degrees), pulls its
// camera (child 0) in front of an obstacle behind it and zooms with the scroll wheel. It locks the
// cursor on its first frame and never releases it. No events, routines or named calls.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/physics/layer_mask.h"

namespace pelvark {

class CameraController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;  // scene-set: what the rig sits on
    float sensitivity = 0.0f;               // scene-set: degrees per unit of mouse axis
    engine::Vector3 camOffset{0.0f};        // scene-set: the camera's offset, z negative behind the rig
    float keepAtDist_Col = 0.75f;           // m kept in front of an obstacle
    engine::LayerMask collidesWith;         // scene-set: what the camera is kept out of

    engine::Transform* camera() const { return camPos.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void TakeCamera();
    void ThirdPersonRotate();
    void CheckCamCollisionOffset();
    void ZoomCamera();

    engine::Ref<engine::Transform> camPos;  // child 0 of the rig, the actual camera
    bool cameraTaken = false;
};

}  // namespace pelvark
