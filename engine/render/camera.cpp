/*
 * Converts between world space, viewport coordinates and screen pixels for a camera, and finds
 * cameras through the current RenderService. Enabling a camera adds it to that service's list and
 * disabling removes it, so main() and allCameras() depend on those two callbacks. Both directions
 * of the projection take the view's shape from the engine's screen settings through aspect().
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/render/render_service.h"

#include <cmath>

namespace engine {

Camera* Camera::main() {
    auto* r = RenderService::Current();
    if (!r) return nullptr;
    for (Camera* c : r->cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    auto* r = RenderService::Current();
    return r ? r->cameras() : std::vector<Camera*>{};
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Staying below 180 keeps the half angle under 90 degrees, where its tangent would blow up;
    // staying above 0 keeps WorldToViewportPoint from dividing by a zero tangent.
    fieldOfView_ = math::Clamp(degrees, 1e-5f, 179.0f);
}

int Camera::pixelWidth() const {
    auto* e = Engine::currentOrNull();
    return e ? e->settings().screenWidth : 1920;
}
int Camera::pixelHeight() const {
    auto* e = Engine::currentOrNull();
    return e ? e->settings().screenHeight : 1080;
}
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform& t = transform();
    Ray ray;
    ray.origin = t.position();
    if (orthographic) {
        float halfH = orthographicSize, halfW = orthographicSize * aspect();
        // Orthographic rays run parallel and differ only in origin: with size 5 and aspect 2,
        // viewport (1, 0.5) starts at local (10, 0, 0).
        ray.origin = t.TransformPoint(Vector3((viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, 0));
        ray.direction = t.forward();
        return ray;
    }
    float tanHalf = std::tan(fieldOfView_ * 0.5f * math::Deg2Rad);
    // At depth 1 the view's half height is the tangent of half the angle: 90 degrees and aspect 2
    // turn viewport (1, 0.5) into local (2, 0, 1).
    Vector3 local((viewport.x * 2 - 1) * tanHalf * aspect(), (viewport.y * 2 - 1) * tanHalf, 1.0f);
    ray.direction = math::Normalized(t.rotation() * local);
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    // At least one pixel each way, so a zero screen size can't cause a division by zero.
    float w = static_cast<float>(std::max(pixelWidth(), 1)), h = static_cast<float>(std::max(pixelHeight(), 1));
    return ViewportPointToRay(Vector3(screen.x / w, screen.y / h, screen.z));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    Vector3 local = math::Inverse(t.rotation()) * (world - t.position());
    if (orthographic) {
        float halfH = orthographicSize, halfW = orthographicSize * aspect();
        return {local.x / (2 * halfW) + 0.5f, local.y / (2 * halfH) + 0.5f, local.z};
    }
    // A point level with the camera has no perspective projection, so it reports the view's centre
    // instead of dividing by almost zero.
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    float tanHalf = std::tan(fieldOfView_ * 0.5f * math::Deg2Rad);
    // A negative z mirrors x and y, so a point behind the camera can still land within 0..1;
    // callers must check z.
    float x = local.x / (local.z * tanHalf * aspect());
    float y = local.y / (local.z * tanHalf);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

void Camera::OnEnable() {
    if (auto* r = RenderService::Current()) r->AddCamera(*this);
}
void Camera::OnDisable() {
    if (auto* r = RenderService::Current()) r->RemoveCamera(*this);
}

}  // namespace engine
