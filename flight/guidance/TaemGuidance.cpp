#include "flight/guidance/TaemGuidance.h"
#include "flight/records/Units.h"

#include <cmath>

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using KORV::TAEM_PHASE;

namespace {

constexpr float kFeetPerMetre = KORV::Units::FeetPerMetre;
constexpr float kMetresPerFoot = KORV::Units::MetresPerFoot;
constexpr float kGravity = 9.81f;
constexpr float kRadToDeg = 57.29578f;
// Closing speeds below this (m/s) give no time to roll in.
constexpr float kMinClosingSpeed = 1e-3f;
// The cone whose final leg is short enough that the pre-final phase starts at 2000 ft.
constexpr float kShortFinalCentreY = -21266.0f;

int Rank(TAEM_PHASE phase) { return static_cast<int>(phase); }

bool Before(TAEM_PHASE a, TAEM_PHASE b) { return Rank(a) < Rank(b); }

bool AtOrBefore(TAEM_PHASE a, TAEM_PHASE b) { return Rank(a) <= Rank(b); }

// Bank (degrees) that steers the lateral velocity `current` (m/s) towards a
// velocity proportional to the offset `offset` (m), limited by the ground speed
// `groundSpeed` and by the offset itself.
float SteerToLine(float offset, float current, float groundSpeed) {
    const float want = Mathf::Clamp(-0.15f * offset, -0.5f * groundSpeed, 0.5f * groundSpeed);
    const float limit = Mathf::Clamp(std::fabs(offset), 5.0f, 50.0f);
    return Mathf::Clamp(kRadToDeg * std::atan((want - current) * 0.5f / kGravity), -limit, limit);
}

// The first cone phase for an approach that joins the cone at `interceptAngle`.
TAEM_PHASE ConePhaseFor(float interceptAngle) {
    if (interceptAngle < 90.0f) return TAEM_PHASE::HDG90;
    if (interceptAngle < 180.0f) return TAEM_PHASE::HDG180;
    if (interceptAngle < 270.0f) return TAEM_PHASE::HDG270;
    if (interceptAngle < 360.0f) return TAEM_PHASE::HDG360;
    return TAEM_PHASE::HDG;
}

}  // namespace

void TaemGuidance::UpdateLateral(Vector3 velocity, Vector2 p, const KORV::HAC& hac, float interceptAngle) {
    // Turn angle still to fly around the cone.
    const Vector2 q = p - Vector2{hac.mCentreX, hac.mCentreY};
    float c = std::atan2(-q.y, -q.x * hac.mSide) * kRadToDeg;
    if (c < 0.0f) c += 360.0f;
    if (c <= 90.0f && Before(mPhase, TAEM_PHASE::HDG180) && interceptAngle > 90.0f) c += 360.0f;
    mHacTurnAngle = c;

    // At most one lateral phase step, by the phase at entry.
    switch (mPhase) {
        case TAEM_PHASE::HDG:
            if (c < 360.0f) mPhase = TAEM_PHASE::HDG360;
            break;
        case TAEM_PHASE::HDG360:
            if (c < 270.0f) mPhase = TAEM_PHASE::HDG270;
            break;
        case TAEM_PHASE::HDG270:
            if (c < 180.0f) mPhase = TAEM_PHASE::HDG180;
            break;
        case TAEM_PHASE::HDG180:
            if (c < 90.0f) mPhase = TAEM_PHASE::HDG90;
            break;
        case TAEM_PHASE::HDG90:
            if (c < 15.0f) mPhase = TAEM_PHASE::PREFNL;
            break;
        case TAEM_PHASE::PREFNL:
            if (c > 180.0f) mPhase = TAEM_PHASE::CAPT;
            break;
        default: break;
    }

    const float radius = hac.Radius(c);
    const float distance = q.magnitude();
    mHacRadiusError = distance - radius;

    // Bank that holds the spiral: radius error, radial rate error and the
    // bank of a coordinated turn at this radius.
    const Vector3 g{velocity.x, 0.0f, velocity.z};
    const float groundSpeed = g.magnitude() * kFeetPerMetre;
    const Vector3 tangent = hac.Tangent(c);
    const float along = Vector3::Dot(g, Vector3{tangent.x, 0.0f, tangent.y}) * kFeetPerMetre;
    const float radial = Vector3::Dot(g, Vector3{q.x, 0.0f, q.y}.normalized());
    const float a1 = std::atan(Mathf::Clamp((radius - distance) * 0.0375f, -100.0f, 100.0f) / 30.0f);
    const float wantRadialRate = c * along * (-2.0f) * hac.mRadiusGrowth * kRadToDeg / radius;
    const float a2 = std::atan(Mathf::Clamp(wantRadialRate - radial * kFeetPerMetre, -100.0f, 100.0f) / 30.0f);
    const float a3 = std::atan(-along * along / radius / kGravity / kFeetPerMetre);
    const float bankHac = Mathf::Clamp(30.0f * a1 + 30.0f * a2 + kRadToDeg * 0.97f * a3, -50.0f, 50.0f);

    // Bank onto the runway centre line.
    const float bankFinal = SteerToLine(p.x * kMetresPerFoot, velocity.x, groundSpeed);

    // Bank onto the straight line that joins the cone at the intercept angle.
    const Vector3 entry = hac.Position(interceptAngle);
    const Vector2 entryGround{entry.x, entry.y};
    const Vector3 entryTangent = hac.Tangent(interceptAngle);
    const Vector2 normal{-entryTangent.y, entryTangent.x};
    const float entryOffset = Vector2::Dot(normal, q - entryGround) * kMetresPerFoot;
    const float bankIntercept =
        SteerToLine(entryOffset, Vector2::Dot(normal, Vector2{velocity.x, velocity.z}), groundSpeed);

    const float finalRange = std::sqrt(p.x * p.x + (p.y + 6500.0f) * (p.y + 6500.0f));
    mSecondsToRollIn = 0.0f;

    float range = 0.0f;
    if (!Before(mPhase, TAEM_PHASE::HDG)) {
        range = hac.FinalLength() + hac.TrackLength(c);
    } else {
        const Vector2 k = q - entryGround;
        const float d = k.magnitude();
        if (c < interceptAngle + 10.0f) mPhase = ConePhaseFor(interceptAngle);
        // Speed towards the cone entry; no time when not moving towards or away.
        const float closing = Vector3::Dot(g, Vector3{k.x, 0.0f, k.y}.normalized());
        if (std::fabs(closing) > kMinClosingSpeed) mSecondsToRollIn = -kMetresPerFoot * d / closing;
        range = hac.FinalLength() + hac.TrackLength(interceptAngle) + d;
    }

    const float coneBank = -hac.mSide * bankHac;
    float bank = 0.0f;
    if (Before(mPhase, TAEM_PHASE::HDG)) {
        bank = -bankIntercept;
    } else if (AtOrBefore(mPhase, TAEM_PHASE::HDG90)) {
        const float w = Mathf::Clamp((c - interceptAngle) / 9.0f, 0.0f, 1.0f);
        bank = w * (-bankIntercept) + (1.0f - w) * coneBank;
    } else if (mPhase == TAEM_PHASE::PREFNL) {
        // Blend from the cone into the final over the last 15 degrees of turn;
        // the weight stays within 0..1 when the phase was entered by altitude
        // further round the cone.
        const float b = std::pow(Mathf::Clamp(c / 15.0f, 0.0f, 1.0f), 0.75f);
        bank = b * coneBank + (1.0f - b) * bankFinal;
        range = b * range + (1.0f - b) * finalRange;
    } else {
        bank = bankFinal;
        range = finalRange;
    }

    mRangeToGo = range;
    mBankCommandDelta = bank - mBankCommand;
    mBankCommand = bank;
    mBankCommandHalf = 0.5f * bank;
}

