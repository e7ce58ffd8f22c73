#include "cockpit/PrimaryFlightDisplay.h"
#include "flight/records/Units.h"

#include <cmath>

#include "engine/core/Random.h"

namespace KORV::Instruments {

namespace {

using engine::Mathf;
using engine::Vector3;

constexpr float kFeetPerMetre = Units::FeetPerMetre;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kStandardGravity = 9.81f;
// HUD guidance offset (HUD units) of one unit of bank error.
constexpr float kGuidancePerBankError = 666.667f;
// A velocity this short or shorter has no direction.
constexpr float kMinSpeed = 1e-5f;

// asin in degrees of a component of a unit vector, kept inside asin's domain.
float AsinDegrees(float s) { return std::asin(Mathf::Clamp(s, -1.0f, 1.0f)) * kDegreesPerRadian; }

}  // namespace

PrimaryFlightDisplay PrimaryFlightDisplay::Compute(const PrimaryFlightDisplayInput& in) {
    if (!in.HasNavigation || !in.HasOutputChannels) return PrimaryFlightDisplay{};

    // Direction of the velocity in the body frame (x right, y up, z forward).
    const Vector3 body = in.WorldToBody.MultiplyVector(in.Velocity);
    const float speed = body.magnitude();
    const Vector3 u = speed > kMinSpeed ? body / speed : Vector3::zero();

    // Vertical acceleration: the specific force in the world frame plus gravity.
    const float verticalAcceleration = in.BodyToWorld.MultiplyVector(in.SpecificForce).y + in.Gravity.y;

    PrimaryFlightDisplay r;
    r.Heading = in.Attitude.heading;
    r.Pitch = in.Attitude.pitch;
    r.Roll = in.Attitude.roll;
    r.DAP = DisplayText();
    r.Throttle = "AUTO";
    r.Velocity = in.EquivalentAirspeedKts;
    r.Altitude = in.AltitudeFt;
    r.KEAS = in.OutputEquivalentAirspeedKts;
    // Air from below the nose (velocity pointing down in the body) is a positive
    // angle of attack; velocity to the right is a positive sideslip.
    r.Alpha = -AsinDegrees(u.y);
    r.Beta = AsinDegrees(u.x);
    r.Acceleration = in.SpecificForce.y / kStandardGravity;
    r.glideslopeError = in.GlideslopeIndicator * 0.5f;
    r.bankError = in.Guidance.x / kGuidancePerBankError;
    r.AltASL = in.Position.y * kFeetPerMetre;
    r.AltitudeDot = in.Velocity.y * kFeetPerMetre;
    r.AltitudeDoubleDot = verticalAcceleration * kFeetPerMetre;
    // No air data yet (no speed of sound): no Mach number rather than a division by zero.
    r.Mach = in.SpeedOfSound > 0.0f ? in.Airspeed / in.SpeedOfSound : 0.0f;
    return r;
}

PrimaryFlightDisplay PrimaryFlightDisplay::Lerp(const PrimaryFlightDisplay& a, const PrimaryFlightDisplay& b, float t) {
    const float c = Mathf::Min(Mathf::Max(t, 0.0f), 1.0f);
    auto mix = [c](float x, float y) { return x + (y - x) * c; };
    PrimaryFlightDisplay r;
    r.Heading = mix(a.Heading, b.Heading);
    r.Pitch = mix(a.Pitch, b.Pitch);
    r.Roll = mix(a.Roll, b.Roll);
    r.AdfHeading = mix(a.AdfHeading, b.AdfHeading);
    r.AdfOffset = mix(a.AdfOffset, b.AdfOffset);
    r.Velocity = mix(a.Velocity, b.Velocity);
    r.Alpha = mix(a.Alpha, b.Alpha);
    r.Altitude = mix(a.Altitude, b.Altitude);
    r.VerticalSpeed = mix(a.VerticalSpeed, b.VerticalSpeed);
    r.Acceleration = mix(a.Acceleration, b.Acceleration);
    r.DeltaIncline = mix(a.DeltaIncline, b.DeltaIncline);
    r.XTrack = mix(a.XTrack, b.XTrack);
    r.KEAS = mix(a.KEAS, b.KEAS);
    r.Beta = mix(a.Beta, b.Beta);
    r.glideslopeError = mix(a.glideslopeError, b.glideslopeError);
    r.groundtrackError = mix(a.groundtrackError, b.groundtrackError);
    r.bankError = mix(a.bankError, b.bankError);
    r.AltASL = mix(a.AltASL, b.AltASL);
    r.AltitudeDot = mix(a.AltitudeDot, b.AltitudeDot);
    r.AltitudeDoubleDot = mix(a.AltitudeDoubleDot, b.AltitudeDoubleDot);
    r.Mach = mix(a.Mach, b.Mach);
    // The unclamped fraction decides: the texts switch just past halfway.
    const PrimaryFlightDisplay& texts = t > 0.5f ? b : a;
    r.DAP = texts.DAP;
    r.Throttle = texts.Throttle;
    return r;
}

PrimaryFlightDisplay PrimaryFlightDisplay::GenerateRandom() {
    using engine::Random;
    auto draw = [](int lowest, int beyond) { return static_cast<float>(Random::Range(lowest, beyond)); };
    PrimaryFlightDisplay r;
    // Drawn in this order, so that a given generator state always gives the same record.
    r.Velocity = draw(0, 500);
    r.Heading = draw(0, 360);
    r.Pitch = draw(-60, 60);
    r.Roll = draw(-70, 70);
    r.AdfHeading = draw(0, 360);
    r.AdfOffset = draw(-1, 1);
    r.Altitude = draw(0, 500000);
    const float n = draw(0, 4000);
    r.KEAS = draw(0, 13320);
    r.Alpha = draw(-90, 90);
    const float f = Random::Range(0.2f, 1.0f);
    r.VerticalSpeed = f * r.Velocity;
    r.DeltaIncline = n / 0.01f;
    r.DAP = "AUTO";
    r.Throttle = "AUTO";
    return r;
}

}  // namespace KORV::Instruments
