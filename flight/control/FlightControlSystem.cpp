/*
 * ProcessInputs runs one step in a fixed order: the automation writes gear and autoland values
 * into the pilot's channels, ApplyControlLaws turns those into mCommands, and the ground logic
 * then overrides part of the result. The laws copy many pilot channels straight across, so a
 * ground override made before them would be lost. Commands, last attitude and rates, speed error
 * and brake command persist between steps, and the augmented law adds to the previous commands
 * instead of computing them afresh.
 */
#include "flight/control/FlightControlSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "flight/guidance/Navigation.h"

using engine::Mathf;
using engine::Vector3;

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// The trim falls from about 0.096 closed to -0.078 fully open and changes sign between entries 74
// and 75.
const std::array<float, 101> FlightControlSystem::PitchTrimTable = {
    0.095925f,  0.095917f,  0.095887f,  0.095831f,  0.095748f,  0.095635f,  0.095493f,  0.095318f,  0.095112f,
    0.094872f,  0.094599f,  0.094290f,  0.093947f,  0.093567f,  0.093152f,  0.092700f,  0.092211f,  0.091687f,
    0.091125f,  0.090524f,  0.089887f,  0.089211f,  0.088499f,  0.087748f,  0.086959f,  0.086132f,  0.085269f,
    0.084366f,  0.083426f,  0.082449f,  0.081434f,  0.080380f,  0.079167f,  0.078166f,  0.077002f,  0.075803f,
    0.074567f,  0.073296f,  0.071988f,  0.070645f,  0.069269f,  0.067855f,  0.066404f,  0.064916f,  0.063388f,
    0.061805f,  0.060197f,  0.058561f,  0.056868f,  0.055164f,  0.053387f,  0.051606f,  0.049754f,  0.047888f,
    0.045969f,  0.044022f,  0.042036f,  0.040005f,  0.037955f,  0.035842f,  0.033723f,  0.031533f,  0.029335f,
    0.027079f,  0.024803f,  0.022484f,  0.020129f,  0.017747f,  0.015316f,  0.012872f,  0.010367f,  0.007854f,
    0.005281f,  0.002695f,  0.000063f,  -0.002594f, -0.005283f, -0.008010f, -0.010757f, -0.013551f, -0.016356f,
    -0.019216f, -0.022086f, -0.024999f, -0.027932f, -0.030897f, -0.033892f, -0.036909f, -0.039961f, -0.043028f,
    -0.046136f, -0.049256f, -0.052413f, -0.055586f, -0.058788f, -0.062011f, -0.065256f, -0.068527f, -0.071816f,
    -0.075130f, -0.078459f,
};

// The automatic speedbrake adds to its previous value, so this is where its first step starts
// from.
FlightControlSystem::FlightControlSystem() { mCommands.Speedbrake = 0.5f; }

// A single turn is added or removed, which is enough for angles kept within one 360 degree range.
// From 359 to 1 the raw difference is -358, which becomes 2, or 100 degrees per second at dt =
// 0.02. dt must not be zero.
Vector3 FlightControlSystem::AngleRates(Vector3 angles, Vector3 previous, float dt) {
    Vector3 r;
    for (int i = 0; i < 3; ++i) {
        float d = angles[i] - previous[i];
        if (d < -180.0f) d += 360.0f;
        if (d > 180.0f) d -= 360.0f;
        r[i] = d / dt;
    }
    return r;
}

// The power is taken of the magnitude because squaring would lose the sign: -0.5 with p = 2 gives
// -0.25.
float FlightControlSystem::ShapeInput(float x, float p) { return Mathf::Sign(x) * std::pow(std::fabs(x), p); }

