#include "vehicles/pelvark/camera_controller.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/debug_draw.h"

#include <cmath>

namespace pelvark {

namespace {
constexpr float kPitchLimit = 70.0f;        // degrees either way
constexpr float kZoomRate = 10.0f;          // offset metres per scroll unit per second of physics step
constexpr float kMissRayLength = 100.0f;    // m, the diagnostic ray drawn when nothing is behind
}  // namespace

void CameraController::Start() {
    engine::Input::SetCursorLockState(engine::CursorLockMode::Locked);
    TakeCamera();
}

// The camera starts at the scene's offset plus where it already stands under the rig.
void CameraController::TakeCamera() {
    if (cameraTaken || transform().childCount() < 1) return;
    engine::Transform* cam = transform().GetChild(0);
    if (!cam) return;
    camPos = cam;
    cameraTaken = true;
    camOffset += cam->localPosition();
    cam->SetLocalPosition(camOffset);
}

void CameraController::Update() {
    TakeCamera();
    engine::Transform* t = target.get();
    if (!t || !camPos) return;
    transform().SetPosition(t->position());
    ThirdPersonRotate();
    CheckCamCollisionOffset();
    ZoomCamera();
}

void CameraController::ThirdPersonRotate() {
    const float mx = engine::Input::GetAxis("Mouse X");
    const float my = engine::Input::GetAxis("Mouse Y");
    engine::Transform& rig = transform();
    rig.Rotate(engine::math::Up, mx * sensitivity, engine::Space::Self);
    const engine::Vector3 e = rig.eulerAngles();
    const engine::Quaternion q = rig.rotation();
    const float pitch = engine::math::Clamp((e.x > 180.0f ? e.x - 360.0f : e.x) - my * sensitivity, -kPitchLimit,
                                            kPitchLimit);
    // The roll argument is the quaternion's z taken as degrees (within -1..1): it keeps the rig
    // within about a degree of level while it turns.
    rig.SetRotation(engine::math::Euler(pitch, e.y, q.z));
}

void CameraController::CheckCamCollisionOffset() {
    engine::Transform& cam = *camPos;
    const engine::Vector3 origin = transform().position();
    const engine::Vector3 back = -cam.forward();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, back, hit, std::fabs(camOffset.z) + keepAtDist_Col, collidesWith)) {
        cam.SetPosition(hit.point - back * keepAtDist_Col);
        engine::DebugDraw::Ray(origin, back * hit.distance, engine::Color::Red());
        return;
    }
    cam.SetLocalPosition(camOffset);
    engine::DebugDraw::Ray(origin, back * kMissRayLength, engine::Color{0, 0, 1, 1});
}

void CameraController::ZoomCamera() {
    camOffset.z += engine::Time::fixedDeltaTime() * engine::Input::mouseScrollDelta().y * kZoomRate;
}

}  // namespace pelvark
