// The four-wheel car: its inputs as the wheels take them, and a car that
// drives, steers and stops on the ground.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/gear/UniversalWheelCar.h"
#include "flight/records/StepOrder.h"

namespace {

using engine::Vector3;
using KORV::UniversalWheel;
using KORV::UniversalWheelCar;

// The physics runs at this step everywhere in the file, 1/180 s, so one simulated second is 180
// frames.
constexpr float kDt = KORV::StepOrder::FixedDeltaTime;
constexpr float kMass = 1200.0f;

// A flat ground, one rigid body and four wheels wired to a UniversalWheelCar. +z is forward and +x
// is right. In wheels[], 0 and 1 are the front pair and 2 and 3 the rear, left before right; the
// tests rely on that order.
struct CarRig {
    CarRig() {
        // Both deltas must be equal so that one frame runs one physics step, which Drive counts
        // on.
        EXPECT_TRUE(engine::Time::SetFixedDeltaTime(kDt));
        EXPECT_TRUE(world.SetFrameDelta(kDt));
        constexpr float s = 5000.0f;
        world.CreateObject("Ground").AddComponent<engine::MeshCollider>().SetMesh(
            {{-s, 0.0f, -s}, {-s, 0.0f, s}, {s, 0.0f, s}, {s, 0.0f, -s}}, {0, 1, 2, 0, 2, 3});
        // The batch lives until the constructor ends, so it spans the car, its wheels and the
        // references set between them.
        engine::ActivationBatch batch(world);
        engine::Object& o = world.CreateObject("Car");
        o.SetLayer(3);
        // 0.7 is 0.05 more than wheel radius plus suspension travel (0.35 + 0.3), so a test that
        // needs settled wheels must run some frames first.
        o.transform().SetPosition({0.0f, 0.7f, 0.0f});
        body = &o.AddComponent<engine::Rigidbody>();
        body->SetMass(kMass);
        body->SetInertiaTensor({kMass, kMass, kMass * 0.5f});
        car = &o.AddComponent<UniversalWheelCar>();
        const Vector3 mounts[4] = {{-0.8f, 0.0f, 1.3f}, {0.8f, 0.0f, 1.3f}, {-0.8f, 0.0f, -1.3f}, {0.8f, 0.0f, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            engine::Object& w = world.CreateObject("Wheel", &o.transform());
            w.transform().SetLocalPosition(mounts[i]);
            UniversalWheel& wheel = w.AddComponent<UniversalWheel>();
            // All four wheels act on the one car body; the wheel objects get no body of their own.
            wheel.rigidBody = body;
            wheel.radius = 0.35f;
            wheel.suspensionTravel = 0.3f;
            wheel.springRate = 30000.0f;
            wheel.damping = 30000.0f;
            wheel.forwardFrictionVars = UniversalWheel::kDefaultForwardFrictionVars;
            wheel.sidewaysFrictionVars = UniversalWheel::kDefaultSidewaysFrictionVars;
            wheels[i] = &wheel;
        }
        car->FrontLeftWheel = wheels[0];
        car->FrontRightWheel = wheels[1];
        car->RearLeftWheel = wheels[2];
        car->RearRightWheel = wheels[3];
    }

    // Runs `seconds` of physics with the same inputs every step.
    void Drive(float seconds, float steering, float throttle, float brake, float handbrake) {
        // Rounded, because the float division can land just below a whole number and truncation
        // would lose a step. 1.5 s gives 270 steps.
        const int steps = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < steps; ++i) {
            car->Move(steering, throttle, brake, handbrake);
            world.RunFrames(1);
        }
    }

