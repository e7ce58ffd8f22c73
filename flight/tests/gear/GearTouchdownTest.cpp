// The orbiter on its gear: resting, touching down, bouncing and stopping.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Transform.h"
#include "flight/tests/gear/GearTestWorld.h"

namespace {

using engine::LogCapture;
using engine::Quaternion;
using engine::Vector3;
using gear_test::EventLog;
using gear_test::GearWorld;
using Gear = KORV::UniversalWheelLandingGear;

constexpr float kWeight = gear_test::kVehicleMass * 9.81f;

float SignedAngle(float deg) { return deg > 180.0f ? deg - 360.0f : deg; }

TEST(LandingGearOnGround, OrbiterRestsLevelWithTheStaticLoadOnEachStrut) {
    GearWorld w;
    w.SnapLegs();
    w.ArmAndDeployGear();
    EventLog events(w.gear(), w.world);
    // Parked: brakes on, so that the free-rolling tyres do not creep.
    w.gear().SetWheelBrakes(1.0f, 1.0f);
    w.Place(3.62f);
    w.Steps(180 * 6);

    // The weight splits by the lever arms of the two gear positions.
    const KORV::OrbiterWheelValues main = KORV::OrbiterGearValues::LeftMain();
    const KORV::OrbiterWheelValues noseValues = KORV::OrbiterGearValues::Nose();
    const float wheelbase = noseValues.mount.z - main.mount.z;
    const float noseLoad = kWeight * (-main.mount.z) / wheelbase;
    const float mainLoad = (kWeight - noseLoad) * 0.5f;
    EXPECT_NEAR(w.parts.leftMainWheel->force, mainLoad, 0.01f * mainLoad);
    EXPECT_NEAR(w.parts.rightMainWheel->force, mainLoad, 0.01f * mainLoad);
    EXPECT_NEAR(w.parts.noseWheel->force, noseLoad, 0.01f * noseLoad);
    const float mainCompression = mainLoad / main.springRate;
    EXPECT_NEAR(w.parts.leftMainWheel->Compression(), mainCompression, 0.01f);
    EXPECT_NEAR(w.parts.noseWheel->Compression(), noseLoad / noseValues.springRate, 0.01f);
    // Level, with the centre of mass where the compressed main struts put it.
    const float restHeight = -(main.mount.y - main.suspensionTravel * (1.0f - mainCompression) - main.radius);
    EXPECT_NEAR(w.body->position().y, restHeight, 0.01f);
    const Vector3 e = w.body->rotation().eulerAngles();
    EXPECT_NEAR(SignedAngle(e.x), 0.0f, 0.2f);
    EXPECT_NEAR(SignedAngle(e.z), 0.0f, 0.2f);
    EXPECT_LT(w.body->velocity().magnitude(), 0.005f);

    Gear& gear = w.gear();
    EXPECT_TRUE(gear.WOW());
    EXPECT_TRUE(gear.WONG());
    EXPECT_TRUE(gear.GearContactML());
    EXPECT_TRUE(gear.GearContactMR());
    EXPECT_TRUE(gear.GearContactN());
    float left = 0.0f, right = 0.0f, nose = 0.0f;
    gear.GetMaxGearLoad(left, right, nose);
    EXPECT_GE(left, 0.99f * mainLoad);
    EXPECT_GE(nose, 0.99f * noseLoad);
    // Well inside the score's strut limits (220,000 lbf main, 90,000 lbf nose).
    EXPECT_LT(left * 0.22473188f, 220000.0f * 0.5f);
    EXPECT_LT(right * 0.22473188f, 220000.0f * 0.5f);
    EXPECT_LT(nose * 0.22473188f, 90000.0f * 0.6f);
    EXPECT_NEAR(gear.LeftWheelData().currentLoad, mainLoad, 0.01f * mainLoad);
    // Each event once; the wheels stand still.
    EXPECT_EQ(events.main.size(), 1u);
    EXPECT_EQ(events.nose.size(), 1u);
    EXPECT_EQ(events.stop.size(), 1u);
    EXPECT_TRUE(gear.WheelsStopped());
}

TEST(LandingGearOnGround, TouchdownEventsFireOnceInTheOrderTheWheelsTouch) {
    struct Case {
        const char* what;
        float pitch;  // degrees, nose up positive
        bool noseFirst;
    };
    for (const Case c : {Case{"nose first", -4.0f, true}, Case{"mains first", 8.0f, false}}) {
        GearWorld w;
        w.SnapLegs();
        w.ArmAndDeployGear();
        w.gear().SetRunwayCenterline(&w.ground->transform());
        w.Steps(1);
        EventLog events(w.gear(), w.world);
        bool mainWheelsDownAtFirstEvent = true;
        w.gear().MainGearTouchdown().Add([&](KORV::ILandingGear* sender) {
            EXPECT_EQ(sender, &w.gear());
            const Gear& g = w.gear();
            mainWheelsDownAtFirstEvent = g.LeftWheelData().weightOnWheel || g.RightWheelData().weightOnWheel;
        });
        // Pitch about the x axis: Euler x positive turns the nose down.
        const Quaternion attitude = Quaternion::Euler(-c.pitch, 0.0f, 0.0f);
        // Lowest tyre 5 cm above the runway, sinking at 1 m/s.
        float lowest = 1e9f;
        for (const auto& v : {KORV::OrbiterGearValues::Nose(), KORV::OrbiterGearValues::LeftMain()}) {
            const Vector3 bottom = v.mount - Vector3{0.0f, v.suspensionTravel + v.radius, 0.0f};
            lowest = std::min(lowest, (attitude * bottom).y);
        }
        LogCapture log;
        w.Place(0.05f - lowest, attitude, {0.0f, -1.0f, 60.0f});
        w.Steps(180 * 4);

        ASSERT_EQ(events.main.size(), 1u) << c.what;
        ASSERT_EQ(events.nose.size(), 1u) << c.what;
        EXPECT_TRUE(w.gear().WOW());
        EXPECT_TRUE(w.gear().WONG());
        if (c.noseFirst) {
            EXPECT_EQ(events.main[0], events.nose[0]) << c.what;
            EXPECT_FALSE(mainWheelsDownAtFirstEvent);
        } else {
            EXPECT_LT(events.main[0], events.nose[0]) << c.what;
            EXPECT_TRUE(mainWheelsDownAtFirstEvent);
        }
        // Touchdown lines name the wheel; the wheels' centre-line distances are small.
        EXPECT_EQ(log.Count(" touched down at "), 3) << c.what;
        for (const char* wheel : {"NoseGearWheel", "MainGearLeftWheel", "MainGearRightWheel"})
            EXPECT_EQ(log.Count(std::string(wheel) + " touched down at "), 1) << wheel;
        EXPECT_LT(w.gear().MaxDistanceToCenterline(), 0.05f);
        // Touchdown in the centre-line frame: on the line, where the wheel was then.
        const Vector3 td = w.gear().LeftWheelData().touchdownPosition;
        EXPECT_NEAR(td.x, 0.0f, 0.05f);
        EXPECT_NEAR(td.y, KORV::OrbiterGearValues::LeftMain().radius, 0.05f);
        EXPECT_GT(td.z, -4.0f);
    }
}

TEST(LandingGearOnGround, ContactFlagsFollowEachWheelAndLiftOffMarksABounce) {
    GearWorld w;
    w.SnapLegs();
    Gear& gear = w.gear();
    // Stowed gear: no contact reported even where the body sits low.
    w.Place(3.0f);
    w.Steps(2);
    EXPECT_FALSE(gear.GearContactML() || gear.GearContactMR() || gear.GearContactN());

    w.ArmAndDeployGear();
    w.Place(3.6f);
    w.Steps(180 * 2);
    ASSERT_TRUE(gear.GearContactML() && gear.GearContactMR() && gear.GearContactN());

    // Rolled onto one main wheel: only that wheel reports contact.
    const Quaternion roll = Quaternion::Euler(0.0f, 0.0f, 4.0f);
    const bool leftLower =
        (roll * KORV::OrbiterGearValues::LeftMain().mount).y < (roll * KORV::OrbiterGearValues::RightMain().mount).y;
    const float bottom = std::min((roll * KORV::OrbiterGearValues::LeftMain().mount).y,
                                  (roll * KORV::OrbiterGearValues::RightMain().mount).y) -
                         0.965f;
    w.body->SetUseGravity(false);
    w.body->SetIsKinematic(true);
    w.Place(-0.1f - bottom, roll);
    w.Steps(1);
    EXPECT_EQ(gear.GearContactML(), leftLower);
    EXPECT_EQ(gear.GearContactMR(), !leftLower);
    EXPECT_FALSE(gear.GearContactN());

    // Lifted clear: every flag drops, each wheel is marked bounced and unloaded.
    w.Place(8.0f);
    w.Steps(1);
    EXPECT_FALSE(gear.GearContactML() || gear.GearContactMR() || gear.GearContactN());
    for (Gear::WheelData* d : {&gear.LeftWheelData(), &gear.RightWheelData(), &gear.NoseWheelData()}) {
        EXPECT_TRUE(d->bounced);
        EXPECT_EQ(d->currentLoad, 0.0f);
        EXPECT_GT(d->maxLoad, 0.0f);
        EXPECT_TRUE(d->weightOnWheel);
    }
    EXPECT_TRUE(gear.WOW());
}

TEST(LandingGearOnGround, WheelsStopWaitsUntilLockedWheelsStopSliding) {
    GearWorld w;
    w.SnapLegs();
    w.ArmAndDeployGear();
    Gear& gear = w.gear();
    EventLog events(gear, w.world);
    // Every wheel locked: no spin at all while the orbiter slides on.
    gear.MaxBrakeTorque = 1e12f;
    gear.SetWheelBrakes(1.0f, 1.0f);
    w.parts.noseWheel->axisBrake = 1e12f;
    w.Place(3.57f, Quaternion::identity(), {0.0f, 0.0f, 6.0f});
    // Sliding speed of the tyres over the ground when the event comes.
    float speedAtStop = -1.0f;
    gear.WheelsStop().Add([&](KORV::ILandingGear*) {
        speedAtStop = 0.0f;
        for (const KORV::UniversalWheel* wheel : {w.parts.leftMainWheel, w.parts.rightMainWheel, w.parts.noseWheel})
            speedAtStop = std::max(speedAtStop, std::fabs(Vector3::Dot(w.body->GetPointVelocity(wheel->WheelPos()),
                                                                       wheel->transform().forward())));
    });
    bool slidLocked = false;
    for (int i = 0; i < 180 * 8; ++i) {
        w.Steps(1);
        const float spin = std::fabs(w.parts.leftMainWheel->RPM()) + std::fabs(w.parts.rightMainWheel->RPM()) +
                           std::fabs(w.parts.noseWheel->RPM());
        if (gear.WONG() && spin < 1.0f && w.body->velocity().magnitude() > 1.0f) slidLocked = true;
    }
    EXPECT_TRUE(slidLocked);  // the case that must not count as stopped
    ASSERT_EQ(events.stop.size(), 1u);
    EXPECT_GE(speedAtStop, 0.0f);
    EXPECT_LT(speedAtStop, 0.05f);
    EXPECT_TRUE(gear.WheelsStopped());
}

}  // namespace

