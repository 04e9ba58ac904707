// The wheel model of one vehicle for one physics step: one ray per wheel, then sub-steps of
// suspension (implicit, preloaded by the sprung mass) and tyre forces (slip curves limited to
// what stops the slip) applied to the body, and the wheels' spin from motor, brake and tyre.
#include "engine/physics/detail/backend.h"
#include "engine/physics/wheels/wheel_collider.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr float kSlipSpeedFloor = 1.0f;  // m/s: slips divide by at least this speed

float InvEffMass(const btRigidBody& rb, const btVector3& r, const btVector3& d) {
    const btVector3& lf = rb.getLinearFactor();
    float lin = rb.getInvMass() * (d.x() * d.x() * lf.x() + d.y() * d.y() * lf.y() + d.z() * d.z() * lf.z());
    btVector3 rxd = r.cross(d);
    return lin + rxd.dot(rb.getInvInertiaTensorWorld() * rxd);
}

Vector3 PointVelocity(const btRigidBody& rb, const Vector3& p) {
    btVector3 rel = ToBt(p) - rb.getCenterOfMassPosition();
    return FromBt(rb.getVelocityInLocalPoint(rel));
}

Vector3 GroundVelocity(const WheelWork& ww, const Vector3& p) {
    return ww.groundMover ? PointVelocity(*ww.groundMover->rb, p) : Vector3(0.0f);
}

void ApplyImpulse(btRigidBody& rb, const Vector3& impulse, const Vector3& at) {
    rb.applyImpulse(ToBt(impulse), ToBt(at) - rb.getCenterOfMassPosition());
}

// Each wheel's share of the body's weight: closest to an even split that balances the moments
// about the centre of mass in the body's horizontal plane.
void SprungMasses(const btRigidBody& rb, float mass, std::vector<WheelWork>& work, std::vector<float>& xs,
                  std::vector<float>& zs) {
    size_t n = work.size();
    if (n == 0) return;
    if (n == 1) {
        work[0].sprung = mass;
        return;
    }
    btMatrix3x3 basis = rb.getWorldTransform().getBasis();
    btVector3 com = rb.getCenterOfMassPosition();
    xs.assign(n, 0.0f);
    zs.assign(n, 0.0f);
    double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (size_t i = 0; i < n; ++i) {
        btVector3 local = basis.transpose() * (ToBt(work[i].attach) - com);
        xs[i] = local.x();
        zs[i] = local.z();
        sx += xs[i];
        sz += zs[i];
        sxx += static_cast<double>(xs[i]) * xs[i];
        szz += static_cast<double>(zs[i]) * zs[i];
        sxz += static_cast<double>(xs[i]) * zs[i];
    }
    double eps = 1e-6 * (1.0 + sxx + szz);
    double base = mass / static_cast<double>(n);
    // [n sx sz; sx sxx sxz; sz sxz szz] [a b c] = [0, -base sx, -base sz]
    double m[3][4] = {{static_cast<double>(n), sx, sz, 0.0},
                      {sx, sxx + eps, sxz, -base * sx},
                      {sz, sxz, szz + eps, -base * sz}};
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
        for (int k = 0; k < 4; ++k) std::swap(m[col][k], m[pivot][k]);
        if (std::fabs(m[col][col]) < 1e-12) continue;
        for (int r = 0; r < 3; ++r) {
            if (r == col) continue;
            double f = m[r][col] / m[col][col];
            for (int k = col; k < 4; ++k) m[r][k] -= f * m[col][k];
        }
    }
    double sol[3];
    for (int i = 0; i < 3; ++i) sol[i] = std::fabs(m[i][i]) < 1e-12 ? 0.0 : m[i][3] / m[i][i];
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        double v = std::max(0.0, base + sol[0] + sol[1] * xs[i] + sol[2] * zs[i]);
        work[i].sprung = static_cast<float>(v);
        total += v;
    }
    for (size_t i = 0; i < n; ++i)
        work[i].sprung = total > 0 ? static_cast<float>(work[i].sprung * mass / total) : static_cast<float>(base);
}

void CastWheel(WorldImpl& world, WheelWork& ww, const BodyState* exclude) {
    WheelCollider& w = *ww.w;
    Transform& t = w.transform();
    ww.up = math::Normalized(t.up());
    ww.forward = math::Normalized(t.forward());
    ww.attach = t.TransformPoint(w.center());
    QueryFilter f;
    f.mask = LayerMask(world.CollideMask(w.object().layer));
    f.hitTriggers = false;
    f.excludeBody = exclude;
    float length = w.suspensionDistance() + w.radius();
    float d = 0;
    Vector3 point(0.0f), normal(0.0f);
    ColliderState* g = world.NearestRayHit(ww.attach, -ww.up, length, f, d, point, normal);
    ww.grounded = g != nullptr;
    ww.ground = g;
    ww.point = point;
    ww.normal = ww.grounded ? normal : ww.up;
    ww.compression = ww.grounded ? length - d : 0.0f;
    ww.groundMover = g && g->body && g->body->inWorld ? g->body : nullptr;
    ww.groundBody = ww.groundMover && ww.groundMover->Dynamic() ? ww.groundMover : nullptr;
}

