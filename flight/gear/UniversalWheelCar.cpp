/*
 * Turns driver inputs into steering angles and torques for four wheels, with steering at the front
 * and drive and handbrake at the rear. Move only stores settings on the wheels, which act on them
 * in their own physics step and keep them until the next Move.
 */
#include "flight/gear/UniversalWheelCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/runtime/Transform.h"
#include "flight/gear/UniversalWheel.h"

namespace KORV {

namespace {
// std::clamp would let a NaN through, so it becomes 0 here.
float Limit(float v, float low, float high) { return std::isnan(v) ? 0.0f : std::clamp(v, low, high); }
}  // namespace

std::array<UniversalWheel*, 4> UniversalWheelCar::Wheels() const {
    return {FrontLeftWheel.get(), FrontRightWheel.get(), RearLeftWheel.get(), RearRightWheel.get()};
}

// MaxForce is copied once; changing it afterwards does not reach the wheels.
void UniversalWheelCar::Start() {
    for (UniversalWheel* w : Wheels()) {
        if (!w) continue;
        w->maxForwardForce = MaxForce;
        w->maxSideForce = MaxForce;
    }
}

void UniversalWheelCar::Move(float steering, float throttle, float brake, float handbrake) {
    mSteering = Limit(steering, -1.0f, 1.0f);
    mThrottle = Limit(throttle, -1.0f, 1.0f);
    mBrake = Limit(brake, 0.0f, 1.0f);
    mHandbrake = Limit(handbrake, 0.0f, 1.0f);

    const engine::Quaternion steer = engine::Quaternion::Euler(0.0f, SteerAngle(), 0.0f);
    for (UniversalWheel* w : {FrontLeftWheel.get(), FrontRightWheel.get()}) {
        if (!w) continue;
        w->transform().SetLocalRotation(steer);
        w->axisTorque = 0.0f;
        w->axisBrake = mBrake * MaxBrakeTorque;
    }
    for (UniversalWheel* w : {RearLeftWheel.get(), RearRightWheel.get()}) {
        if (!w) continue;
        w->axisTorque = mThrottle * MaxTorque;
        // The two brakes add up, so the rear wheels can get more than MaxBrakeTorque.
        w->axisBrake = mBrake * MaxBrakeTorque + mHandbrake * MaxHandbrakeTorque;
    }
}

}  // namespace KORV