    engine::World world;
    engine::Rigidbody* body = nullptr;
    UniversalWheelCar* car = nullptr;
    UniversalWheel* wheels[4] = {};
};

TEST(UniversalWheelCar, NewCarHasTheListedSettings) {
    const UniversalWheelCar car;
    EXPECT_EQ(car.MaxSteerAngle, 32.0f);
    EXPECT_EQ(car.MaxTorque, 30000.0f);
    EXPECT_EQ(car.MaxBrakeTorque, 25000.0f);
    EXPECT_EQ(car.MaxHandbrakeTorque, 30000.0f);
    EXPECT_EQ(car.MaxForce, 10000.0f);
}

TEST(UniversalWheelCar, MoveSteersTheFrontDrivesTheRearAndBrakesAll) {
    CarRig rig;
    // The rig never sets the wheels' force limits; after one frame they must equal the car's
    // MaxForce.
    rig.world.RunFrames(1);
    for (UniversalWheel* w : rig.wheels) {
        EXPECT_EQ(w->maxForwardForce, 10000.0f);
        EXPECT_EQ(w->maxSideForce, 10000.0f);
    }
    // Half of 32 degrees steers 16, a quarter of 30000 drives 7500, half of 25000 brakes 12500.
    // The full handbrake adds 30000 on the rear wheels alone, 42500 in all.
    rig.car->Move(0.5f, 0.25f, 0.5f, 1.0f);
    for (int i = 0; i < 2; ++i) {
        const UniversalWheel& w = *rig.wheels[i];
        EXPECT_NEAR(w.transform().localEulerAngles().y, 16.0f, 1e-3f);
        EXPECT_EQ(w.axisTorque, 0.0f);
        EXPECT_EQ(w.axisBrake, 12500.0f);
    }
    for (int i = 2; i < 4; ++i) {
        const UniversalWheel& w = *rig.wheels[i];
        // An angle between rotations avoids the Euler wrap, where a yaw just below 0 reads as
        // nearly 360.
        EXPECT_NEAR(engine::Quaternion::Angle(w.transform().localRotation(), engine::Quaternion::identity()), 0.0f,
                    1e-4f);
        EXPECT_EQ(w.axisTorque, 7500.0f);
        EXPECT_EQ(w.axisBrake, 12500.0f + 30000.0f);
    }

    // Out of range held at the ends; not a number counts as 0.
    struct Case {
        float in[4];
        float out[4];
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Steering and throttle keep their sign within -1..1, while brake and handbrake are held to
    // 0..1. The NaN case follows one with nonzero inputs, so its zeros also show that no earlier
    // value is kept.
    for (const Case& c : {Case{{-3.0f, 2.0f, -1.0f, 5.0f}, {-1.0f, 1.0f, 0.0f, 1.0f}},
                          Case{{nan, nan, nan, nan}, {0.0f, 0.0f, 0.0f, 0.0f}},
                          Case{{0.2f, -0.4f, 0.3f, 0.0f}, {0.2f, -0.4f, 0.3f, 0.0f}}}) {
        rig.car->Move(c.in[0], c.in[1], c.in[2], c.in[3]);
        EXPECT_EQ(rig.car->Steering(), c.out[0]);
        EXPECT_EQ(rig.car->Throttle(), c.out[1]);
        EXPECT_EQ(rig.car->Brake(), c.out[2]);
        EXPECT_EQ(rig.car->Handbrake(), c.out[3]);
        EXPECT_EQ(rig.wheels[2]->axisTorque, c.out[1] * 30000.0f);
        // Euler angles read from 0 to 360, so full left, -32 degrees, is expected as 328.
        EXPECT_NEAR(rig.wheels[0]->transform().localEulerAngles().y, std::fmod(c.out[0] * 32.0f + 360.0f, 360.0f),
                    1e-3f);
    }
}

// The stages run on one rig and each starts from the motion the last one left, so their order
// matters.
TEST(UniversalWheelCar, DrivesForwardTurnsWithTheSteeringAndStopsOnTheBrake) {
    CarRig rig;
    rig.Drive(1.0f, 0.0f, 0.0f, 0.0f, 0.0f);  // settle on the springs
    for (UniversalWheel* w : rig.wheels) EXPECT_TRUE(w->HasContact());
    EXPECT_LT(rig.body->velocity().magnitude(), 0.05f);

    rig.Drive(3.0f, 0.0f, 0.3f, 0.0f, 0.0f);
    const float speed = rig.body->velocity().z;
    EXPECT_GT(speed, 2.0f);
    EXPECT_LT(std::abs(rig.body->velocity().x), 0.05f * speed);

    // Steering right turns the heading toward +x.
    rig.Drive(1.5f, 1.0f, 0.1f, 0.0f, 0.0f);
    // The sideways velocity fixes the side of the turn; the yaw alone would not, since a small
    // left turn reads just under 360 and also exceeds 5.
    EXPECT_GT(rig.body->velocity().x, 0.5f);
    EXPECT_GT(rig.body->rotation().eulerAngles().y, 5.0f);

    // Full brake: stopped within a few seconds, and held (the brake never reverses a wheel).
    rig.Drive(4.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_LT(rig.body->velocity().magnitude(), 0.1f);
    for (UniversalWheel* w : rig.wheels) EXPECT_LT(std::abs(w->AngularSpeed()), 1.0f);
}

}  // namespace
