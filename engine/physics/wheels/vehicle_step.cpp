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

// Below this speed a slip is simply the slip speed over 1, so a standing wheel never divides by
// zero: a slip speed of 0.1 at 0.2 m/s gives 0.1, not 0.5.
constexpr float kSlipSpeedFloor = 1.0f;  // m/s: slips divide by at least this speed

// Velocity gained along unit `d` at offset `r` from the centre of mass, per unit of impulse
// applied there along `d`. The linear factor weights the translation part, so an axis with factor
// 0 adds nothing to it.
float InvEffMass(const btRigidBody& rb, const btVector3& r, const btVector3& d) {
    const btVector3& lf = rb.getLinearFactor();
    float lin = rb.getInvMass() * (d.x() * d.x() * lf.x() + d.y() * d.y() * lf.y() + d.z() * d.z() * lf.z());
    btVector3 rxd = r.cross(d);
    return lin + rxd.dot(rb.getInvInertiaTensorWorld() * rxd);
}

// `p` is a world position. Bullet wants the offset from the centre of mass in world axes, hence
// the subtraction.
Vector3 PointVelocity(const btRigidBody& rb, const Vector3& p) {
    btVector3 rel = ToBt(p) - rb.getCenterOfMassPosition();
    return FromBt(rb.getVelocityInLocalPoint(rel));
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
        // One wheel leaves no moments to balance, so it takes the whole mass.
        work[0].sprung = mass;
        return;
    }
    btMatrix3x3 basis = rb.getWorldTransform().getBasis();
    btVector3 com = rb.getCenterOfMassPosition();
    xs.assign(n, 0.0f);
    zs.assign(n, 0.0f);
    double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (size_t i = 0; i < n; ++i) {
        // The transpose of a rotation is its inverse, so this turns the world offset into the
        // body's own axes.
        btVector3 local = basis.transpose() * (ToBt(work[i].attach) - com);
        xs[i] = local.x();
        zs[i] = local.z();
        sx += xs[i];
        sz += zs[i];
        sxx += static_cast<double>(xs[i]) * xs[i];
        szz += static_cast<double>(zs[i]) * zs[i];
        sxz += static_cast<double>(xs[i]) * zs[i];
    }
    // Keeps the system solvable when the wheels stand in one line: with every x at 0, sxx is 0 and
    // only eps is left on that diagonal.
    double eps = 1e-6 * (1.0 + sxx + szz);
    // The solution is a correction a + b*x + c*z to the even share. With 1200 kg, x at ±0.8 and z
    // at 1, 1, -2, -2: base is 300, a about 33.3, b 0, c about 66.7, so the front wheels get 400
    // each and the rear 200. The moments 800*1 and 400*2 cancel.
    double base = mass / static_cast<double>(n);
    // [n sx sz; sx sxx sxz; sz sxz szz] [a b c] = [0, -base sx, -base sz]
    double m[3][4] = {{static_cast<double>(n), sx, sz, 0.0},
                      {sx, sxx + eps, sxz, -base * sx},
                      {sz, sxz, szz + eps, -base * sz}};
    // Gauss-Jordan elimination with row pivoting. A column whose pivot is almost zero is skipped,
    // and its unknown is read as 0 below.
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
        // A wheel cannot pull on the ground, so a negative share (centre of mass outside the
        // wheels) becomes 0. The loop below then rescales the rest so that the shares still add up
        // to the mass.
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
    // The ray reaches as far as the bottom of a fully extended wheel. With distance 0.3, radius
    // 0.35 and a hit at 0.5, compression is 0.65 - 0.5 = 0.15.
    float length = w.suspensionDistance() + w.radius();
    float d = 0;
    Vector3 point(0.0f), normal(0.0f);
    ColliderState* g = world.NearestRayHit(ww.attach, -ww.up, length, f, d, point, normal);
    ww.grounded = g != nullptr;
    ww.ground = g;
    ww.point = point;
    ww.normal = ww.grounded ? normal : ww.up;
    ww.compression = ww.grounded ? length - d : 0.0f;
    // groundMover is whatever body the wheel stands on and supplies the ground's velocity;
    // groundBody is set only when that body is dynamic and so can take the reaction impulses.
    ww.groundMover = g && g->body && g->body->inWorld ? g->body : nullptr;
    ww.groundBody = ww.groundMover && ww.groundMover->Dynamic() ? ww.groundMover : nullptr;
}

// Brake (holds the wheel still when it can) and spin damping; `brake` is the spin the brake
// takes in the step, `dampDiv` the damping's divisor.
void BrakeAndDamp(float& omega, float brake, float dampDiv) {
    // Stops at zero instead of reversing the spin: with brake 5, a spin of 3 becomes 0 and a spin
    // of -8 becomes -3.
    if (std::fabs(omega) <= brake) omega = 0.0f;
    else omega -= std::copysign(brake, omega);
    omega /= dampDiv;
}

