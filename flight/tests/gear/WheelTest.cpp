// The ray-cast wheel on a one-wheel cart whose rotation is held still.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/records/Airframe.h"
#include "flight/records/StepOrder.h"

namespace {

using engine::Vector3;
using KORV::UniversalWheel;

constexpr float kDt = KORV::StepOrder::FixedDeltaTime;
constexpr float kG = 9.81f;

// Each rig builds its own world, so cases in a loop share no physics state. With the settings
// below the wheel reaches 0.3 + 0.5 = 0.8 under its mount, which decides whether a start height
// hangs free or begins compressed.
struct WheelRig {
    explicit WheelRig(float mass, float height, bool withGround = true) {
        EXPECT_TRUE(engine::Time::SetFixedDeltaTime(kDt));
        // Frame time and fixed step are equal, so one frame is one physics step and Steps(n) can
        // be read as a step count.
        EXPECT_TRUE(world.SetFrameDelta(kDt));
        if (withGround) {
            // The runway: two triangles in the plane y = 0.
            constexpr float s = 5000.0f;
            // Both triangles share the diagonal from corner 0 to corner 2 and are wound so that
            // their edge cross products point to +y, the side the cart is on.
            world.CreateObject("Ground").AddComponent<engine::MeshCollider>().SetMesh(
                {{-s, 0.0f, -s}, {-s, 0.0f, s}, {s, 0.0f, s}, {s, 0.0f, -s}}, {0, 1, 2, 0, 2, 3});
        }
        // The batch stays in scope until the constructor returns, so it spans the creation of the
        // cart and wheel as well as the field assignments below.
        engine::ActivationBatch batch(world);
        cart = &world.CreateObject("Cart");
        cart->SetLayer(KORV::Airframe::Layer);
        cart->transform().SetPosition({0.0f, height, 0.0f});
        body = &cart->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        body->SetInertiaTensor({mass, mass, mass});
        // A single wheel cannot balance the cart. With rotation frozen the whole weight stays on
        // the wheel and the mount moves only in translation.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        // The wheel sits at the cart's own origin, so the cart's y is also the mount height that
        // the tests compare with radius plus extension.
        engine::Object& w = world.CreateObject("Wheel", &cart->transform());
        wheel = &w.AddComponent<UniversalWheel>();
        wheel->rigidBody = body;
        wheel->radius = 0.3f;
        wheel->suspensionTravel = 0.5f;
        wheel->springRate = 40000.0f;
        wheel->damping = 20000.0f;
        wheel->mass = 20.0f;
    }
    void Steps(int n) { world.RunFrames(n); }