void FlightControlSystem::ProcessInputs(KORV::InputChannels& P, const KORV::FlightControlInput& vehicle, float dt) {
    // Both checks come before the first write, so a throw leaves the channels and the commands as
    // they were.
    if (!P.AutoPilot) throw std::logic_error("FlightControlSystem: the pilot channels have no AutoPilot");
    const KORV::Navigation* nav = vehicle.Navigation;
    if (!nav) throw std::logic_error("FlightControlSystem: the flight has no navigation");
    const KORV::AutoPilotConfiguration& ap = *P.AutoPilot;
    const bool wow = vehicle.WOW;
    const bool wong = vehicle.WONG;
    const float a = nav->AltitudeFt;
    const float eas = nav->EquivalentAirspeedKts;
    const TaemGuidance& g = nav->mGuidance;
    KORV::InputChannels& C = mCommands;

    // Gear automation.
    if (ap.ArmGear) P.ArmGear = a < 3000.0f;
    // This is an assignment on every step, not a latch: above the height it also overwrites the
    // pilot's own setting with false.
    if (ap.DeployGear) P.DeployGear = a < 300.0f;

    // Autoland.
    if (ap.FullAutoland) {
        // A bank error of 20 degrees gives a roll input of 1.
        P.Roll = 0.05f * (g.mBankCommand - nav->mVehicleAttitude.roll);
        float p = 0.2f * g.mVerticalCommand + 0.8f * g.mVerticalCommandDelta;
        // The added bias shrinks with height: about 0.34 at 1900 ft, 0.13 at 300 ft and -0.03 at
        // zero.
        if (a < 1900.0f) p = p + 6.172839e-8f * a * a + 0.0005f * std::min(300.0f, a) - 0.03f;
        // The blend is 0 from 90 ft up and 1 from 45 ft down. It fades guidance out in favour of
        // holding a vertical speed, whose target itself eases from -5 to -0.5; halfway, at 67.5
        // ft, the target is -2.75.
        const float t = std::clamp((90.0f - a) / 45.0f, 0.0f, 1.0f);
        const float verticalSpeed = nav->mVelocity.y;
        P.Pitch = Lerp(p, 0.05f * (Lerp(-5.0f, -0.5f, t) - verticalSpeed), t);
        // On the main wheels this replaces the flare command: -0.4 at 185 knots, easing to -0.2 at
        // 155 and below.
        if (wow && eas < 185.0f) P.Pitch = Lerp(-2.0f, -1.0f, std::clamp((185.0f - eas) / 30.0f, 0.0f, 1.0f)) / 5.0f;
        // Once the nose wheel is down the bank correction steers instead, reaching the nosewheel
        // and the rudder through Yaw further down.
        if (wong) P.Yaw = P.Roll;
    }

    ApplyControlLaws(P, vehicle, *nav, dt);

    // Nose gear on the ground.
    if (wong) {
        // The laws have just copied the pilot's flag over this one, so the automatic value must be
        // set again on each step.
        if (ap.DeployChute == KORV::AutoPilotConfiguration::CHUTE_AUTO_MODE::LATE_DEPLOY) C.DeployChute = true;
        C.Roll = 0.0f;
        C.Pitch = -0.2857f;
        C.Nosewheel = P.Yaw;
        const float z = nav->mPositionFt.z;
        const float s = vehicle.LastVelocity.magnitude() * 1.9438444f;
        const Vector3 sf = vehicle.SpecificForce;
        // Horizontal specific force in ft/s^2, as a magnitude: it does not tell braking from
        // speeding up or from side force.
        const float d = std::sqrt(sf.x * sf.x + sf.z * sf.z) * 3.28084f;
        if (z > 0.0f) {
            // The brake command integrates towards 6 ft/s^2 below 40 knots and 9 below 140. At 30
            // knots and 4 ft/s^2 it grows by 0.2 per second. From 140 knots up it holds its value
            // until z passes 2500 ft, then goes to full.
            if (s < 40.0f) {
                mBrakeCommand += (6.0f - d) * 0.1f * dt;
            } else if (s < 140.0f) {
                mBrakeCommand += (9.0f - d) * 0.1f * dt;
            } else if (z > 2500.0f) {
                mBrakeCommand = 1.0f;
            }
        } else {
            mBrakeCommand = 0.0f;
        }
    } else {
        // Clearing it off the nose wheel makes the next contact start without brake left over from
        // an earlier one.
        mBrakeCommand = 0.0f;
    }

    // Main gear on the ground.
    if (wow) {
        C.Speedbrake = 1.0f;
        C.Roll = 0.0f;
        C.Rudder = P.Yaw;
        if (ap.ArmChute) C.ArmChute = true;
        if (ap.DeployChute == KORV::AutoPilotConfiguration::CHUTE_AUTO_MODE::NOMINAL_DEPLOY) C.DeployChute = true;
        if (ap.Wheelbrakes) {
            // Yaw brakes the wheels unequally: a command of 0.5 with Yaw 0.4 gives 0.3 left and
            // 0.7 right. The sums can leave 0..1, hence the clamps below.
            C.WheelbrakeLeft = mBrakeCommand - 0.5f * P.Yaw;
            C.WheelbrakeRight = mBrakeCommand + 0.5f * P.Yaw;
        } else {
            C.WheelbrakeLeft = P.WheelbrakeLeft;
            C.WheelbrakeRight = P.WheelbrakeRight;
        }
        C.WheelbrakeLeft = std::clamp(C.WheelbrakeLeft, 0.0f, 1.0f);
        C.WheelbrakeRight = std::clamp(C.WheelbrakeRight, 0.0f, 1.0f);
    } else {
        C.WheelbrakeLeft = 0.0f;
        C.WheelbrakeRight = 0.0f;
    }

    if (ap.JettisonChute && eas < 55.0f) C.JettisonChute = true;
}