void TaemGuidance::Update(Vector3 positionFt, Vector3 velocity, ApproachProfile& profile, const KORV::HAC& hac,
                          float interceptAngle, float roll, Score::LandingData* data) {
    const float h = positionFt.y;
    UpdateLateral(velocity, Vector2{positionFt.x, positionFt.z}, hac, interceptAngle);

    mReferenceAltitude = profile.ReferenceAltitude(mRangeToGo);
    const float slope = profile.ReferenceSlope(mRangeToGo);

    // Vertical command: altitude error and sink-rate error against the
    // reference slope, with gains that grow as the vehicle descends.
    const float f = Mathf::Clamp((h - 14000.0f) / -10000.0f * 0.7f + 1.0f, 0.3f, 1.0f);
    const float m = Mathf::Clamp((h - 1000.0f) / -3000.0f + 2.0f, 1.0f, 1.5f);
    const float gs = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const float v =
        0.5f * f * 0.322f * (0.1f * f * (mReferenceAltitude - h) - kFeetPerMetre * (slope * gs + velocity.y));
    mVerticalCommandDelta = v - mVerticalCommand;
    mVerticalCommand = v;
    mVerticalCommandScaled = m * v;

    mReferenceFlightPathAngle = profile.FlightPathAngleAt(h);

    // At most one vertical phase step.
    const float prefinalAltitude = hac.mCentreY == kShortFinalCentreY ? 2000.0f : 7000.0f;
    if (AtOrBefore(mPhase, TAEM_PHASE::HDG90) && h <= prefinalAltitude) {
        mPhase = TAEM_PHASE::PREFNL;
    } else if (mPhase == TAEM_PHASE::CAPT && h <= 9000.0f) {
        mPhase = TAEM_PHASE::OGS;
    } else if (mPhase == TAEM_PHASE::OGS && h < 1800.0f) {
        mPhase = TAEM_PHASE::FLARE;
    } else if (mPhase == TAEM_PHASE::FLARE && h <= 70.0f) {
        mPhase = TAEM_PHASE::FNLFLR;
    }

    if (data == nullptr) return;
    const float lateralError = (mBankCommand - roll) * 0.25f;
    const float lateral = lateralError * lateralError;
    const float vertical = mVerticalCommandScaled * mVerticalCommandScaled;
    if (AtOrBefore(mPhase, TAEM_PHASE::PREFNL)) {
        data->HacGroundtrackError += lateral;
        data->HacGlideslopeError += vertical;
    } else if (mPhase == TAEM_PHASE::CAPT || mPhase == TAEM_PHASE::OGS) {
        data->FinalGroundtrackError += lateral;
        data->FinalGlideslopeError += vertical;
    } else if (mPhase == TAEM_PHASE::FLARE) {
        data->FinalGroundtrackError += lateral;
        data->PreflareError += vertical;
    }
}
