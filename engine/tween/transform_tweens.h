// Tween shortcuts for transforms: move, rotate, scale, punch and shake. Each tween is keyed by the
// transform (engine::tween::Kill(transform) stops them) and dies silently with it. Durations are
// seconds; angles degrees. Punch and shake start and end at the value the target had when the
// tween started; shakes draw from the engine's seeded random source (engine::Random::source()).
#pragma once

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {

enum class RotateMode : uint8_t {
    Fast,           // shortest way to the end rotation: a quaternion slerp
    FastBeyond360,  // Euler angles interpolated as given (more than a full turn is possible)
    WorldAxisAdd,   // the Euler angles are added about the parent's (or world) axes, accumulating
    LocalAxisAdd,   // the Euler angles are added about the transform's own axes, accumulating
};

namespace tween {

Tween DOMove(Transform& t, const Vector3& to, float duration, bool snapping = false);
Tween DOMoveX(Transform& t, float to, float duration, bool snapping = false);
Tween DOMoveY(Transform& t, float to, float duration, bool snapping = false);
Tween DOMoveZ(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMove(Transform& t, const Vector3& to, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform& t, float to, float duration, bool snapping = false);

// World rotation to (or, in the add modes, by) Euler degrees.
Tween DORotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
// Local rotation to (or by) Euler degrees. Fast: a slerp from the current local rotation to
// Euler(euler), so a rotation about one local axis stays about that axis.
Tween DOLocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& t, const Quaternion& to, float duration);
Tween DOLocalRotateQuaternion(Transform& t, const Quaternion& to, float duration);

Tween DOScale(Transform& t, const Vector3& to, float duration);
Tween DOScale(Transform& t, float uniform, float duration);
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);

// Punches swing toward start + punch and back, `vibrato` swings per second (at least two),
// overshooting the start by `elasticity` (0..1) of each swing; they end on the start value.
Tween DOPunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1,
                      bool snapping = false);
Tween DOPunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
// `punch` in Euler degrees, added to the local Euler angles.
Tween DOPunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);

// Shakes jump `vibrato` times per second in random directions scaled by `strength`, each direction
// within `randomness` degrees (0..180) of the opposite of the last; with `fadeOut` they shrink to
// zero. The local position (or scale, or local Euler angles) returns to its start.
Tween DOShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

}  // namespace tween
}  // namespace engine
