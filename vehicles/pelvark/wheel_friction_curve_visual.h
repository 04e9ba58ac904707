// WheelFrictionCurveVisual: display copies of the friction curves of a two-wheeler's front and
// rear wheel colliders, rebuilt every frame (and by CreateCurves) as three-key curves
// (0, 0), (extremum slip, extremum value), (asymptote slip, asymptote value). Unset wheels are
// skipped. No events, no routines.
#pragma once

#include "engine/core/behaviour.h"
#include "vehicles/pelvark/curve_size_attribute.h"

#include <vector>

namespace engine {
class WheelCollider;
}

namespace pelvark {

// A display curve: keys (slip, value) in slip order.
struct FrictionDisplayCurve {
    struct Key {
        float time = 0.0f;   // slip
        float value = 0.0f;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
};

class WheelFrictionCurveVisual : public engine::Behaviour {
public:
    // Drawing height of the curve fields.
    static constexpr CurveSizeAttribute kCurveSize{150.0f};

    engine::Ref<engine::WheelCollider> front;
    FrictionDisplayCurve front_Forward_FrictionCurve, front_Side_FrictionCurve;
    engine::Ref<engine::WheelCollider> rear;
    FrictionDisplayCurve rear_Forward_FrictionCurve, rear_Side_FrictionCurve;

    void DisplayWheelFrictionCurve();
    void CreateCurves();

protected:
    void Update() override;
};

}  // namespace pelvark
