// The flight values that the cockpit instrument faces show (the multifunction
// display page and the analog faces). The orbiter fills one record every running
// physics step from a PrimaryFlightDisplayInput; every replay frame keeps a copy
// (as "pfdConfig"), and during a replay the record is interpolated between two
// frames with Lerp. Field names and order are the replay files' member names and
// order; several fields are carried but always 0.
#pragma once

#include "cockpit/DisplayText.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "flight/records/VehicleRecords.h"

namespace KORV {

namespace Instruments {

struct PrimaryFlightDisplayInput;

// A plain value: copying it allocates nothing (its texts are shared constants).
struct PrimaryFlightDisplay {
    float Heading = 0.0f;            // degrees
    float Pitch = 0.0f;              // degrees
    float Roll = 0.0f;               // degrees
    float AdfHeading = 0.0f;         // always 0
    float AdfOffset = 0.0f;          // always 0
    float Velocity = 0.0f;           // equivalent airspeed of the navigation, knots
    float Alpha = 0.0f;              // angle of attack, degrees
    float Altitude = 0.0f;           // runway-frame altitude, feet
    float VerticalSpeed = 0.0f;      // always 0
    float Acceleration = 0.0f;       // normal load factor, g
    float DeltaIncline = 0.0f;       // always 0
    float XTrack = 0.0f;             // always 0
    DisplayText DAP;                 // no text
    DisplayText Throttle;            // "AUTO"
    float KEAS = 0.0f;               // output channels' equivalent airspeed, knots
    float Beta = 0.0f;               // sideslip, degrees
    float glideslopeError = 0.0f;    // half the HUD's glideslope dots
    float groundtrackError = 0.0f;   // always 0
    float bankError = 0.0f;          // HUD guidance x / 666.667
    float AltASL = 0.0f;             // world height, feet
    float AltitudeDot = 0.0f;        // vertical speed, feet per second
    float AltitudeDoubleDot = 0.0f;  // vertical acceleration, feet per second squared
    float Mach = 0.0f;

    // The record of one running step. Without navigation or output channels it is
    // the default record (all 0, no texts).
    static PrimaryFlightDisplay Compute(const PrimaryFlightDisplayInput& input);

    // The numbers interpolated from a to b (t clamped to 0..1); both texts come
    // from b when t > 0.5 and from a otherwise.
    static PrimaryFlightDisplay Lerp(const PrimaryFlightDisplay& a, const PrimaryFlightDisplay& b, float t);

    // A random demonstration record, drawn from the engine's shared generator.
    static PrimaryFlightDisplay GenerateRandom();

    friend bool operator==(const PrimaryFlightDisplay&, const PrimaryFlightDisplay&) = default;
};

// Everything Compute reads of the vehicle in one running step.
struct PrimaryFlightDisplayInput {
    bool HasNavigation = false;
    bool HasOutputChannels = false;
    // Navigation.
    float AltitudeFt = 0.0f;
    float EquivalentAirspeedKts = 0.0f;
    // Output channels.
    AttitudeDirection Attitude;
    float OutputEquivalentAirspeedKts = 0.0f;
    // Head-up display record.
    float GlideslopeIndicator = 0.0f;  // dots
    engine::Vector2 Guidance;          // HUD units
    // Rigid body and transform (before this step's integration).
    engine::Vector3 Position;  // world, metres
    engine::Vector3 Velocity;  // world, m/s
    engine::Matrix4x4 WorldToBody = engine::Matrix4x4::identity();
    engine::Matrix4x4 BodyToWorld = engine::Matrix4x4::identity();
    engine::Vector3 SpecificForce;                // body frame, m/s^2
    engine::Vector3 Gravity{0.0f, -9.81f, 0.0f};  // the engine's, m/s^2
    // Air.
    float Airspeed = 0.0f;      // m/s
    float SpeedOfSound = 0.0f;  // m/s
};

SHUTTLE_JSON_RECORD(PrimaryFlightDisplay, Heading, Pitch, Roll, AdfHeading, AdfOffset, Velocity, Alpha, Altitude,
                    VerticalSpeed, Acceleration, DeltaIncline, XTrack, DAP, Throttle, KEAS, Beta, glideslopeError,
                    groundtrackError, bankError, AltASL, AltitudeDot, AltitudeDoubleDot, Mach)

}  // namespace Instruments
}  // namespace KORV