// Inertia of a solid disc, m*r²/2: 20 kg at 0.35 m gives 1.225. Both floors keep the divisions by
// radius and inertia finite.
float WheelInertia(const WheelCollider& w) {
    float r = std::max(w.radius(), 1e-3f);
    return std::max(0.5f * w.mass() * r * r, 1e-4f);
}

// The body's velocity at `at` (offset `rel` from its centre of mass) relative to the ground's.
inline Vector3 RelVelocity(const btRigidBody& rb, const WheelWork& ww, const btVector3& rel, const Vector3& at) {
    Vector3 v = FromBt(rb.getVelocityInLocalPoint(rel));
    return ww.groundMover ? v - PointVelocity(*ww.groundMover->rb, at) : v - Vector3(0.0f);
}

// What a wheel's sub-steps read that holds through the physics step: inside the sub-steps the
// body changes only its velocity, so its centre, frame, inverse masses and inertia stay put.
void Prepare(const btRigidBody& rb, const Rigidbody& owner, const Vector3& gravity, const btVector3& com,
             float minSprung, float h, WheelWork& ww) {
    const WheelCollider& w = *ww.w;
    ww.radius = std::max(w.radius(), 1e-3f);
    ww.inertia = WheelInertia(w);
    // Torques become changes of spin per sub-step: 245 N·m on inertia 1.225 with h = 0.005 adds 1
    // rad/s.
    ww.motorStep = h * w.motorTorque() / ww.inertia;
    ww.brakeStep = h * w.brakeTorque() / ww.inertia;
    ww.dampDiv = 1.0f + h * w.wheelDampingRate() / ww.inertia;
    ww.travel = w.suspensionDistance();
    // An airborne wheel needs just the spin terms above; the sub-steps read the contact terms
    // below for grounded wheels only.
    if (!ww.grounded) return;

    ww.at = ww.point + ww.up * w.forceAppPointDistance();
    ww.relAt = ToBt(ww.at) - com;
    ww.relPoint = ToBt(ww.point) - com;
    ww.relAttach = ToBt(ww.attach) - com;
    // Gravity's pull along the suspension; it drops to 0 once the vehicle is tipped past its side,
    // and the preload with it.
    float gUp = owner.useGravity() ? std::max(0.0f, -math::Dot(gravity, ww.up)) : 0.0f;
    // The floor matters for a wheel whose share came out as 0, since implicitDiv divides by this
    // mass.
    float mAssumed = std::max(ww.sprung, minSprung);
    float invEff = InvEffMass(rb, ww.relAt, ToBt(ww.up));
    if (invEff > 0.0f) mAssumed = std::min(mAssumed, 1.8f / invEff);  // keeps the implicit step stable
    ww.mAssumed = mAssumed;
    JointSpring s = w.suspensionSpring();
    ww.springRate = s.spring;
    ww.target = math::Clamp01(s.targetPosition) * ww.travel;
    // The spring is evaluated at the compression reached at the end of the sub-step, which makes
    // spring * h act as extra damping. With spring 35000, damper 4500 and h = 0.005 this is 4675,
    // and for 300 kg implicitDiv is about 1.078.
    ww.damping = s.spring * h + s.damper;
    ww.preload = ww.sprung * gUp;
    ww.implicitDiv = 1.0f + ww.damping * h / mAssumed;

    Vector3 n = ww.normal;
    Vector3 steered = math::AngleAxis(w.steerAngle(), ww.up) * ww.forward;
    // The steered heading is flattened into the contact plane so tyre forces run along the ground.
    // A heading parallel to the normal leaves nothing to normalise, and the cross product below
    // replaces it.
    Vector3 fwd = math::Normalized(steered - n * math::Dot(steered, n));
    if (math::SqrMagnitude(fwd) == 0.0f) fwd = math::Normalized(math::Cross(ww.up, n));
    ww.fwd = fwd;
    ww.side = math::Normalized(math::Cross(n, fwd));
    float r = ww.radius;
    ww.invLongLocked = InvEffMass(rb, ww.relPoint, ToBt(fwd)) + 0.0f;
    // A free wheel also changes its spin under the tyre force, so the slip closes faster than for
    // a locked one. Radius 0.35 and inertia 1.225 add 0.1 here.
    ww.invLongFree = InvEffMass(rb, ww.relPoint, ToBt(fwd)) + r * r / ww.inertia;
    ww.hInvLongLocked = h * ww.invLongLocked;
    ww.hInvLongFree = h * ww.invLongFree;
    ww.invLat = InvEffMass(rb, ww.relPoint, ToBt(ww.side));
    ww.hInvLat = h * ww.invLat;
    ww.fc = w.forwardFriction();
    ww.sc = w.sidewaysFriction();
    ww.peakXUnit = std::max(ww.fc.extremumValue, ww.fc.asymptoteValue) * ww.fc.stiffness;
    ww.peakYUnit = std::max(ww.sc.extremumValue, ww.sc.asymptoteValue) * ww.sc.stiffness;
}

}  // namespace