namespace {

TEST(LandingGearOnGround, FullBrakesSlowTheOrbiterAtAboutTenFeetPerSecondSquaredWithoutLocking) {
    GearWorld w;
    w.SnapLegs();
    w.ArmAndDeployGear();
    EventLog events(w.gear(), w.world);
    w.Place(3.563f, Quaternion::identity(), {0.0f, 0.0f, 30.0f});
    w.Steps(90);
    EXPECT_TRUE(events.stop.empty());
    w.gear().SetWheelBrakes(1.0f, 1.0f);
    const float before = w.body->velocity().z;
    w.Steps(180);
    const float deceleration = (before - w.body->velocity().z) * 3.28084f;  // ft/s^2 over 1 s
    EXPECT_GT(deceleration, 9.0f);
    EXPECT_LT(deceleration, 12.5f);  // the braked mains carry 90 % of the weight
    // The braked tyres still turn: they slip, they do not skid.
    EXPECT_GT(w.parts.leftMainWheel->RPM(), 100.0f);
    EXPECT_LT(w.parts.leftMainWheel->ForwardSlip(), 0.5f);
    w.Steps(180 * 12);
    EXPECT_LT(w.body->velocity().magnitude(), 0.05f);
    EXPECT_EQ(events.stop.size(), 1u);
}

}  // namespace

