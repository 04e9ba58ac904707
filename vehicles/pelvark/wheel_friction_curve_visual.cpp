/*
 * Copies both wheels' forward and sideways friction into the display curves, through one path
 * shared by the frame update and CreateCurves.
 */
#include "vehicles/pelvark/wheel_friction_curve_visual.h"

#include "engine/physics/wheels/wheel_collider.h"

namespace pelvark {

namespace {

void Rebuild(FrictionDisplayCurve& out, const engine::WheelFrictionCurve& c) {
    // The old keys are replaced, so repeated calls don't grow the list; nothing sorts here, so
    // slip order relies on the collider's own values.
    out.keys.assign({{0.0f, 0.0f}, {c.extremumSlip, c.extremumValue}, {c.asymptoteSlip, c.asymptoteValue}});
}

}  // namespace

void WheelFrictionCurveVisual::DisplayWheelFrictionCurve() {
    if (const engine::WheelCollider* f = front.get()) {
        Rebuild(front_Forward_FrictionCurve, f->forwardFriction());
        Rebuild(front_Side_FrictionCurve, f->sidewaysFriction());
    }
    if (const engine::WheelCollider* r = rear.get()) {
        Rebuild(rear_Forward_FrictionCurve, r->forwardFriction());
        Rebuild(rear_Side_FrictionCurve, r->sidewaysFriction());
    }
}

void WheelFrictionCurveVisual::CreateCurves() { DisplayWheelFrictionCurve(); }

void WheelFrictionCurveVisual::Update() { DisplayWheelFrictionCurve(); }

}  // namespace pelvark