// Dereferences P.AutoPilot unchecked; ProcessInputs tests it first, and a direct caller must do
// the same. Under augmentation the scaled and limited roll is written back into P.
void FlightControlSystem::ApplyControlLaws(KORV::InputChannels& P, const KORV::FlightControlInput& vehicle,
                                           const KORV::Navigation& nav, float dt) {
    const KORV::AutoPilotConfiguration& ap = *P.AutoPilot;
    KORV::InputChannels& C = mCommands;
    const Vector3 attitude{nav.mVehicleAttitude.roll, nav.mVehicleAttitude.pitch, nav.mVehicleAttitude.heading};

    if (ap.StabilityAugmentation || ap.FullAutoland) {
        Vector3 r = AngleRates(attitude, mLastAttitude, dt);
        Vector3 k = (r - mLastRates) / dt;
        const float roll = attitude.x;
        // Limits bank to 55 degrees using the bank expected one second ahead. At 45 degrees and no
        // roll rate the input is held to 0.5 at most; at 60 the upper bound is -0.25, which rolls
        // the vehicle back.
        P.Roll = std::clamp(0.75f * P.Roll, std::clamp((-55.0f - roll - r.x) / 20.0f, -1.0f, 1.0f),
                            std::clamp((55.0f - roll - r.x) / 20.0f, -1.0f, 1.0f));
        // There is no earlier attitude to difference against yet, so the damping terms below start
        // from zero rates.
        if (mFirstStep) {
            r = Vector3::zero();
            k = Vector3::zero();
            mAuthority = 0.0f;
            mFirstStep = false;
        }
        mAuthority = std::min(1.0f, mAuthority + dt);
        mLastAttitude = attitude;
        mLastRates = r;

        const float rollRad = roll * Mathf::Deg2Rad;
        const float c = std::cos(rollRad);
        const Vector3 v = vehicle.BodyVelocity;
        const float V = std::max(MIN_TURN_SPEED, std::sqrt(v.x * v.x + v.z * v.z));
        // Each error is the wanted rate less the measured rate and a share of the angular
        // acceleration, which damps the response. P.Roll = 0.5 asks for 20 degrees per second.
        const float er = 40.0f * P.Roll - r.x - 0.4f * k.x;
        const float ep = 5.0f * c * c * P.Pitch - r.y - 0.3f * k.y;
        // The wanted yaw rate is that of a coordinated turn, g tan(bank) / V in degrees: about 3.2
        // per second at 30 degrees and 100 m/s.
        const float ey = 0.5f * (57.29578f * 9.81f * std::tan(rollRad) / V - r.z) - 0.2f * k.z;

        // The commands are integrated, with a small constant push by the error's sign so that
        // slight errors still move the surface. An error of 10 at dt = 0.02 adds 0.04 + 0.002.
        C.Roll += 0.2f * er * dt;
        C.Roll += er > 0.0f ? 0.1f * dt : -0.1f * dt;
        C.Pitch += 0.2f * ep * dt;
        C.Pitch += ep > 0.0f ? 0.1f * dt : -0.1f * dt;
        C.Rudder += 0.2f * ey * dt;
        C.Rudder += ey > 0.0f ? 0.01f * dt : -0.01f * dt;

        const float auth = std::max(0.0f, mAuthority);
        // Authority grows from 0 to 1 over the first second and scales the whole accumulated
        // command, not just this step's addition.
        C.Roll = std::clamp(auth * C.Roll, -0.8f, 0.8f);
        C.Pitch = std::clamp(auth * C.Pitch, -0.8f, 0.8f);
        C.Rudder = std::clamp(auth * C.Rudder, -0.8f, 0.8f);
        // Roll has priority over pitch: with both at 0.8, pitch is cut to 0.36 * 0.8 = 0.288.
        if (C.Pitch * C.Pitch > 1.0f - C.Roll * C.Roll) C.Pitch = (1.0f - C.Roll * C.Roll) * C.Pitch;
        C.Yaw = P.Yaw;
    } else {
        C.Pitch = ShapeInput(P.Pitch, 2.0f);
        C.Roll = ShapeInput(P.Roll, 2.0f);
        C.Rudder = ShapeInput(P.Rudder, 2.0f);
        C.Yaw = ShapeInput(P.Yaw, 2.0f);
    }

    const float a = nav.AltitudeFt;
    const float eas = nav.EquivalentAirspeedKts;
    if (ap.Speedbrake) {
        const float reference = std::min(0.9f * nav.mSonicEasKts, nav.mProfile.ReferenceAirspeed);
        const float e = eas - reference;
        // Smoothed rate of the speed error; at dt = 0.01 it keeps 97% of the old value. It needs
        // the previous error, so mLastSpeedError is updated only afterwards.
        mSpeedErrorRate =
            (1.0f - 3.0f * dt) * mSpeedErrorRate + 3.0f * dt * (e - mLastSpeedError) / std::min(0.01f, dt);
        mLastSpeedError = e;
        if (a > 2900.0f) {
            // Flying too fast opens the speedbrake: 20 knots over with a steady error adds 0.5 per
            // second.
            C.Speedbrake = std::clamp(C.Speedbrake + (0.1f * e + 0.1f * mSpeedErrorRate) * dt * 0.25f, 0.0f, 1.0f);
        } else {
            C.Speedbrake = 0.23f;
        }
    } else {
        C.Speedbrake = P.Speedbrake;
    }

    C.Wind = P.Wind;
    C.AutoPilot = P.AutoPilot;
    C.ArmChute = P.ArmChute;
    C.ArmGear = P.ArmGear;
    C.DeployChute = P.DeployChute;
    C.DeployGear = P.DeployGear;
    C.JettisonChute = P.JettisonChute;
    // ProcessInputs sets both brakes again after this call, so the copy counts only when the laws
    // are run on their own.
    if (!ap.Wheelbrakes) {
        C.WheelbrakeLeft = P.WheelbrakeLeft;
        C.WheelbrakeRight = P.WheelbrakeRight;
    }
    C.Nosewheel = P.Nosewheel;
    C.ActiveHydraulicsSystems = P.ActiveHydraulicsSystems;
}
