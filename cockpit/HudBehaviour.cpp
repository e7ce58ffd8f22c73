#include "cockpit/HudBehaviour.h"
#include "cockpit/CockpitVehicle.h"
#include "flight/records/Units.h"

#include <cmath>

namespace KORV {

namespace {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using Visibility = HudBehaviour::ElementVisibility;

// HUD units per unit of tangent from the eye.
constexpr float kProjectionDistance = 8000.0f;
// Beyond this distance from the centre the guidance symbol is cut back and flashes.
constexpr float kMaxGuidanceOffset = 669.375f;
constexpr float kKnotsPerMetrePerSecond = Units::KnotsPerMetrePerSecond;
constexpr float kStandardGravity = 9.81f;
// The cage opens over 5 s once the pre-final phase begins.
constexpr float kCageOpeningRate = 0.2f;
// "GR-DN" shows for this long after the gear first locks down.
constexpr float kGearDownShownSeconds = 5.0f;
// Below this forward speed in the display's frame (m/s) the flight path has no
// point ahead to project onto; the velocity vector then holds its last place.
constexpr float kMinForwardSpeed = 1e-3f;

bool InFinalPhases(TAEM_PHASE phase) { return phase >= TAEM_PHASE::PREFNL && phase <= TAEM_PHASE::FLARE; }

// The phase text: the four quadrants of the cone read as "HDG".
DisplayText PhaseText(TAEM_PHASE phase) {
    switch (phase) {
        case TAEM_PHASE::STURN: return "STURN";
        case TAEM_PHASE::ACQ: return "ACQ";
        case TAEM_PHASE::HDG:
        case TAEM_PHASE::HDG360:
        case TAEM_PHASE::HDG270:
        case TAEM_PHASE::HDG180:
        case TAEM_PHASE::HDG90: return "HDG";
        case TAEM_PHASE::PREFNL: return "PREFNL";
        case TAEM_PHASE::CAPT: return "CAPT";
        case TAEM_PHASE::OGS: return "OGS";
        case TAEM_PHASE::FLARE: return "FLARE";
        case TAEM_PHASE::FNLFLR: return "FNLFLR";
        case TAEM_PHASE::WOW: return "WOW";
    }
    return {};
}

}  // namespace

const engine::Matrix4x4 HudBehaviour::TiltMatrix =
    engine::Matrix4x4::Rotate(engine::Quaternion::Euler(-5.0f, 0.0f, 0.0f));

void HudBehaviour::ElementVisibility::UpdateBlink() {
    // std::fmod keeps the sign of the dividend (a truncated remainder).
    const float t = KorvTime::SimulatedTime();
    _blinkState = std::fmod(std::fabs(std::fmod(t, _blinkRate)), 0.5f) < 0.25f;
}

HudBehaviour::HudConfig HudBehaviour::HudConfig::Lerp(const HudConfig& a, const HudConfig& b, float t) {
    const float c = Mathf::Clamp01(t);
    HudConfig r = a;
    r.pitch = Mathf::Lerp(a.pitch, b.pitch, c);
    r.roll = Mathf::Lerp(a.roll, b.roll, c);
    r.velocityVector = Vector2::Lerp(a.velocityVector, b.velocityVector, c);
    r.velocityVectorIsCaged = Mathf::Lerp(a.velocityVectorIsCaged, b.velocityVectorIsCaged, c);
    r.speedbrakeCommand = Mathf::Lerp(a.speedbrakeCommand, b.speedbrakeCommand, c);
    r.speedbrakeActual = Mathf::Lerp(a.speedbrakeActual, b.speedbrakeActual, c);
    r.altitude = Mathf::Lerp(a.altitude, b.altitude, c);
    r.airspeed = Mathf::Lerp(a.airspeed, b.airspeed, c);
    r.groundspeed = Mathf::Lerp(a.groundspeed, b.groundspeed, c);
    r.flareAngle = Mathf::Lerp(a.flareAngle, b.flareAngle, c);
    r.guidance = Vector2::Lerp(a.guidance, b.guidance, c);
    r.normalAcceleration = Mathf::Lerp(a.normalAcceleration, b.normalAcceleration, c);
    r.glideslopeIndicator = Mathf::Lerp(a.glideslopeIndicator, b.glideslopeIndicator, c);
    return r;
}

void HudBehaviour::SetOrbiter(ICockpitVehicle* orbiter) { mOrbiter.Reset(orbiter); }

void HudBehaviour::UpdateConfig() {
    const ICockpitVehicle* orbiter = mOrbiter.get();
    if (!orbiter) return;
    HudInput input;
    if (orbiter->GatherHudInput(input)) UpdateConfig(input);
}

void HudBehaviour::UpdateConfig(const HudInput& in) {
    HudConfig& c = mHudConfig;
    const float alt = in.AltitudeFt;
    const TAEM_PHASE phase = in.Phase;

    // 1. Velocity in the body frame.
    const Vector3 v = in.WorldToLocal.MultiplyVector(in.Velocity);

    // 2. Declutter level from the altitude.
    if (AutoDeclutter) {
        if (alt < 4000.0f) {
            DeclutterLevel = 2;
        } else if (AutoDeclutterRunway && alt < 10000.0f) {
            DeclutterLevel = 1;
        } else {
            DeclutterLevel = 0;
        }
    }

    // 3, 4. Caged at the centre until the pre-final phase, then opening over 5 s.
    if (phase > TAEM_PHASE::HDG90) {
        mCageFactor = Mathf::Max(0.0f, mCageFactor - kCageOpeningRate * in.DeltaTime);
    } else {
        mCageFactor = 1.0f;
    }

    // 5. Visibility.
    const std::int32_t L = DeclutterLevel;
    c.showSpeedbrake = Visibility::on;
    c.showHorizon = Visibility::on;
    c.showBoresight = Visibility::on;
    c.showCss = Visibility::on;
    c.showAltitudeTape = L < 2;
    c.showAirspeedTape = L < 2;
    c.showGlideslopeIndicator = L < 2;
    c.showNormalAcceleration = L < 2 && phase < TAEM_PHASE::PREFNL;
    c.showDigitalAltitude = L == 2 && !in.WOW;
    c.showDigitalAirspeed = L == 2 && !in.WOW;
    c.showRunwayOverlay = L == 0;
    c.showPitchScales = L <= 1 || (in.WOW && !in.WONG);
    c.showTaemPhase = !in.WOW;
    c.showVelocityVector = !in.WOW;
    c.showGearStatus = Visibility::off;
    c.showRolloutSpeed = in.WOW;
    c.showGuidance = phase <= TAEM_PHASE::FLARE;
    c.showFlareIndicator = InFinalPhases(phase) && alt < 5400.0f && in.ReferenceFlightPathAngle > -0.5235988f;
    c.showOGSIndicator = InFinalPhases(phase) && alt > 1800.0f;

    // 6. Velocity vector: the flight path's direction in the tilted frame,
    // projected, then drawn toward the centre by the cage. Only a direction
    // ahead has a projection (at rest, or moving backwards, the last one holds).
    const Vector3 w = TiltMatrix.MultiplyVector(v);
    if (w.z > kMinForwardSpeed) {
        mLastVelocityVector = Vector2{w.x / w.z, w.y / w.z} * kProjectionDistance;
    }
    const Vector2 position = mLastVelocityVector;
    c.velocityVector = position + (Vector2::zero() - position) * Mathf::Clamp01(mCageFactor);

    // 7.
    c.taemPhase = PhaseText(phase);
    c.velocityVectorIsCaged = mCageFactor;

    // 8.
    c.roll = in.Attitude.roll;
    c.pitch = in.Attitude.pitch;
    c.altitudeIsRadar = true;
    c.airspeed = in.EquivalentAirspeedKts;
    c.groundspeed = in.Velocity.magnitude() * kKnotsPerMetrePerSecond;
    c.altitude = alt;
    c.speedbrakeCommand = in.SpeedbrakeCommand;
    c.speedbrakeActual = in.SpeedbrakePosition;
    c.flareAngle = in.ReferenceFlightPathAngle;
    c.rolloutSpeedIsGroundSpeed = in.WONG;

    // 9. Guidance symbol, kept where it was while the guidance is off.
    if (static_cast<bool>(c.showGuidance)) {
        Vector2 g = Vector2{(in.BankCommand - c.roll) * 0.002f, in.VerticalCommandScaled * 0.01f} * kProjectionDistance;
        const float length = g.magnitude();
        if (length > kMaxGuidanceOffset) {
            g = g * (kMaxGuidanceOffset / length);
            c.showGuidance = Visibility::flash;
        }
        c.guidance = g;
    }

    // 10. Gear status.
    if (alt < 300.0f && !in.GearDeployed) {
        c.showGearStatus = Visibility::flash;
        c.gearStatus = "GEAR";
    } else if (in.GearDeployed && !in.GearDownAndLocked) {
        c.showGearStatus = Visibility::on;
        c.gearStatus = "/GR//";
    } else if (in.GearDownAndLocked) {
        if (mGearDownLockedTime == 0.0f) mGearDownLockedTime = in.SimulatedTime;
        if (in.SimulatedTime < mGearDownLockedTime + kGearDownShownSeconds) {
            c.showGearStatus = Visibility::on;
            c.gearStatus = "GR-DN";
        }
    }

    // 11. Glideslope deviation in dots: 125 ft a dot at 5000 ft and below,
    // growing to 2500 ft a dot at 10000 ft and above.
    const float feetPerDot = Mathf::Clamp((alt - 5000.0f) * 2375.0f / 5000.0f + 125.0f, 125.0f, 2500.0f);
    c.glideslopeIndicator = Mathf::Clamp(in.GlideslopeErrorFt / feetPerDot, -2.0f, 2.0f);

    // 12.
    c.normalAcceleration = in.SpecificForce.y / kStandardGravity;

    // 13. Limits: the readouts flash while they are shown.
    const float airspeedLimit = in.GearDeployed ? 322.0f : 350.0f;
    if (c.airspeed > airspeedLimit && static_cast<bool>(c.showDigitalAirspeed)) {
        c.showDigitalAirspeed = Visibility::flash;
    }
    if ((c.normalAcceleration > 2.5f || c.normalAcceleration < -1.0f) && static_cast<bool>(c.showNormalAcceleration)) {
        c.showNormalAcceleration = Visibility::flash;
    }
}

}  // namespace KORV