// Each wheel keeps the largest distance from the runway centre line of the
// roll-out, and its load follows the strut force through a one-tenth filter.
TEST(LandingGearOnGround, CentreLineDistanceIsARunningMaximumAndTheLoadIsSmoothed) {
    GearWorld w;
    w.SnapLegs();
    w.ArmAndDeployGear();
    w.gear().SetWheelBrakes(1.0f, 1.0f);
    w.gear().SetRunwayCenterline(&w.ground->transform());
    w.Place(3.62f);
    // The first contact step: the smoothed load is a tenth of the strut force.
    auto& left = w.gear().LeftWheelData();
    int steps = 0;
    while (!left.weightOnWheel && steps < 180) {
        w.Steps(1);
        ++steps;
    }
    ASSERT_TRUE(left.weightOnWheel);
    EXPECT_NEAR(left.currentLoad, 0.1f * w.parts.leftMainWheel->force, 1e-3f * w.parts.leftMainWheel->force + 1e-3f);
    float load = left.currentLoad;
    for (int i = 0; i < 5; ++i) {
        w.Steps(1);
        load = 0.9f * load + 0.1f * w.parts.leftMainWheel->force;
        EXPECT_NEAR(left.currentLoad, load, 1e-3f * load);
    }
    w.Steps(180 * 2);

    // Slide the vehicle 4 m to the right and back: the maximum stays at the far point.
    const float start = left.maxDistanceToCenterline;
    EXPECT_LT(start, 0.05f);
    for (const float x : {4.0f, 0.0f}) {
        Vector3 p = w.body->position();
        p.x = x;
        w.body->SetPosition(p);
        w.Steps(3);
    }
    EXPECT_NEAR(left.maxDistanceToCenterline, 4.0f, 0.05f);
    EXPECT_NEAR(w.gear().MaxDistanceToCenterline(), 4.0f, 0.05f);
    EXPECT_GE(w.gear().NoseWheelData().maxDistanceToCenterline, 3.95f);
}
