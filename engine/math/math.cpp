/*
 * Does the scalar, vector and quaternion arithmetic behind the engine's movement and rotation. The
 * angle functions reduce to one shortest signed difference, which is then added to the starting
 * angle, so their results can lie outside [0, 360). Vector and rotation functions pass directions
 * through a normalisation that turns tiny lengths into an exact zero, which callers compare
 * against to choose a fallback. No state is kept between calls: the springs store their velocity
 * in the caller's variable, which must be passed back each step.
 */
#include "engine/math/math.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

namespace engine::math {

namespace {
// Casting an out-of-range double to int is undefined, so the limits are tested first. A double
// holds both int limits exactly; a float would round the upper one up to 2147483648.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 becomes 270. A tiny negative remainder can round to
    // exactly 360 here, which the next line brings back to 0.
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Values within float noise of 360 read as 0.
    if (360.0f - r < 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

int RoundToInt(float v) { return SaturateToInt(std::nearbyint(static_cast<double>(v))); }
int CeilToInt(float v) { return SaturateToInt(std::ceil(static_cast<double>(v))); }
int FloorToInt(float v) { return SaturateToInt(std::floor(static_cast<double>(v))); }

bool Approximately(float a, float b) {
    // The tolerance is relative for large values, with a fixed floor of about 9.5e-7 so that
    // comparisons near zero can still succeed.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down for negative t too: -30 with length 360 gives 330. The clamp absorbs
    // rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half of the doubled period back: t = 7 with length 5 gives 5 - |7 - 5| = 3.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350, 340 becomes -20. An
    // exact half turn stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    float delta = DeltaAngle(a, b);
    return a + delta * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    // A negative maxDelta reaches this line and moves away from the target.
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Restates the target next to current so the step crosses the wrap: 350 towards 10 by 5 aims
    // at 370 and returns 355.
    target = current + delta;
    return MoveTowards(current, target, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // The floor keeps omega finite, and keeps an infinite maxSpeed from being multiplied by zero
    // into NaN.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without a call to exp.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    // Needs the old velocity, so it comes before the update. From 0 to 10 at rest, with smoothTime
    // 1 and deltaTime 0.1, temp is -2, velocity becomes about 3.28 and the output about 0.17.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the output has reached or passed the unlimited target, from either side; the
    // result then lands on it and velocity becomes 0.
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
        velocity = deltaTime > 0 ? (output - original) / deltaTime : 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float Magnitude(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vector3 Normalized(const Vector3& v) {
    float m = Magnitude(v);
    return m > kEpsilon ? v / m : Vector3(0.0f);
}
Vector2 Normalized(const Vector2& v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > kEpsilon ? v / m : Vector2(0.0f);
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = SqrMagnitude(d);
    // Squaring loses the sign, so a negative step is excluded here and moves away from the target
    // below. The zero test also prevents a division by zero.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDistanceDelta;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = SqrMagnitude(onNormal);
    if (sq < 1e-12f) return Vector3(0.0f);
    // Dividing by the squared length means onNormal need not be a unit vector.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    // With an infinite maxLength this test is false, so SmoothDamp's default speed limit leaves
    // the change untouched.
    if (sq > maxLength * maxLength) return Normalized(v) * maxLength;
    return v;
}

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    float dot = Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    Vector3 c = Cross(from, to);
    // Sign(0) is 1, so opposite vectors give +180. Forward to Right about Up gives +90.
    float s = Sign(Dot(axis, c));
    return unsignedAngle * s;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 goal = target;
    // The speed limit bounds the length of the remaining change, not each axis.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 limitedTarget = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vector3 output = limitedTarget + (change + temp) * e;
    // Overshoot is judged on the whole vector: past the goal when the step towards it and the
    // step beyond it point the same way.
    if (Dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        velocity = Vector3(0.0f);
    }
    return output;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

bool Approximately(const Vector3& a, const Vector3& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    if (n == Vector3(0.0f)) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(const Vector3& d) {
    Quaternion qy = glm::angleAxis(d.y * Deg2Rad, Up);
    Quaternion qx = glm::angleAxis(d.x * Deg2Rad, Right);
    Quaternion qz = glm::angleAxis(d.z * Deg2Rad, Forward);
    // The rightmost factor acts first. ToEuler's matrix terms depend on this order, so change both
    // together.
    return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& qIn) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; the rotation is Ry * Rx * Rz.
    float m12 = m[2][1];
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.74 degrees of pitch, yaw and roll turn about nearly the same axis and can't
    // be separated. Roll is then set to 0 and yaw takes the whole turn: Euler(90, 30, 10) reads
    // back as about (90, 20, 0).
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vector3(Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg));
}

Quaternion LookRotationOr(const Vector3& forward, const Quaternion& fallback, const Vector3& upwards) {
    Vector3 f = Normalized(forward);
    if (f == Vector3(0.0f)) return fallback;
    // This operand order gives +X for Up and Forward; swapping it would mirror the basis, which no
    // quaternion can represent. Parallel inputs give a zero cross product and so the fallback.
    Vector3 r = Cross(upwards, f);
    if (Magnitude(r) <= kEpsilon) return fallback;
    r = Normalized(r);
    Vector3 u = Cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& upwards) {
    return LookRotationOr(forward, Identity(), upwards);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
    return glm::rotation(a, b);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative makes the blend
    // take the short way.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal. The dot product is the cosine of half the
    // angle, hence the doubling below.
    float dot = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (dot > 0.999999f) return 0.0f;
    return std::acos(std::min(dot, 1.0f)) * 2.0f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the goal once Angle reports 0, within about
    // 0.16 degrees. Otherwise 90 degrees apart with a limit of 30 slerps by 1/3; a negative limit
    // is clamped to no turn.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }

}  // namespace engine::math
