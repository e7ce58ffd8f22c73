/*
 * Links the vehicle state to the approach guidance and derives both the starting state and the
 * drawn corridor from the same cone and altitude profile. Each step UpdateNavigation refreshes the
 * flight quantities, then runs the guidance if its interval has passed. ComputeApproachStart
 * changes the guidance phase and the stored profile airspeed as it works, so it is more than a
 * query. The corridor code is static up to BuildGlideslopeMesh and uses a profile of its own, so
 * building it leaves the flight state alone.
 */
#include "flight/guidance/Navigation.h"

#include <span>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "flight/records/Units.h"

#include <cmath>
#include <stdexcept>
#include <utility>

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace KORV {

namespace {

constexpr float kFeetPerMetre = Units::FeetPerMetre;
constexpr float kMetresPerFoot = Units::MetresPerFoot;
constexpr float kKnotsPerMetrePerSecond = Units::KnotsPerMetrePerSecond;
constexpr float kMetresPerSecondPerKnot = Units::MetresPerSecondPerKnot;
constexpr float kGuidanceInterval = 0.16666667f;
// Seconds of flight between the start of a cone approach and the cone.
constexpr float kLeadInSeconds = 25.0f;

bool AllFinite(const Matrix4x4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.data()[i])) return false;
    return true;
}

}  // namespace

Navigation::Navigation(const HAC& hac, float interceptAngle, engine::Handle<engine::Transform> reference,
                       const Matrix4x4& runwayWorldToLocal, AtmosphereModel::DateTime start, float latitude,
                       float longitude, std::shared_ptr<Score::LandingData> data)
    : mHac(hac),
      mInterceptAngle(interceptAngle),
      mReference(std::move(reference)),
      mStartTime(start),
      mLatitude(latitude),
      mLongitude(longitude),
      mLandingData(std::move(data)) {
    // The scale stands on the left, so it acts after the world-to-local step and turns metres into
    // feet on every axis, translation included.
    mRunwayMatrix = Matrix4x4::Scale(Vector3{kFeetPerMetre, kFeetPerMetre, kFeetPerMetre}) * runwayWorldToLocal;
    mRunwayMatrixInverse = mRunwayMatrix.inverse();
    // A matrix without an inverse may show up as non-finite entries or as an all-zero inverse, so
    // both are rejected before placement can use them.
    if (!AllFinite(mRunwayMatrix) || !AllFinite(mRunwayMatrixInverse) || mRunwayMatrixInverse == Matrix4x4::zero()) {
        throw std::invalid_argument("Matrix is non invertible");
    }
}

void Navigation::UpdateNavigation(Vector3 positionFt, Vector3 runwayVelocity, float airspeed, Quaternion rotation,
                                  const AirData& air) {
    mPositionFt = positionFt;
    mVelocity = runwayVelocity;

    // Equivalent airspeed is true airspeed times the root of the density ratio: at a ratio of
    // 0.25, 200 m/s counts as 100 m/s. The speed of sound below is converted the same way, so the
    // two can be compared.
    const float sigma = std::sqrt(air.DensityRatio());
    EquivalentAirspeedKts = sigma * airspeed * kKnotsPerMetrePerSecond;
    AltitudeFt = positionFt.y;
    // The attitude reference sits 5 degrees nose-up of the body axes.
    static const Quaternion kAttitudeReference = Quaternion::Euler(5.0f, 0.0f, 0.0f);
    mVehicleAttitude = AttitudeDirection::FromRotation((rotation * kAttitudeReference).normalized());
    mSonicEasKts = air.SpeedOfSound() * sigma * kKnotsPerMetrePerSecond;

    const float now = KorvTime::SimulatedTime();
    if (now >= mLastGuidanceTime + kGuidanceInterval) {
        // Takes the current time rather than adding one interval, so a long step leads to one
        // guidance run and not a burst of catch-up runs.
        mLastGuidanceTime = now;
        mGuidance.Update(positionFt, runwayVelocity, mProfile, mHac, mInterceptAngle, mVehicleAttitude.roll,
                         mLandingData.get());
        // Uses the reference altitude of the run just made, and keeps its value until the next
        // one.
        mGlideslopeError = AltitudeFt - mGuidance.mReferenceAltitude;
    }
}

