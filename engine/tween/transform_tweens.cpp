/*
 * Turns requests to move, turn, scale, punch or shake a Transform into tween cores and hands them
 * to the running engine. The public functions at the end pick a property or rotation mode and go
 * through a few private builders. Vector and single-axis tweens use generic cores that see the
 * transform through getter and setter closures, while rotations have a core of their own that
 * captures its start at startup and renders from it. Both reach the transform through a Ref that
 * is tested at each access, so a destroyed transform is skipped and not dereferenced. Each builder
 * registers its core before returning the handle, so settings chained by the caller replace the
 * defaults that registration writes.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/random.h"
#include "engine/tween/punch_shake.h"

#include <cmath>

namespace engine::tween {

namespace {

using detail::OffsetTween;
using detail::ValueTween;

// The result of RegisterTween is dropped on purpose: when registration fails the core is already
// killed, and the caller gets an inactive handle instead of an error.
template <class Core>
Tween Register(const std::shared_ptr<Core>& core, Transform& t) {
    detail::RegisterTween(core, TweenTarget(t), true);
    return Tween(std::shared_ptr<detail::TweenCore>(core));
}

// The duration passes through SetDuration, which turns a negative or non-finite value into 0, so
// such a tween lands on its end at its first update after any delay.
template <class T>
Tween MakeValue(Transform& t, std::function<T()> get, std::function<void(T)> set, const T& to, float duration,
                bool snapping) {
    auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to);
    core->SetDuration(duration);
    core->SetSnapping(snapping);
    return Register(core, t);
}

// The keys come in as a function, not a finished list, so the core decides when they are built.
template <class T>
Tween MakeOffset(Transform& t, std::function<T()> get, std::function<void(T)> set,
                 std::function<std::vector<T>()> keys, float duration, bool snapping) {
    auto core = std::make_shared<OffsetTween<T>>(std::move(get), std::move(set), std::move(keys));
    core->SetDuration(duration);
    core->SetSnapping(snapping);
    return Register(core, t);
}

// Getter and setter of one Vector3 property of a transform, through a handle.
struct Vec3Prop {
    // Both pointers must name the same property in the same space, because MoveAxis reads through
    // one and writes the result back through the other.
    Vector3 (Transform::*get)() const;
    void (Transform::*set)(const Vector3&);
};
constexpr Vec3Prop kPosition{&Transform::position, &Transform::SetPosition};
constexpr Vec3Prop kLocalPosition{&Transform::localPosition, &Transform::SetLocalPosition};
constexpr Vec3Prop kLocalScale{&Transform::localScale, &Transform::SetLocalScale};
constexpr Vec3Prop kLocalEuler{&Transform::localEulerAngles, &Transform::SetLocalEulerAngles};

// The closure holds copies of the handle and the pointer pair, so it does not depend on the
// caller's variables. Once the transform is gone it yields zero, a placeholder that the matching
// setter never writes anywhere.
std::function<Vector3()> Getter(const Ref<Transform>& r, Vec3Prop p) {
    return [r, p] {
        Transform* t = r.get();
        return t ? (t->*p.get)() : Vector3(0.0f);
    };
}
std::function<void(Vector3)> Setter(const Ref<Transform>& r, Vec3Prop p) {
    return [r, p](Vector3 v) {
        if (Transform* t = r.get()) (t->*p.set)(v);
    };
}

Tween MoveVec(Transform& t, Vec3Prop p, const Vector3& to, float duration, bool snapping) {
    Ref<Transform> r(t);
    return MakeValue<Vector3>(t, Getter(r, p), Setter(r, p), to, duration, snapping);
}

// One axis (0 x, 1 y, 2 z) of a Vector3 property as a float tween.
Tween MoveAxis(Transform& t, Vec3Prop p, int axis, float to, float duration, bool snapping) {
    Ref<Transform> r(t);
    auto get = [r, p, axis] {
        Transform* tr = r.get();
        return tr ? (tr->*p.get)()[axis] : 0.0f;
    };
    // The whole vector is read again on each write and just one component replaced, so tweens on
    // different axes can run together. With x and y tweens on one position, the x write keeps the
    // y that the other tween has just set.
    auto set = [r, p, axis](float v) {
        Transform* tr = r.get();
        if (!tr) return;
        Vector3 cur = (tr->*p.get)();
        cur[axis] = v;
        (tr->*p.set)(cur);
    };
    return MakeValue<float>(t, get, set, to, duration, snapping);
}

// Rotations of a transform: the four modes, and a quaternion end.
class RotationTween final : public detail::TweenCore, public detail::FromSettable<Vector3> {
public:
    // With an Euler end quaternionEnd_ stays false, so Startup converts the angles according to
    // the mode and honours `relative`.
    RotationTween(Transform& t, bool local, RotateMode mode, const Vector3& euler)
        : transform_(t), local_(local), mode_(mode), endEuler_(euler) {}
    // A quaternion end runs in Fast mode, and Startup then ignores `relative`, treating the end as
    // absolute.
    RotationTween(Transform& t, bool local, const Quaternion& end)
        : transform_(t), local_(local), mode_(RotateMode::Fast), endQ_(end), quaternionEnd_(true) {}

    // The value is written right away, even if a delay is still to run, and fromSet_ makes Startup
    // begin from it instead of reading the transform.
    void FromValue(const Vector3& euler) override {
        from_ = math::Euler(euler);
        fromSet_ = true;
        Write(from_);
    }

    // Swaps the two ends: the configured end becomes the start and the current rotation becomes
    // the end. The add modes refuse because they have no absolute end to start from, and the false
    // result makes the caller log a warning.
    bool SetFrom() override {
        if (mode_ == RotateMode::WorldAxisAdd || mode_ == RotateMode::LocalAxisAdd) return false;
        if (!transform_) return false;
        // Must be read before the Write below replaces it, since it becomes the new end.
        const Quaternion current = Read();
        // Resolves the end just as Startup would. In Fast mode, at 30 degrees about Y with a
        // relative end of 90 about Y, from_ is 120 and the tween runs from 120 back to 30.
        if (quaternionEnd_) from_ = endQ_;
        else if (mode_ == RotateMode::Fast) from_ = relative ? current * math::Euler(endEuler_) : math::Euler(endEuler_);
        else from_ = math::Euler(relative ? math::ToEuler(current) + endEuler_ : endEuler_);
        endQ_ = current;
        // Both forms of the end are stored because Fast reads endQ_ while FastBeyond360 reads
        // endEuler_.
        endEuler_ = math::ToEuler(current);
        quaternionEnd_ = true;
        // The offset is already contained in from_. Left on, FastBeyond360 would take the current
        // angles as a further offset.
        relative = false;
        fromSet_ = true;
        Write(from_);
        return true;
    }

protected:
    // Captures the start and precomputes what Render needs for the mode. Returning false makes the
    // core kill the tween without callbacks.
    bool Startup() override {
        if (!transform_) return false;
        start_ = fromSet_ ? from_ : Read();
        switch (mode_) {
            case RotateMode::Fast: {
                Quaternion end = quaternionEnd_ ? endQ_ : math::Euler(endEuler_);
                // Multiplying on the right applies the offset about the axes of the start
                // rotation.
                if (relative && !quaternionEnd_) end = start_ * end;
                // The delta is chosen so that start_ * delta equals the end: from 30 to 90 degrees
                // about one axis it is a turn of 60.
                SetDelta(math::Inverse(start_) * end);
                break;
            }
            case RotateMode::FastBeyond360:
                startEuler_ = math::ToEuler(start_);
                // Angles are subtracted as plain numbers, which preserves full turns: from 0 to
                // 720 about Y the delta is 720, two turns, whereas Fast would see an end equal to
                // the start and not move.
                deltaEuler_ = relative ? endEuler_ : endEuler_ - startEuler_;
                break;
            case RotateMode::WorldAxisAdd:
            case RotateMode::LocalAxisAdd: added_ = Vector3(0.0f); break;
        }
        return true;
    }

    void Render(int64_t loop, double t, bool) override {
        // For incremental loops the loop number is added to the eased value, so half way through
        // the ease of loop 2 the factor is 2.5 and the turn continues from two whole deltas.
        const float e = EasedT(loop, t) + (IsIncremental() ? static_cast<float>(loop) : 0.0f);
        switch (mode_) {
            case RotateMode::Fast:
                // start * delta^e: the slerp from start to end, extended for overshooting eases.
                Write(math::Normalize(start_ * glm::angleAxis(angle_ * e, axis_)));
                return;
            case RotateMode::FastBeyond360: Write(math::Euler(startEuler_ + deltaEuler_ * e)); return;
            case RotateMode::WorldAxisAdd:
            case RotateMode::LocalAxisAdd: {
                // Only the change since the last update is applied, so other writers of the
                // rotation compose with this one.
                const Vector3 total = endEuler_ * e;
                // With an end of 90 degrees, going from e = 0.5 to 0.6 gives a total of 54 against
                // 45 already added, so 9 degrees are applied. When e falls, the step is negative
                // and takes the turn back, as on a yoyo return or a restart.
                const Quaternion step = math::Euler(total - added_);
                added_ = total;
                const Quaternion cur = Read();
                // The order of the product picks the axes: the step on the right turns about the
                // transform's own axes, on the left about the outer ones. Normalizing matters here
                // because the result is read back at the next update, and rounding errors would
                // otherwise build up.
                Write(math::Normalize(mode_ == RotateMode::LocalAxisAdd ? cur * step : step * cur));
                return;
            }
        }
    }

private:
    // Splits the delta into axis and angle, so Render can scale the angle by any factor, including
    // those below 0 or above 1.
    void SetDelta(Quaternion d) {
        d = math::Normalize(d);
        if (d.w < 0) d = -d;  // the shorter way round
        // Rounding can leave w slightly above 1, where acos returns NaN. As w is not negative
        // here, the angle lies between 0 and pi; w = 0.5 gives 120 degrees.
        const float w = std::fmin(1.0f, d.w);
        angle_ = 2.0f * std::acos(w);
        const Vector3 v(d.x, d.y, d.z);
        const float len = glm::length(v);
        // For a near-zero turn the vector part has no usable direction and dividing by its length
        // would blow up, so a fixed axis is used and the angle is set to 0.
        axis_ = len > 1e-7f ? v / len : math::Right;
        if (len <= 1e-7f) angle_ = 0;
    }
    Quaternion Read() const {
        Transform* t = transform_.get();
        if (!t) return math::Identity();
        return local_ ? t->localRotation() : t->rotation();
    }
    void Write(const Quaternion& q) {
        Transform* t = transform_.get();
        if (!t) return;
        if (local_) t->SetLocalRotation(q);
        else t->SetRotation(q);
    }

    Ref<Transform> transform_;
    bool local_;
    RotateMode mode_;
    Vector3 endEuler_{0.0f};
    // Takes part as the end only while quaternionEnd_ is true; otherwise endEuler_ holds the end.
    Quaternion endQ_ = math::Identity();
    bool quaternionEnd_ = false;
    Quaternion from_ = math::Identity();
    bool fromSet_ = false;
    Quaternion start_ = math::Identity();
    Vector3 axis_ = math::Right;
    float angle_ = 0;  // radians
    Vector3 startEuler_{0.0f}, deltaEuler_{0.0f};
    // Euler degrees this tween has applied so far in the add modes; Render subtracts it to find
    // the next step.
    Vector3 added_{0.0f};
};

Tween Rotate(Transform& t, bool local, const Vector3& euler, float duration, RotateMode mode) {
    auto core = std::make_shared<RotationTween>(t, local, mode, euler);
    core->SetDuration(duration);
    return Register(core, t);
}

Tween RotateQ(Transform& t, bool local, const Quaternion& to, float duration) {
    auto core = std::make_shared<RotationTween>(t, local, to);
    core->SetDuration(duration);
    return Register(core, t);
}

Tween Punch(Transform& t, Vec3Prop p, const Vector3& punch, float duration, int vibrato, float elasticity,
            bool snapping) {
    Ref<Transform> r(t);
    // The segment count is fixed here from the duration and vibrato given, so the key function
    // needs neither later.
    const int n = detail::OscillationSegments(duration, vibrato);
    auto keys = [punch, n, elasticity] { return detail::PunchKeys(punch, n, elasticity); };
    return MakeOffset<Vector3>(t, Getter(r, p), Setter(r, p), keys, duration, snapping);
}

Tween Shake(Transform& t, Vec3Prop p, float duration, const Vector3& strength, int vibrato, float randomness,
            bool snapping, bool fadeOut) {
    Ref<Transform> r(t);
    const int n = detail::OscillationSegments(duration, vibrato);
    auto keys = [strength, n, randomness, fadeOut] {
        // The random source is asked for inside the lambda, so numbers are drawn when the core
        // requests the keys, and the order in which shakes do so decides which numbers each one
        // gets.
        return detail::ShakeKeys(strength, n, randomness, fadeOut, Random::source());
    };
    return MakeOffset<Vector3>(t, Getter(r, p), Setter(r, p), keys, duration, snapping);
}

}  // namespace

Tween DOMove(Transform& t, const Vector3& to, float d, bool snap) { return MoveVec(t, kPosition, to, d, snap); }
Tween DOMoveX(Transform& t, float to, float d, bool snap) { return MoveAxis(t, kPosition, 0, to, d, snap); }
Tween DOMoveY(Transform& t, float to, float d, bool snap) { return MoveAxis(t, kPosition, 1, to, d, snap); }
Tween DOMoveZ(Transform& t, float to, float d, bool snap) { return MoveAxis(t, kPosition, 2, to, d, snap); }
Tween DOLocalMove(Transform& t, const Vector3& to, float d, bool snap) {
    return MoveVec(t, kLocalPosition, to, d, snap);
}
Tween DOLocalMoveX(Transform& t, float to, float d, bool snap) { return MoveAxis(t, kLocalPosition, 0, to, d, snap); }
Tween DOLocalMoveY(Transform& t, float to, float d, bool snap) { return MoveAxis(t, kLocalPosition, 1, to, d, snap); }
Tween DOLocalMoveZ(Transform& t, float to, float d, bool snap) { return MoveAxis(t, kLocalPosition, 2, to, d, snap); }

Tween DORotate(Transform& t, const Vector3& euler, float d, RotateMode mode) { return Rotate(t, false, euler, d, mode); }
Tween DOLocalRotate(Transform& t, const Vector3& euler, float d, RotateMode mode) {
    return Rotate(t, true, euler, d, mode);
}
Tween DORotateQuaternion(Transform& t, const Quaternion& to, float d) { return RotateQ(t, false, to, d); }
Tween DOLocalRotateQuaternion(Transform& t, const Quaternion& to, float d) { return RotateQ(t, true, to, d); }

Tween DOScale(Transform& t, const Vector3& to, float d) { return MoveVec(t, kLocalScale, to, d, false); }
Tween DOScale(Transform& t, float uniform, float d) { return MoveVec(t, kLocalScale, Vector3(uniform), d, false); }
Tween DOScaleX(Transform& t, float to, float d) { return MoveAxis(t, kLocalScale, 0, to, d, false); }
Tween DOScaleY(Transform& t, float to, float d) { return MoveAxis(t, kLocalScale, 1, to, d, false); }
Tween DOScaleZ(Transform& t, float to, float d) { return MoveAxis(t, kLocalScale, 2, to, d, false); }

// Works on the local position, so a parent that moves meanwhile still carries the transform along.
Tween DOPunchPosition(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity, bool snap) {
    return Punch(t, kLocalPosition, punch, d, vibrato, elasticity, snap);
}
Tween DOPunchScale(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return Punch(t, kLocalScale, punch, d, vibrato, elasticity, false);
}
// The offset is added to the Euler angles component by component, not composed as a quaternion as
// in the rotation tweens.
Tween DOPunchRotation(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return Punch(t, kLocalEuler, punch, d, vibrato, elasticity, false);
}

Tween DOShakePosition(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool snap,
                      bool fadeOut) {
    return Shake(t, kLocalPosition, d, strength, vibrato, randomness, snap, fadeOut);
}
Tween DOShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snap, bool fadeOut) {
    return Shake(t, kLocalPosition, d, Vector3(strength), vibrato, randomness, snap, fadeOut);
}
Tween DOShakeScale(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, kLocalScale, d, strength, vibrato, randomness, false, fadeOut);
}
Tween DOShakeRotation(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, kLocalEuler, d, strength, vibrato, randomness, false, fadeOut);
}

}  // namespace engine::tween
