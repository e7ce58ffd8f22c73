// A four-wheel car on ray-cast wheels: front wheels steer, rear wheels drive,
// all four brake, the hand brake holds the rear. Move takes the driver's
// inputs and turns them into the wheels' steering angle, drive and brake
// torques; the wheels do the rest in their own physics step.
#pragma once

#include <array>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace KORV {

class UniversalWheel;

class UniversalWheelCar : public engine::Component {
public:
    // The four wheels, each on its own transform (steering turns the front ones).
    engine::Handle<UniversalWheel> FrontLeftWheel;
    engine::Handle<UniversalWheel> FrontRightWheel;
    engine::Handle<UniversalWheel> RearLeftWheel;
    engine::Handle<UniversalWheel> RearRightWheel;

    // Steering angle of the front wheels at full lock, degrees.
    float MaxSteerAngle = 32.0f;
    // Drive torque of each rear wheel at full throttle.
    float MaxTorque = 30000.0f;
    // Brake torque of each wheel at full brake.
    float MaxBrakeTorque = 25000.0f;
    // Brake torque added to each rear wheel at full hand brake.
    float MaxHandbrakeTorque = 30000.0f;
    // Limit of each wheel's forward and sideways friction force, N; 0 means none.
    float MaxForce = 10000.0f;

    // Gives every wheel the force limit.
    void Start() override;

    // The driver's inputs: steering -1 (full left) .. 1 (full right), throttle
    // -1 (full reverse) .. 1, brake and hand brake 0 .. 1. Values outside are
    // held at the ends; values that are not numbers count as 0.
    void Move(float steering, float throttle, float brake, float handbrake);

    // The inputs of the last Move after limiting, and the steering angle, degrees.
    float Steering() const { return mSteering; }
    float Throttle() const { return mThrottle; }
    float Brake() const { return mBrake; }
    float Handbrake() const { return mHandbrake; }
    float SteerAngle() const { return mSteering * MaxSteerAngle; }

private:
    std::array<UniversalWheel*, 4> Wheels() const;

    float mSteering = 0.0f;
    float mThrottle = 0.0f;
    float mBrake = 0.0f;
    float mHandbrake = 0.0f;
};

}  // namespace KORV