Navigation::ApproachStart Navigation::ComputeApproachStart() {
    return ComputeApproachStart([this](float heightMetres) {
        return AtmosphereModel::Sample(mStartTime, mLatitude, mLongitude, heightMetres);
    });
}

Navigation::ApproachStart Navigation::ComputeApproachStart(
    const std::function<AirData(float heightMetres)>& sampleAir) {
    // True airspeed (m/s) of the reference equivalent airspeed at range R,
    // at most 0.9 Mach. The reference airspeed is taken for R itself.
    auto trueAirspeed = [&](float range) {
        // Called for its side effect: it sets ReferenceAirspeed, which is read two lines down.
        mProfile.ReferenceSlope(range);
        const AirData air = sampleAir(mProfile.ReferenceAltitude(range) * kMetresPerFoot);
        const float tas = mProfile.ReferenceAirspeed / std::sqrt(air.DensityRatio()) * kMetresPerSecondPerKnot;
        return Mathf::Min(0.9f * air.SpeedOfSound(), tas);
    };

    ApproachStart s;
    if (shortApproach || mInterceptAngle <= 0.0f) {
        mGuidance.mPhase = TAEM_PHASE::CAPT;
        // Both points lie on the runway centreline, which is why the heading is 0.
        s.groundFt = shortApproach ? Vector2{0.0f, -15000.0f} : Vector2{0.0f, -45000.0f};
        mGuidance.UpdateLateral(Vector3::zero(), s.groundFt, mHac, mInterceptAngle);
        s.headingDeg = 0.0f;
    } else {
        mGuidance.mPhase = TAEM_PHASE::ACQ;
        // Works in two passes. The range at the cone entry gives the speed there, and that speed
        // sets how far back along the entry tangent the vehicle starts.
        const Vector3 entry = mHac.Position(mInterceptAngle);
        const Vector2 entryGround{entry.x + mHac.mCentreX, entry.y + mHac.mCentreY};
        const Vector3 tangent = mHac.Tangent(mInterceptAngle);
        mGuidance.UpdateLateral(Vector3::zero(), entryGround, mHac, mInterceptAngle);
        const float entrySpeed = trueAirspeed(mGuidance.mRangeToGo);
        // Set again so that the second UpdateLateral starts from ACQ, whatever the first call left
        // behind.
        mGuidance.mPhase = TAEM_PHASE::ACQ;
        // Steps back against the direction of flight: 200 m/s for 25 s is about 16400 ft before
        // the entry.
        s.groundFt = entryGround - Vector2{tangent.x, tangent.y} * (entrySpeed * kFeetPerMetre * kLeadInSeconds);
        mGuidance.UpdateLateral(Vector3::zero(), s.groundFt, mHac, mInterceptAngle);
        s.headingDeg = tangent.z * Mathf::Rad2Deg;
    }
    // Range at the final start point, no longer at the cone entry; slope, altitude and speed below
    // must all use it.
    const float range = mGuidance.mRangeToGo;
    s.slope = mProfile.ReferenceSlope(range);
    s.altitudeFt = mProfile.ReferenceAltitude(range);
    s.speed = trueAirspeed(range);

    s.rotation = mRunwayMatrixInverse.rotation() *
                 Quaternion::Euler(std::atan(s.slope) * Mathf::Rad2Deg - 5.0f, s.headingDeg, 0.0f);
    s.position = mRunwayMatrixInverse.MultiplyPoint3x4(Vector3{s.groundFt.x, s.altitudeFt, s.groundFt.y});
    // Directed along the vehicle's own z axis, so it tilts with the pitch set above.
    s.velocity = s.rotation * Vector3{0.0f, 0.0f, s.speed};
    return s;
}

