/*
 * Reduces pairs of held buttons to signed axes by subtraction, so throttle with brake gives 1 - 1
 * = 0; nothing is stored, and each call polls the buttons afresh.
 */
#include "packages/car_physics/car_ui_controller.h"

namespace carphysics {

namespace {
bool Held(const engine::Ref<touchcontrols::TouchButton>& b) { return b && b->buttonPressed; }
float Pair(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }
}  // namespace

float CarUIController::throttle() const { return Pair(Held(throttleButton), Held(brakeButton)); }

float CarUIController::steering() const { return Pair(Held(rightButton), Held(leftButton)); }

bool CarUIController::handbrakeHeld() const { return Held(handbrakeButton); }

}  // namespace carphysics