    engine::World world;
    // These point to objects created in the world above, so they are usable only while the rig
    // exists.
    engine::Object* cart = nullptr;
    engine::Rigidbody* body = nullptr;
    UniversalWheel* wheel = nullptr;
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(UniversalWheel, SuspensionSettlesWhereTheSpringCarriesTheStaticLoad) {
    struct Case {
        float mass;
        float preload;
    };
    for (const Case c : {Case{1000.0f, 0.0f}, Case{1000.0f, 0.1f}, Case{1600.0f, 0.0f}}) {
        WheelRig rig(c.mass, 0.9f);
        rig.wheel->springPreload = c.preload;
        // The expected values below count the spring alone, so the damper's share must have died
        // away by the end of this run.
        rig.Steps(180 * 6);
        const float load = c.mass * kG;
        // Compression is a fraction of the travel, and preload adds to it in the spring force. For
        // 1000 kg, 9810 / 40000 = 0.245 without preload and 0.145 with 0.1.
        const float compression = load / rig.wheel->springRate - c.preload;
        ASSERT_TRUE(rig.wheel->HasContact());
        EXPECT_NEAR(rig.wheel->Compression(), compression, 2e-3f) << c.mass << " " << c.preload;
        EXPECT_NEAR(rig.wheel->force, load, 0.005f * load);
        // The mount rests one radius plus the spring's extension above the ground.
        const float extension = rig.wheel->suspensionTravel * (1.0f - compression);
        EXPECT_NEAR(rig.wheel->SuspensionTravel(), extension, 1e-3f);
        EXPECT_NEAR(rig.cart->transform().position().y, rig.wheel->radius + extension, 1e-3f);
        EXPECT_NEAR(rig.body->velocity().y, 0.0f, 1e-3f);
        // The wheel centre sits one radius above the ground.
        EXPECT_NEAR(rig.wheel->WheelPos().y, rig.wheel->radius, 1e-3f);
        engine::RaycastHit hit;
        EXPECT_TRUE(rig.wheel->GetGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        // The distance is measured from the mount, so it includes the radius: 0.3 + 0.5 * 0.755 =
        // 0.677 in the first case.
        EXPECT_NEAR(hit.distance, rig.wheel->radius + extension, 1e-3f);
    }
}

TEST(UniversalWheel, WithoutGroundItHangsAtFullTravelAndPushesNothing) {
    WheelRig rig(500.0f, 10.0f, /*withGround=*/false);
    // Sideways and forward speed are both nonzero so that a stray tyre force would show in x or z.
    rig.body->SetVelocity({3.0f, 0.0f, 4.0f});
    rig.Steps(90);
    EXPECT_FALSE(rig.wheel->HasContact());
    EXPECT_FLOAT_EQ(rig.wheel->SuspensionTravel(), rig.wheel->suspensionTravel);
    EXPECT_EQ(rig.wheel->ForwardSlip(), 0.0f);
    EXPECT_EQ(rig.wheel->SidewaySlip(), 0.0f);
    engine::RaycastHit hit;
    EXPECT_FALSE(rig.wheel->GetGroundHit(hit));
    // Free fall: nothing but gravity acted.
    EXPECT_NEAR(rig.body->velocity().y, -kG * 90 * kDt, 1e-3f);
    EXPECT_NEAR(rig.body->velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rig.body->velocity().z, 4.0f, 1e-5f);
    const Vector3 wheelAt = rig.wheel->WheelPos();
    EXPECT_NEAR(wheelAt.y, rig.cart->transform().position().y - rig.wheel->suspensionTravel, 0.06f);
}

TEST(UniversalWheel, FrictionVariablesDecideWhetherTheTyreGrips) {
    // A new wheel starts with zero friction variables: it only carries the load.
    {
        WheelRig rig(1000.0f, 0.7f);
        rig.Steps(180);
        // The suspension has settled by now, so any later change in horizontal speed comes from
        // the tyre.
        rig.body->SetVelocity({2.0f, 0.0f, 6.0f});
        rig.Steps(180);
        EXPECT_NEAR(rig.body->velocity().x, 2.0f, 1e-4f);
        EXPECT_NEAR(rig.body->velocity().z, 6.0f, 1e-4f);
        EXPECT_EQ(rig.wheel->sidewayFrictionCurveArray()[500], 0.0f);
    }
    // With the default curves a sideways slide dies out and the wheel spins up
    // to the ground speed, rolling on without slip.
    {
        WheelRig rig(1000.0f, 0.7f);
        rig.wheel->UpdateFrictionCurves(true);
        rig.Steps(180);
        // Only the body gets the speed; the wheel is not yet turning with it and has to be spun up
        // by friction.
        rig.body->SetVelocity({2.0f, 0.0f, 6.0f});
        rig.Steps(360);
        EXPECT_NEAR(rig.body->velocity().x, 0.0f, 0.05f);
        const float v = rig.body->velocity().z;
        // Spinning the wheel up takes momentum from the cart, so the final speed is bounded from
        // below, not expected to stay at 6.
        EXPECT_GT(v, 5.0f);
        // Metres per second to turns per minute: 6 m/s on a 0.3 m radius is about 191.
        const float rollRpm = v * 60.0f / (2.0f * engine::Mathf::PI * rig.wheel->radius);
        EXPECT_NEAR(rig.wheel->RPM(), rollRpm, 0.02f * rollRpm);
        EXPECT_NEAR(rig.wheel->GroundRPM(), rollRpm, 0.02f * rollRpm);
        EXPECT_LT(std::fabs(rig.wheel->ForwardSlip()), 0.05f);
    }
}

TEST(UniversalWheel, BrakeStopsTheSpinAtZeroAndNeverReversesIt) {
    // In the air: spin up either way with drive torque, then brake.
    for (float torque : {40000.0f, -40000.0f}) {
        WheelRig rig(500.0f, 10.0f, /*withGround=*/false);
        // Without gravity or ground, torque and brake are left as the only influences on the spin.
        rig.body->SetUseGravity(false);
        rig.wheel->axisTorque = torque;
        rig.Steps(30);
        const float spin = rig.wheel->AngularSpeed();
        ASSERT_GT(std::fabs(spin), 100.0f);
        ASSERT_EQ(spin > 0.0f, torque > 0.0f);
        rig.wheel->axisTorque = 0.0f;
        // A negative brake is no brake: it never spins the wheel up.
        rig.wheel->axisBrake = -1.0e6f;
        rig.Steps(5);
        EXPECT_FLOAT_EQ(rig.wheel->AngularSpeed(), spin);
        // A moderate brake slows the spin without passing zero.
        rig.wheel->axisBrake = 3000.0f;
        float last = std::fabs(spin);
        for (int i = 0; i < 600; ++i) {
            rig.Steps(1);
            const float now = rig.wheel->AngularSpeed();
            // Zero needs its own clause: for a positive spin, a stopped wheel would fail the sign
            // comparison.
            ASSERT_TRUE(now == 0.0f || (now > 0.0f) == (spin > 0.0f)) << i;
            ASSERT_LE(std::fabs(now), last);
            last = std::fabs(now);
        }
        EXPECT_EQ(rig.wheel->AngularSpeed(), 0.0f);
        // A brake far stronger than needed stops it at exactly zero in one step.
        rig.wheel->axisBrake = 0.0f;
        rig.wheel->axisTorque = torque;
        rig.Steps(30);
        rig.wheel->axisTorque = 0.0f;
        rig.wheel->axisBrake = 1.0e9f;
        // The brake may remove at most the spin that is left. Unlimited, this one would throw the
        // wheel into reverse within the step.
        rig.Steps(1);
        EXPECT_EQ(rig.wheel->AngularSpeed(), 0.0f);
        rig.Steps(10);
        EXPECT_EQ(rig.wheel->AngularSpeed(), 0.0f);
        EXPECT_EQ(rig.wheel->RPM(), 0.0f);
    }
    // Rolling on the ground under any brake the spin stays on the rolling side.
    for (float brake : {50.0f, 500.0f, 5000.0f, 1.0e9f}) {
        WheelRig rig(1000.0f, 0.7f);
        rig.wheel->UpdateFrictionCurves(true);
        rig.Steps(180);
        rig.body->SetVelocity({0.0f, 0.0f, 8.0f});
        rig.Steps(60);
        ASSERT_GT(rig.wheel->AngularSpeed(), 0.0f);
        rig.wheel->axisBrake = brake;
        for (int i = 0; i < 360; ++i) {
            rig.Steps(1);
            // Zero is allowed, because a strong brake may lock the wheel while the cart still
            // slides.
            ASSERT_GE(rig.wheel->AngularSpeed(), 0.0f) << brake << " step " << i;
        }
        // Braking slows the cart.
        EXPECT_LT(rig.body->velocity().z, 8.0f) << brake;
    }
}

TEST(UniversalWheel, CurvesTablesAndMass) {
    WheelRig rig(500.0f, 0.7f);
    rig.wheel->mass = 0.01f;
    rig.wheel->UpdateFrictionCurves(true);
    EXPECT_EQ(rig.wheel->forwardFrictionVars, UniversalWheel::kDefaultForwardFrictionVars);
    EXPECT_EQ(rig.wheel->sidewaysFrictionVars, UniversalWheel::kDefaultSidewaysFrictionVars);
    ASSERT_EQ(rig.wheel->forwardFrictionCurveArray().size(), 1000u);
    // The animation curve has one key fewer than the table: entry 999 gets none, which is why the
    // loop below ends at 998.
    ASSERT_EQ(rig.wheel->forwardAnimCurve.length(), 999);
    ASSERT_EQ(rig.wheel->sidewaysAnimCurve.length(), 999);
    for (int i : {0, 1, 500, 998}) {
        const engine::Keyframe& k = rig.wheel->forwardAnimCurve[i];
        // Keys are timed by table index, not by slip, so slip 5.00 lies at time 500.
        EXPECT_EQ(k.time, static_cast<float>(i));
        EXPECT_EQ(k.value, rig.wheel->forwardFrictionCurveArray()[static_cast<size_t>(i)]);
        EXPECT_NEAR(rig.wheel->sidewaysAnimCurve.Evaluate(static_cast<float>(i)),
                    rig.wheel->sidewayFrictionCurveArray()[static_cast<size_t>(i)], 1e-6f);
    }
    // Start installs the variables as they are (the defaults set above).
    rig.Steps(1);
    EXPECT_GT(rig.wheel->forwardFrictionCurveArray()[100], 0.1f);
    // The mass of 0.01 set above is raised to a floor of 0.1 once the wheel has started.
    EXPECT_FLOAT_EQ(rig.wheel->mass, 0.1f);
}

TEST(UniversalWheel, DegenerateSettingsNeverProduceNaN) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float radius;
        float travel;
        float forwardSlipCoef;
        float sidewaySlipCoef;
        float brake;
        float torque;
    };
    // Each row aims at arithmetic that can yield NaN: dividing by a zero radius or travel,
    // multiplying infinity by zero slip, or passing a NaN through comparisons, which are then
    // false.
    const Case cases[] = {
        {"zero radius", 0.0f, 0.5f, 1.0f, 1.0f, 100.0f, 50.0f},
        {"zero travel", 0.3f, 0.0f, 1.0f, 1.0f, 100.0f, 50.0f},
        {"infinite slip coefficients", 0.3f, 0.5f, inf, -inf, 0.0f, 0.0f},
        {"slip coefficients not a number", 0.3f, 0.5f, nan, nan, 0.0f, 0.0f},
        {"brake not a number", 0.3f, 0.5f, 1.0f, 1.0f, nan, 0.0f},
    };
    for (const Case& c : cases) {
        WheelRig rig(1000.0f, 0.6f);
        // Without friction variables the tyre force would be zero and bad slip values could go
        // unnoticed.
        rig.wheel->UpdateFrictionCurves(true);
        rig.wheel->radius = c.radius;
        rig.wheel->suspensionTravel = c.travel;
        rig.wheel->forwardSlipCoef = c.forwardSlipCoef;
        rig.wheel->sidewaySlipCoef = c.sidewaySlipCoef;
        rig.wheel->axisBrake = c.brake;
        rig.wheel->axisTorque = c.torque;
        rig.body->SetVelocity({1.0f, 0.0f, 5.0f});
        // Contact is collected over the whole run because some carts start in the air: at height
        // 0.6, zero travel reaches only 0.3 down and zero radius only 0.5.
        bool touched = false;
        for (int i = 0; i < 120; ++i) {
            rig.Steps(1);
            touched = touched || rig.wheel->HasContact();
            // Checked after each step, so a failure names the first step at which a value goes
            // bad.
            ASSERT_TRUE(Finite(rig.body->velocity())) << c.what << " step " << i;
            ASSERT_TRUE(Finite(rig.cart->transform().position())) << c.what;
            ASSERT_TRUE(std::isfinite(rig.wheel->RPM())) << c.what;
            ASSERT_TRUE(std::isfinite(rig.wheel->AngularSpeed())) << c.what;
            ASSERT_TRUE(std::isfinite(rig.wheel->ForwardSlip())) << c.what;
            ASSERT_TRUE(std::isfinite(rig.wheel->SidewaySlip())) << c.what;
            ASSERT_TRUE(std::isfinite(rig.wheel->GroundRPM())) << c.what;
            ASSERT_TRUE(std::isfinite(rig.wheel->force)) << c.what;
        }
        // Guards against a case passing merely because the wheel never met the ground.
        EXPECT_TRUE(touched) << c.what;
    }
}

}  // namespace