namespace {

// One point of the approach corridor.
struct Station {
    Vector2 groundFt;
    float altitudeFt = 0.0f;
    float liftFt = 0.0f;
    float range = 0.0f;
    float headingDeg = 0.0f;
    float bankDeg = 0.0f;
    float slope = 0.0f;
};

constexpr float kConeLiftFt = 16.929134f;
constexpr float kFinalLiftFt = 29.52756f;
constexpr float kTwoPi = 2.0f * Mathf::PI;
constexpr float kShortFinalCentreY = -21266.0f;

// Appends one centre point or four corners, in metres, although the station itself is in feet.
void AddStation(std::vector<Vector3>& out, const Station& st, bool rectangles, float side) {
    const Vector3 centre{kMetresPerFoot * st.groundFt.x, kMetresPerFoot * (st.altitudeFt + st.liftFt),
                         kMetresPerFoot * st.groundFt.y};
    if (!rectangles) {
        out.push_back(centre);
        return;
    }
    // Half sizes in metres from a range in feet: at 10000 ft the rectangle is 84 m wide and 63 m
    // high.
    const float w = 12.0f + 0.003f * st.range;
    const float h = 9.0f + 0.00225f * st.range;
    // The rightmost factor acts first: slope, then bank, then heading. The side flips the bank so
    // that left and right cones lean opposite ways.
    const Quaternion turn = Quaternion::AngleAxis(st.headingDeg, Vector3::up()) *
                            Quaternion::AngleAxis(-st.bankDeg * side, Vector3::forward()) *
                            Quaternion::AngleAxis(std::atan(st.slope) * Mathf::Rad2Deg, Vector3::right());
    // Corners run round the outline; GlideslopeLineIndices joins neighbours in this order, and
    // another order would draw crossing lines.
    for (const Vector3 corner :
         {Vector3{-w, h, 0.0f}, Vector3{w, h, 0.0f}, Vector3{w, -h, 0.0f}, Vector3{-w, -h, 0.0f}}) {
        out.push_back(centre + turn * corner);
    }
}

}  // namespace

std::vector<Vector3> Navigation::GetGlideslopeVertices(const HAC& hac, float a, bool rectangles, bool shortApproach) {
    ApproachProfile profile;
    std::vector<Vector3> out;
    const Vector2 centre{hac.mCentreX, hac.mCentreY};
    auto onProfile = [&](Station& st) {
        st.liftFt = kConeLiftFt;
        st.altitudeFt = profile.ReferenceAltitude(st.range);
        st.slope = profile.ReferenceSlope(st.range);
    };

    if (a > 0.0f && !shortApproach) {
        // Entry line, from the cone entry outward, one station per 5 degrees
        // of arc at the entry radius.
        const Vector3 entry = hac.Position(a);
        const Vector3 tangent = hac.Tangent(a);
        const Vector2 entryGround = Vector2{entry.x, entry.y} + centre;
        const Vector2 direction{tangent.x, tangent.y};
        const float step = hac.Radius(a) * kTwoPi / 72.0f;
        const float entryTrack = hac.TrackLength(a);
        // Shortens the first gap so that spacing stays even across the entry. With a = 92 the
        // nearest cone station is at 90 degrees, about 516 ft further on, so the first entry
        // station sits about 775 ft back instead of a full 1290 ft.
        const float first = step + hac.TrackLength(5.0f * std::floor(a / 5.0f)) - entryTrack;
        for (int i = 0; i < 20; ++i) {
            const float back = first + static_cast<float>(i) * step;
            Station st;
            st.groundFt = entryGround - direction * back;
            st.range = entryTrack + back - hac.mCentreY - 6500.0f;
            st.headingDeg = std::atan2(tangent.x, tangent.y) * Mathf::Rad2Deg;
            onProfile(st);
            AddStation(out, st, rectangles, hac.mSide);
        }

        // Around the cone every 5 degrees, from the entry towards the exit,
        // with the bank rolling in over the first stations.
        const int whole = static_cast<int>(std::floor(a));
        if (whole > 4) {
            int index = 0;
            // Stops at 5 degrees because the exit at angle 0 is the first station of the final;
            // starting at 0 would put two stations there.
            for (int n = whole / 5; n >= 1; --n, ++index) {
                const float angle = 5.0f * static_cast<float>(n);
                const Vector3 p = hac.Position(angle);
                Station st;
                st.groundFt = Vector2{p.x, p.y} + centre;
                st.range = hac.TrackLength(angle) - hac.mCentreY - 6500.0f;
                st.headingDeg = hac.Tangent(angle).z * Mathf::Rad2Deg;
                if (index == 0) {
                    st.bankDeg = a >= 10.0f ? 12.0f : 0.0f;
                } else if (index == 1) {
                    st.bankDeg = a >= 10.0f ? 24.0f : (a >= 5.0f ? 12.0f : 0.0f);
                } else {
                    st.bankDeg = a >= 15.0f ? 36.0f : 0.0f;
                }
                onProfile(st);
                AddStation(out, st, rectangles, hac.mSide);
            }
        }
    }

    // The final, from the cone exit towards the runway, with stations closing
    // up from 5 degrees of the base radius to the base step near the runway.
    const float startRange = a <= 0.0f ? 36032.0f : -6500.0f - hac.mCentreY;
    // The comparison is exact, so only a cone centred at precisely kShortFinalCentreY gets the 479
    // ft step.
    const float baseStep = (a > 0.0f && hac.mCentreY == kShortFinalCentreY) ? 479.0f : 500.0f;
    const float wideStep = 14000.0f * kTwoPi / 72.0f;
    // Continues the cone's bank and rolls it out over the next stations: 24, 12, then 0 degrees.
    float bank = a >= 10.0f ? 24.0f : (a >= 5.0f ? 12.0f : 0.0f);
    float range = startRange;
    while (range > 500.0f) {
        Station st;
        st.groundFt = Vector2{0.0f, -(range + 6500.0f)};
        st.range = range;
        st.headingDeg = 0.0f;
        st.liftFt = kFinalLiftFt;
        st.bankDeg = bank;
        if (range > 2000.0f) {
            st.altitudeFt = profile.ReferenceAltitude(range);
            st.slope = profile.ReferenceSlope(range);
        } else {
            // Below 2000 ft an exponential replaces the profile. It starts at 52.37 ft, the height
            // of the bare 1.5 degree line there, and falls to about 25 ft at range 500; the slope
            // is its derivative.
            const float tail = std::pow(1.0005001f, range - 2000.0f);
            st.altitudeFt = 52.371845f * tail;
            st.slope = 0.026185922f * tail;
        }
        AddStation(out, st, rectangles, hac.mSide);
        bank = bank == 24.0f ? 12.0f : 0.0f;
        // The step shrinks linearly with range, from wideStep at the start towards baseStep. It
        // stays positive, so the loop ends.
        range -= baseStep + (wideStep - baseStep) * (range + 1000.0f) / (startRange + 1000.0f);
    }
    return out;
}

