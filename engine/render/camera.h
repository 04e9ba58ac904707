// Camera: a view's projection (field of view, clip planes, aspect from the screen size of the
// engine settings). Camera::main() is the first enabled camera on an active object tagged
// "MainCamera", in the order the cameras were enabled. ViewportPointToRay starts at the
// camera's position; viewport (0.5, 0.5) looks along the camera's forward axis, x to the right
// and y up, each 0..1 across the view.
#pragma once

#include "engine/core/object.h"
#include "engine/math/math.h"

#include <vector>

namespace engine {

class Camera : public Component {
public:
    static Camera* main();  // use now, never store
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return fieldOfView_; }
    // Vertical field of view in degrees, clamped to 1e-5..179.
    void SetFieldOfView(float degrees);
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Color backgroundColor = Color{0.19f, 0.3f, 0.47f, 1.0f};
    int cullingMask = -1;

    // Width / height of the screen (1.777... for 1920 x 1080).
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // A unit-direction ray from the camera's position through viewport point (x, y); z is unused.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    // The same for a screen point in pixels (0, 0 at the bottom left).
    Ray ScreenPointToRay(const Vector3& screen) const;
    // Viewport x, y of a world point and its depth along the forward axis (z, metres).
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
};

}  // namespace engine