// `wheels` must not be empty, since its front element is read. work[i] belongs to wheels[i]
// throughout.
void VehicleStep::Run(WorldImpl& world, BodyState& body, std::vector<WheelCollider*>& wheels, float dt) {
    btRigidBody& rb = *body.rb;
    Rigidbody& owner = *body.owner;
    std::vector<WheelWork>& work = world.wheelWork;
    work.assign(wheels.size(), WheelWork{});
    for (size_t i = 0; i < wheels.size(); ++i) work[i].w = wheels[i];

    // A sleeping body is woken only by motor torque. Otherwise the spins are zeroed and the wheels
    // keep the contact results of their last step.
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
    // At least one sub-step, so h stays finite. The speed is sampled once, and the count holds for
    // the whole step.
    int n = std::clamp(speed < config->substepThreshold_ ? config->stepsBelow_ : config->stepsAbove_, 1, 100);
    float h = dt / static_cast<float>(n);

    // Order matters: the weight split reads the attach points set by the cast, and Prepare reads
    // both the contacts and the shares.
    for (WheelWork& ww : work) CastWheel(world, ww, &body);
    SprungMasses(rb, owner.mass(), work, world.wheelXs, world.wheelZs);
    float minSprung = owner.mass() * 0.05f / static_cast<float>(work.size());

    btVector3 com = rb.getCenterOfMassPosition();
    for (WheelWork& ww : work) Prepare(rb, owner, world.gravity, com, minSprung, h, ww);
    btVector3 gravityStep = ToBt(world.gravity * h);

    std::vector<float>& suspension = world.wheelSuspension;
    suspension.assign(work.size(), 0.0f);
    for (int step = 0; step < n; ++step) {
        // Gravity goes in before the suspension is solved. On level ground at the target
        // compression a resting body then has vn = -g*h, and when mAssumed equals the sprung mass
        // the force comes out as exactly sprung * g, which cancels this gain.
        if (owner.useGravity()) rb.setLinearVelocity(rb.getLinearVelocity() + gravityStep);

        // Suspension: every wheel from the same state, so a body at rest holds exactly still.
        for (size_t i = 0; i < work.size(); ++i) {
            WheelWork& ww = work[i];
            suspension[i] = 0.0f;
            if (!ww.grounded || ww.compression <= 0.0f) continue;
            float vn = math::Dot(RelVelocity(rb, ww, ww.relAt, ww.at), ww.up);
            float force = (ww.preload + ww.springRate * (ww.compression - ww.target) - ww.damping * vn) / ww.implicitDiv;
            // At full travel the force must at least stop the closing motion: vn = -2 with 300 kg
            // and h = 0.005 needs 120000 N.
            if (ww.compression >= ww.travel) force = std::max(force, -vn * ww.mAssumed / h);  // bump stop
            suspension[i] = std::max(0.0f, force);
        }
        for (size_t i = 0; i < work.size(); ++i) {
            WheelWork& ww = work[i];
            // Stored before the skip, so a wheel without suspension force has load 0 and spins
            // freely in the tyre loop.
            ww.load = suspension[i];
            if (suspension[i] <= 0.0f) continue;
            Vector3 impulse = ww.up * (suspension[i] * h);
            rb.applyImpulse(ToBt(impulse), ww.relAt);
            if (ww.groundBody) ApplyImpulse(*ww.groundBody->rb, -impulse, ww.at);
        }

        // Tyres, one wheel after the other.
        for (WheelWork& ww : work) {
            WheelCollider& w = *ww.w;
            float r = ww.radius;
            float inertia = ww.inertia;
            float& omega = w.omega_;
            omega += ww.motorStep;
            if (!ww.grounded || ww.load <= 0.0f) {
                BrakeAndDamp(omega, ww.brakeStep, ww.dampDiv);
                ww.forwardSlip = ww.sidewaysSlip = 0.0f;
                continue;
            }
            const Vector3& fwd = ww.fwd;
            const Vector3& side = ww.side;
            ww.fwdDir = fwd;
            ww.sideDir = side;
            Vector3 vc = RelVelocity(rb, ww, ww.relPoint, ww.point);
            float vLong = math::Dot(vc, fwd);
            float vLat = math::Dot(vc, side);
            float denom = std::max(std::fabs(vLong), kSlipSpeedFloor);

            // The brake can absorb all the spin of this sub-step, the motor's share included, so
            // the wheel is treated as not turning.
            bool locked = std::fabs(omega) <= ww.brakeStep;
            if (locked) omega = 0.0f;
            // Positive when the tread outruns the ground: spin 30 at radius 0.35 gives 10.5 m/s,
            // and at vLong = 10 the slip speed is 0.5 and kappa 0.05.
            float vSlip = omega * r - vLong;
            float kappa = vSlip / denom;
            float capX = std::max(0.0f, ww.fc.Evaluate(kappa) * ww.fc.stiffness * ww.load);
            float invLong = locked ? ww.invLongLocked : ww.invLongFree;
            // Force that would bring the slip speed to exactly zero in one sub-step: 0.5 / (0.005
            // * 0.101) is about 990 N. Taking the smaller of this and the curve's limit keeps the
            // tyre from overshooting and jittering at low speed.
            float stopX = invLong > 0.0f ? vSlip / (locked ? ww.hInvLongLocked : ww.hInvLongFree) : 0.0f;
            float fx = std::copysign(std::min(std::fabs(stopX), capX), vSlip);

            float sigma = vLat / denom;
            float capY = std::max(0.0f, ww.sc.Evaluate(sigma) * ww.sc.stiffness * ww.load);
            float stopY = ww.invLat > 0.0f ? -vLat / ww.hInvLat : 0.0f;
            float fy = std::copysign(std::min(std::fabs(stopY), capY), stopY);
            // Both together stay within the friction ellipse of the curves' peaks.
            float peakX = ww.peakXUnit * ww.load;
            float peakY = ww.peakYUnit * ww.load;
            if (peakX > 0.0f && peakY > 0.0f) {
                float e = (fx / peakX) * (fx / peakX) + (fy / peakY) * (fy / peakY);
                if (e > 1.0f) {
                    // Both forces shrink by the same factor, which keeps their direction. With
                    // each at its own peak e is 2, so both are scaled by about 0.71.
                    float k = 1.0f / std::sqrt(e);
                    fx *= k;
                    fy *= k;
                }
            }
            Vector3 impulse = (fwd * fx + side * fy) * h;
            rb.applyImpulse(ToBt(impulse), ww.relPoint);
            if (ww.groundBody) ApplyImpulse(*ww.groundBody->rb, -impulse, ww.point);
            // The road's reaction turns the wheel the other way. On a locked wheel the brake then
            // takes this spin back to 0, unless the reaction exceeds brakeStep.
            omega -= h * fx * r / inertia;
            BrakeAndDamp(omega, ww.brakeStep, ww.dampDiv);
            ww.forwardSlip = kappa;
            ww.sidewaysSlip = sigma;
        }

        // The suspension follows the body until the next ray.
        for (WheelWork& ww : work) {
            if (!ww.grounded) continue;
            // Upward motion of the attach point extends the suspension. Compression may fall to 0
            // or below here, and the wheel then gives no force in the next sub-step.
            float vn = math::Dot(RelVelocity(rb, ww, ww.relAttach, ww.attach), ww.up);
            ww.compression -= vn * h;
        }
    }

    for (WheelWork& ww : work) {
        WheelCollider& w = *ww.w;
        float travel = w.suspensionDistance();
        w.sprungMass_ = ww.sprung;
        // A wheel that lifted off during the sub-steps counts as airborne although its ray had
        // hit, and reports full extension and a default hit.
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

// Updates a wheel without pushing on any body: motor torque is not read, so the spin can only hold
// or decay, and the hit's force and slips keep their defaults.
void VehicleStep::Idle(WorldImpl& world, WheelCollider& w, BodyState* body, float dt) {
    WheelWork ww;
    ww.w = &w;
    CastWheel(world, ww, body);
    float inertia = WheelInertia(w);
    BrakeAndDamp(w.omega_, dt * w.brakeTorque() / inertia, 1.0f + dt * w.wheelDampingRate() / inertia);
    float travel = w.suspensionDistance();
    w.sprungMass_ = 0.0f;
    w.grounded_ = ww.grounded;
    w.extension_ = ww.grounded ? std::clamp(travel - ww.compression, 0.0f, travel) : travel;
    w.spin_ = math::Repeat(w.spin_ + w.omega_ * dt * math::Rad2Deg, 360.0f);
    WheelHit hit;
    if (ww.grounded) {
        hit.point = ww.point;
        hit.normal = ww.normal;
        // The unsteered heading laid into the contact plane; steerAngle plays no part here.
        hit.forwardDir = math::Normalized(ww.forward - ww.normal * math::Dot(ww.forward, ww.normal));
        hit.sidewaysDir = math::Normalized(math::Cross(ww.normal, hit.forwardDir));
        hit.collider = Ref<Collider>(ww.ground->owner);
    }
    w.hit_ = hit;
}

}  // namespace engine::detail