// Brake (holds the wheel still when it can) and spin damping.
void BrakeAndDamp(WheelCollider& w, float& omega, float h, float inertia) {
    float brake = h * w.brakeTorque() / inertia;
    if (std::fabs(omega) <= brake) omega = 0.0f;
    else omega -= std::copysign(brake, omega);
    omega /= 1.0f + h * w.wheelDampingRate() / inertia;
}

}  // namespace

void VehicleStep::Run(WorldImpl& world, BodyState& body, std::vector<WheelCollider*>& wheels, float dt) {
    btRigidBody& rb = *body.rb;
    Rigidbody& owner = *body.owner;
    std::vector<WheelWork>& work = world.wheelWork;
    work.assign(wheels.size(), WheelWork{});
    for (size_t i = 0; i < wheels.size(); ++i) work[i].w = wheels[i];

    if (!rb.isActive()) {
        bool driven = std::any_of(wheels.begin(), wheels.end(), [](WheelCollider* w) { return w->motorTorque() != 0.0f; });
        if (!driven) {
            for (WheelCollider* w : wheels) w->omega_ = 0.0f;
            return;
        }
        rb.activate(true);
    }

    // Sub-steps: the latest configuration among the wheels applies to the vehicle.
    const WheelCollider* config = wheels.front();
    for (const WheelCollider* w : wheels)
        if (w->substepStamp_ > config->substepStamp_) config = w;
    float speed = rb.getLinearVelocity().length();
    int n = std::clamp(speed < config->substepThreshold_ ? config->stepsBelow_ : config->stepsAbove_, 1, 100);
    float h = dt / static_cast<float>(n);

    for (WheelWork& ww : work) CastWheel(world, ww, &body);
    SprungMasses(rb, owner.mass(), work, world.wheelXs, world.wheelZs);
    float minSprung = owner.mass() * 0.05f / static_cast<float>(work.size());

    std::vector<float>& suspension = world.wheelSuspension;
    suspension.assign(work.size(), 0.0f);
    for (int step = 0; step < n; ++step) {
        if (owner.useGravity()) rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(world.gravity * h));

        // Suspension: every wheel from the same state, so a body at rest holds exactly still.
        for (size_t i = 0; i < work.size(); ++i) {
            WheelWork& ww = work[i];
            WheelCollider& w = *ww.w;
            suspension[i] = 0.0f;
            if (!ww.grounded || ww.compression <= 0.0f) continue;
            Vector3 at = ww.point + ww.up * w.forceAppPointDistance();
            float vn = math::Dot(PointVelocity(rb, at) - GroundVelocity(ww, at), ww.up);
            float gUp = owner.useGravity() ? std::max(0.0f, -math::Dot(world.gravity, ww.up)) : 0.0f;
            float mAssumed = std::max(ww.sprung, minSprung);
            float invEff = InvEffMass(rb, ToBt(at) - rb.getCenterOfMassPosition(), ToBt(ww.up));
            if (invEff > 0.0f) mAssumed = std::min(mAssumed, 1.8f / invEff);  // keeps the implicit step stable
            JointSpring s = w.suspensionSpring();
            float travel = w.suspensionDistance();
            float target = math::Clamp01(s.targetPosition) * travel;
            float b = s.spring * h + s.damper;
            float force = (ww.sprung * gUp + s.spring * (ww.compression - target) - b * vn) / (1.0f + b * h / mAssumed);
            if (ww.compression >= travel) force = std::max(force, -vn * mAssumed / h);  // bump stop
            suspension[i] = std::max(0.0f, force);
        }
        for (size_t i = 0; i < work.size(); ++i) {
            WheelWork& ww = work[i];
            ww.load = suspension[i];
            if (suspension[i] <= 0.0f) continue;
            Vector3 at = ww.point + ww.up * ww.w->forceAppPointDistance();
            Vector3 impulse = ww.up * (suspension[i] * h);
            ApplyImpulse(rb, impulse, at);
            if (ww.groundBody) ApplyImpulse(*ww.groundBody->rb, -impulse, at);
        }

        // Tyres, one wheel after the other.
        for (WheelWork& ww : work) {
            WheelCollider& w = *ww.w;
            float r = std::max(w.radius(), 1e-3f);
            float inertia = std::max(0.5f * w.mass() * r * r, 1e-4f);
            float& omega = w.omega_;
            omega += h * w.motorTorque() / inertia;
            if (!ww.grounded || ww.load <= 0.0f) {
                BrakeAndDamp(w, omega, h, inertia);
                ww.forwardSlip = ww.sidewaysSlip = 0.0f;
                continue;
            }
            Vector3 n = ww.normal;
            Vector3 steered = math::AngleAxis(w.steerAngle(), ww.up) * ww.forward;
            Vector3 fwd = math::Normalized(steered - n * math::Dot(steered, n));
            if (math::SqrMagnitude(fwd) == 0.0f) fwd = math::Normalized(math::Cross(ww.up, n));
            Vector3 side = math::Normalized(math::Cross(n, fwd));
            ww.fwdDir = fwd;
            ww.sideDir = side;
            Vector3 vc = PointVelocity(rb, ww.point) - GroundVelocity(ww, ww.point);
            float vLong = math::Dot(vc, fwd);
            float vLat = math::Dot(vc, side);
            float denom = std::max(std::fabs(vLong), kSlipSpeedFloor);
            btVector3 rc = ToBt(ww.point) - rb.getCenterOfMassPosition();

            bool locked = std::fabs(omega) <= h * w.brakeTorque() / inertia;
            if (locked) omega = 0.0f;
            float vSlip = omega * r - vLong;
            float kappa = vSlip / denom;
            WheelFrictionCurve fc = w.forwardFriction();
            float capX = std::max(0.0f, fc.Evaluate(kappa) * fc.stiffness * ww.load);
            float invLong = InvEffMass(rb, rc, ToBt(fwd)) + (locked ? 0.0f : r * r / inertia);
            float stopX = invLong > 0.0f ? vSlip / (h * invLong) : 0.0f;
            float fx = std::copysign(std::min(std::fabs(stopX), capX), vSlip);

            float sigma = vLat / denom;
            WheelFrictionCurve sc = w.sidewaysFriction();
            float capY = std::max(0.0f, sc.Evaluate(sigma) * sc.stiffness * ww.load);
            float invLat = InvEffMass(rb, rc, ToBt(side));
            float stopY = invLat > 0.0f ? -vLat / (h * invLat) : 0.0f;
            float fy = std::copysign(std::min(std::fabs(stopY), capY), stopY);
            // Both together stay within the friction ellipse of the curves' peaks.
            float peakX = std::max(fc.extremumValue, fc.asymptoteValue) * fc.stiffness * ww.load;
            float peakY = std::max(sc.extremumValue, sc.asymptoteValue) * sc.stiffness * ww.load;
            if (peakX > 0.0f && peakY > 0.0f) {
                float e = (fx / peakX) * (fx / peakX) + (fy / peakY) * (fy / peakY);
                if (e > 1.0f) {
                    float k = 1.0f / std::sqrt(e);
                    fx *= k;
                    fy *= k;
                }
            }
            Vector3 impulse = (fwd * fx + side * fy) * h;
            ApplyImpulse(rb, impulse, ww.point);
            if (ww.groundBody) ApplyImpulse(*ww.groundBody->rb, -impulse, ww.point);
            omega -= h * fx * r / inertia;
            BrakeAndDamp(w, omega, h, inertia);
            ww.forwardSlip = kappa;
            ww.sidewaysSlip = sigma;
        }

        // The suspension follows the body until the next ray.
        for (WheelWork& ww : work) {
            if (!ww.grounded) continue;
            float vn = math::Dot(PointVelocity(rb, ww.attach) - GroundVelocity(ww, ww.attach), ww.up);
            ww.compression -= vn * h;
        }
    }

    for (WheelWork& ww : work) {
        WheelCollider& w = *ww.w;
        float travel = w.suspensionDistance();
        w.sprungMass_ = ww.sprung;
        w.grounded_ = ww.grounded && ww.compression > 0.0f;
        w.extension_ = w.grounded_ ? std::clamp(travel - ww.compression, 0.0f, travel) : travel;
        w.spin_ = math::Repeat(w.spin_ + w.omega_ * dt * math::Rad2Deg, 360.0f);
        WheelHit hit;
        if (w.grounded_) {
            hit.point = ww.point;
            hit.normal = ww.normal;
            hit.forwardDir = ww.fwdDir;
            hit.sidewaysDir = ww.sideDir;
            hit.force = ww.load;
            hit.forwardSlip = ww.forwardSlip;
            hit.sidewaysSlip = ww.sidewaysSlip;
            hit.collider = Ref<Collider>(ww.ground->owner);
        }
        w.hit_ = hit;
    }
}

void VehicleStep::Idle(WorldImpl& world, WheelCollider& w, BodyState* body, float dt) {
    WheelWork ww;
    ww.w = &w;
    CastWheel(world, ww, body);
    float r = std::max(w.radius(), 1e-3f);
    float inertia = std::max(0.5f * w.mass() * r * r, 1e-4f);
    BrakeAndDamp(w, w.omega_, dt, inertia);
    float travel = w.suspensionDistance();
    w.sprungMass_ = 0.0f;
    w.grounded_ = ww.grounded;
    w.extension_ = ww.grounded ? std::clamp(travel - ww.compression, 0.0f, travel) : travel;
    w.spin_ = math::Repeat(w.spin_ + w.omega_ * dt * math::Rad2Deg, 360.0f);
    WheelHit hit;
    if (ww.grounded) {
        hit.point = ww.point;
        hit.normal = ww.normal;
        hit.forwardDir = math::Normalized(ww.forward - ww.normal * math::Dot(ww.forward, ww.normal));
        hit.sidewaysDir = math::Normalized(math::Cross(ww.normal, hit.forwardDir));
        hit.collider = Ref<Collider>(ww.ground->owner);
    }
    w.hit_ = hit;
}

}  // namespace engine::detail