std::vector<uint32_t> Navigation::GlideslopeLineIndices(size_t vertexCount) {
    std::vector<uint32_t> indices;
    indices.reserve(vertexCount / 4 * 8);
    // Takes whole groups of four only: 8 vertices give 16 indices, and a leftover of one to three
    // vertices is ignored.
    for (size_t b = 0; b + 4 <= vertexCount; b += 4) {
        const auto i = static_cast<uint32_t>(b);
        for (const uint32_t pair : {i, i + 1, i + 1, i + 2, i + 2, i + 3, i + 3, i}) indices.push_back(pair);
    }
    return indices;
}

Navigation::GlideslopeMesh Navigation::BuildGlideslopeMesh() const {
    GlideslopeMesh mesh;
    mesh.vertices = GetGlideslopeVertices(mHac, mInterceptAngle, true, shortApproach);
    mesh.indices = GlideslopeLineIndices(mesh.vertices.size());
    return mesh;
}

void Navigation::DrawGlideslope(engine::MeshFilter* meshFilter) const {
    if (!meshFilter) return;
    const GlideslopeMesh corridor = BuildGlideslopeMesh();
    // Copied because the mesh takes signed indices.
    std::vector<int32_t> indices(corridor.indices.begin(), corridor.indices.end());
    engine::Mesh& mesh = meshFilter->mesh();
    mesh.SetSubMeshCount(1);
    // Empties the old index list before the vertices change, so indices of an earlier, longer
    // corridor never point past the new vertex array.
    mesh.SetIndices(std::span<const int32_t>(), engine::MeshTopology::Lines);
    mesh.SetVertices(corridor.vertices);
    mesh.SetIndices(indices, engine::MeshTopology::Lines);
}

}  // namespace KORV
