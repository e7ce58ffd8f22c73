#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "flight/guidance/Navigation.h"
#include "flight/records/StepOrder.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using KORV::HAC;
using KORV::Navigation;
using KORV::TAEM_PHASE;

namespace {

constexpr float kFeetPerMetre = 3.28084f;

// A runway turned 30 degrees and moved away from the world origin.
Matrix4x4 RunwayWorldToLocal() {
    return Matrix4x4::TRS(Vector3{1200.0f, 15.0f, -800.0f}, Quaternion::Euler(0.0f, 30.0f, 0.0f), Vector3::one())
        .inverse();
}

Navigation MakeNavigation(const HAC& hac, float intercept, std::shared_ptr<Score::LandingData> data = nullptr) {
    return Navigation(hac, intercept, nullptr, RunwayWorldToLocal(), AtmosphereModel::DateTime{}, 34.9f, -117.9f,
                      std::move(data));
}

// Air of a fixed density ratio at every height.
AirData Air(float densityRatio, float temperature = 250.0f) {
    return AirData(densityRatio * AirData::SeaLevelDensity, 50000.0f, temperature);
}

struct ClockReset {
    ~ClockReset() { KORV::KorvTime::SetSimulatedTime(0.0f); }
};

}  // namespace

TEST(NavigationTest, RunwayMatrixIsInFeet) {
    const Navigation nav = MakeNavigation(HAC::NominalLeft, 270.0f);
    const Matrix4x4 world = RunwayWorldToLocal().inverse();
    const Vector3 runwayPoint = world.MultiplyPoint3x4(Vector3{10.0f, 2.0f, -100.0f});
    const Vector3 ft = nav.mRunwayMatrix.MultiplyPoint3x4(runwayPoint);
    EXPECT_NEAR(ft.x, 10.0f * kFeetPerMetre, 1e-2f);
    EXPECT_NEAR(ft.y, 2.0f * kFeetPerMetre, 1e-2f);
    EXPECT_NEAR(ft.z, -100.0f * kFeetPerMetre, 1e-2f);
    const Vector3 back = nav.mRunwayMatrixInverse.MultiplyPoint3x4(ft);
    EXPECT_NEAR((back - runwayPoint).magnitude(), 0.0f, 1e-3f);
    EXPECT_EQ(nav.mLastGuidanceTime, -1.0f);
    EXPECT_FALSE(nav.shortApproach);
    EXPECT_EQ(nav.mGuidance.mPhase, TAEM_PHASE::STURN);
}

TEST(NavigationTest, SingularRunwayMatrixIsRefused) {
    for (const Matrix4x4& m : {Matrix4x4::zero(), Matrix4x4::Scale(Vector3{1.0f, 0.0f, 1.0f})}) {
        try {
            Navigation nav(HAC::NominalLeft, 270.0f, nullptr, m, AtmosphereModel::DateTime{}, 0.0f, 0.0f, nullptr);
            FAIL() << "accepted a singular runway matrix";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Matrix is non invertible");
        }
    }
}

TEST(NavigationTest, UpdateDerivesAirDataAndAttitude) {
    ClockReset reset;
    KORV::KorvTime::SetSimulatedTime(0.0f);
    Navigation nav = MakeNavigation(HAC::NominalLeft, 270.0f);
    const AirData air = Air(0.25f);
    const Vector3 position{100.0f, 8000.0f, -30000.0f};
    const Vector3 velocity{1.0f, -40.0f, 150.0f};
    nav.UpdateNavigation(position, velocity, 200.0f, Quaternion::identity(), air);
    EXPECT_EQ(nav.mPositionFt, position);
    EXPECT_EQ(nav.mVelocity, velocity);
    EXPECT_FLOAT_EQ(nav.AltitudeFt, 8000.0f);
    EXPECT_NEAR(nav.EquivalentAirspeedKts, 0.5f * 200.0f * 1.9438444f, 1e-3f);
    EXPECT_NEAR(nav.mSonicEasKts, air.SpeedOfSound() * 0.5f * 1.9438444f, 1e-3f);
    // The attitude is that of the body turned 5 degrees about its x axis.
    EXPECT_NEAR(nav.mVehicleAttitude.pitch, -5.0f, 1e-3f);
    EXPECT_NEAR(nav.mVehicleAttitude.roll, 0.0f, 1e-3f);
    EXPECT_NEAR(nav.mVehicleAttitude.heading, 0.0f, 1e-3f);

    nav.UpdateNavigation(position, velocity, 200.0f, Quaternion::Euler(0.0f, 90.0f, 0.0f), air);
    EXPECT_NEAR(nav.mVehicleAttitude.roll, 0.0f, 1e-2f);
    EXPECT_NEAR(nav.mVehicleAttitude.pitch, -5.0f, 1e-2f);
    EXPECT_NEAR(nav.mVehicleAttitude.heading, 90.0f, 1e-2f);
    nav.UpdateNavigation(position, velocity, 200.0f, Quaternion::Euler(-10.0f, 0.0f, 0.0f), air);
    EXPECT_NEAR(nav.mVehicleAttitude.pitch, 5.0f, 1e-2f);
    // A body rolled 20 degrees (Euler z) whose x axis is tilted back by 5.
    nav.UpdateNavigation(position, velocity, 200.0f,
                         Quaternion::Euler(0.0f, 0.0f, 20.0f) * Quaternion::Euler(-5.0f, 0.0f, 0.0f), air);
    EXPECT_NEAR(nav.mVehicleAttitude.roll, -20.0f, 1e-2f);
    EXPECT_NEAR(nav.mVehicleAttitude.pitch, 0.0f, 1e-2f);
}

// The guidance runs on the first step whatever the time, then every 1/6 s.
TEST(NavigationTest, GuidanceTicksSixTimesASecond) {
    ClockReset reset;
    for (float start : {0.0f, 1000.0f}) {
        auto data = std::make_shared<Score::LandingData>();
        Navigation nav = MakeNavigation(HAC::NominalLeft, 270.0f, data);
        nav.mGuidance.mPhase = TAEM_PHASE::OGS;
        const Vector3 position{0.0f, 5000.0f, -25000.0f};
        const float step = KORV::StepOrder::FixedDeltaTime;
        int ticks = 0;
        for (int i = 0; i < 180; ++i) {
            KORV::KorvTime::SetSimulatedTime(start + static_cast<float>(i) * step);
            const int before = data->FinalGlideslopeError.Count;
            nav.UpdateNavigation(position, Vector3{0.0f, -50.0f, 140.0f}, 150.0f, Quaternion::identity(), Air(0.8f));
            if (data->FinalGlideslopeError.Count != before) {
                ++ticks;
                EXPECT_EQ(nav.mLastGuidanceTime, KORV::KorvTime::SimulatedTime());
            }
            if (i == 0) {
                EXPECT_EQ(ticks, 1) << "no tick on the first step at " << start;
            }
        }
        EXPECT_GE(ticks, 6) << start;
        EXPECT_LE(ticks, 7) << start;
        EXPECT_EQ(data->FinalGroundtrackError.Count, ticks);
        EXPECT_FLOAT_EQ(nav.mGlideslopeError, 5000.0f - nav.mGuidance.mReferenceAltitude);
    }
}

TEST(NavigationTest, NoLandingDataTakesNoSamples) {
    ClockReset reset;
    KORV::KorvTime::SetSimulatedTime(3.0f);
    Navigation nav = MakeNavigation(HAC::NominalLeft, 270.0f);
    nav.mGuidance.mPhase = TAEM_PHASE::CAPT;
    nav.UpdateNavigation(Vector3{0.0f, 10000.0f, -40000.0f}, Vector3{0.0f, -50.0f, 140.0f}, 150.0f,
                         Quaternion::identity(), Air(0.5f));
    EXPECT_EQ(nav.mLastGuidanceTime, 3.0f);
    EXPECT_EQ(nav.mGuidance.mPhase, TAEM_PHASE::CAPT);
}

// Straight-in starts on the extended centre line at the reference altitude.
TEST(NavigationTest, ShortApproachAndStraightInStarts) {
    struct Case {
        bool shortApproach;
        float intercept;
        float groundZ;
        float range;
    };
    const float densityRatio = 0.81f;
    for (const Case c : {Case{true, 270.0f, -15000.0f, 8500.0f}, Case{false, 0.0f, -45000.0f, 38500.0f},
                         Case{true, 0.0f, -15000.0f, 8500.0f}}) {
        Navigation nav = MakeNavigation(HAC::NominalRight, c.intercept);
        nav.shortApproach = c.shortApproach;
        float sampledHeight = -1.0f;
        const Navigation::ApproachStart s = nav.ComputeApproachStart([&](float h) {
            sampledHeight = h;
            return Air(densityRatio);
        });
        SCOPED_TRACE(testing::Message() << "range " << c.range);
        EXPECT_EQ(nav.mGuidance.mPhase, TAEM_PHASE::CAPT);
        EXPECT_NEAR(nav.mGuidance.mRangeToGo, c.range, 0.01f);
        EXPECT_EQ(s.groundFt, (Vector2{0.0f, c.groundZ}));
        EXPECT_FLOAT_EQ(s.headingDeg, 0.0f);
        const float altitude = nav.mProfile.ReferenceAltitude(c.range);
        EXPECT_FLOAT_EQ(s.altitudeFt, altitude);
        EXPECT_NEAR(sampledHeight, altitude * 0.3048f, 1e-3f);
        EXPECT_NEAR(s.speed, 300.0f / std::sqrt(densityRatio) * 0.5144445f, 1e-3f);

        // World state: back in the runway frame it is the start point, flying
        // along the runway pitched down by the reference angle less 5 degrees.
        const Vector3 runwayFt = nav.mRunwayMatrix.MultiplyPoint3x4(s.position);
        EXPECT_NEAR(runwayFt.x, 0.0f, 0.05f);
        EXPECT_NEAR(runwayFt.y, altitude, 0.05f);
        EXPECT_NEAR(runwayFt.z, c.groundZ, 0.05f);
        const Vector3 v = nav.mRunwayMatrix.MultiplyVector(s.velocity) / kFeetPerMetre;
        const float pitchDown = std::atan(s.slope) - 5.0f * engine::Mathf::Deg2Rad;
        EXPECT_NEAR(v.x, 0.0f, 1e-2f);
        EXPECT_NEAR(v.y, -s.speed * std::sin(pitchDown), 1e-2f);
        EXPECT_NEAR(v.z, s.speed * std::cos(pitchDown), 1e-2f);
        EXPECT_EQ(s.rotation * Vector3::forward(), s.velocity.normalized());
    }
    // The short approach starts on the flare circle, about 514.5 ft up.
    Navigation nav = MakeNavigation(HAC::NominalLeft, 270.0f);
    nav.shortApproach = true;
    EXPECT_NEAR(nav.ComputeApproachStart([](float) { return Air(1.0f); }).altitudeFt, 514.5f, 0.1f);
}

// A cone approach starts 25 s of flight before the cone entry, acquiring it.
TEST(NavigationTest, ConeApproachStartsBeforeTheEntry) {
    ClockReset reset;
    for (const HAC* hac : {&HAC::NominalLeft, &HAC::NominalRight}) {
        auto data = std::make_shared<Score::LandingData>();
        Navigation nav = MakeNavigation(*hac, 270.0f, data);
        const Navigation::ApproachStart s = nav.ComputeApproachStart([](float) { return Air(0.5f); });
        EXPECT_EQ(nav.mGuidance.mPhase, TAEM_PHASE::ACQ);
        const Vector3 e = hac->Position(270.0f);
        const Vector2 entry{e.x + hac->mCentreX, e.y + hac->mCentreY};
        const Vector3 t = hac->Tangent(270.0f);
        const Vector2 back = entry - s.groundFt;
        // Along the entry line, 25 s at the entry's true airspeed.
        EXPECT_NEAR(back.normalized().x, t.x, 1e-4f);
        EXPECT_NEAR(back.normalized().y, t.y, 1e-4f);
        // Beyond 80000 ft of range the reference is 270 knots of equivalent airspeed.
        const float entrySpeed = 270.0f / std::sqrt(0.5f) * 0.5144445f;
        EXPECT_NEAR(s.speed, entrySpeed, 1e-3f);
        EXPECT_NEAR(back.magnitude(), entrySpeed * kFeetPerMetre * 25.0f, 0.5f);
        EXPECT_NEAR(s.headingDeg, t.z * engine::Mathf::Rad2Deg, 1e-3f);
        EXPECT_NEAR(nav.mGuidance.mRangeToGo, 36032.0f + hac->TrackLength(270.0f) + back.magnitude(), 1.0f);
        EXPECT_FLOAT_EQ(s.altitudeFt, nav.mProfile.ReferenceAltitude(nav.mGuidance.mRangeToGo));
        EXPECT_TRUE(std::isfinite(nav.mGuidance.mSecondsToRollIn));

        // Flying on from there the roll-in is about 25 s away.
        KORV::KorvTime::SetSimulatedTime(0.0f);
        const Vector3 runwayVelocity = nav.mRunwayMatrix.MultiplyVector(s.velocity) / kFeetPerMetre;
        nav.UpdateNavigation(Vector3{s.groundFt.x, s.altitudeFt, s.groundFt.y}, runwayVelocity, s.speed, s.rotation,
                             Air(0.5f));
        EXPECT_EQ(nav.mGuidance.mPhase, TAEM_PHASE::ACQ);
        EXPECT_GT(nav.mGuidance.mSecondsToRollIn, 22.0f);
        EXPECT_LT(nav.mGuidance.mSecondsToRollIn, 30.0f);
        EXPECT_EQ(data->HacGroundtrackError.Count, 1);
    }
}

TEST(NavigationTest, CorridorVertexCounts) {
    const HAC shortFinal{-14000.0f, -21266.0f, false};
    struct Case {
        const HAC* hac;
        float angle;
        bool shortApproach;
        size_t stations;
    };
    // 20 entry stations, one cone station per whole 5 degrees, and the final
    // (43 stations from 36032 ft, 17 from 14766 ft at 479 ft steps).
    const Case cases[] = {
        {&HAC::NominalLeft, 270.0f, false, 20 + 54 + 43},
        {&HAC::NominalRight, 272.5f, false, 20 + 54 + 43},
        {&HAC::NominalLeft, 0.0f, false, 43},
        {&HAC::NominalLeft, -30.0f, false, 43},
        {&HAC::NominalLeft, 3.0f, false, 20 + 43},
        {&HAC::NominalLeft, 7.0f, false, 20 + 1 + 43},
        {&HAC::NominalLeft, 270.0f, true, 43},
        {&shortFinal, 90.0f, false, 20 + 18 + 17},
        {&shortFinal, 0.0f, false, 43},
    };
    for (const Case& c : cases) {
        const auto line = Navigation::GetGlideslopeVertices(*c.hac, c.angle, false, c.shortApproach);
        const auto rects = Navigation::GetGlideslopeVertices(*c.hac, c.angle, true, c.shortApproach);
        EXPECT_EQ(line.size(), c.stations) << c.angle;
        EXPECT_EQ(rects.size(), 4 * c.stations) << c.angle;
        // Without a turn the final starts 36032 ft before the aim point.
        if (c.angle <= 0.0f || c.shortApproach) {
            EXPECT_NEAR(line.front().z, -42532.0f * 0.3048f, 0.01f);
            EXPECT_NEAR(line.front().x, 0.0f, 1e-4f);
        }
        // Each rectangle is centred on its centre-line vertex.
        for (size_t i = 0; i < line.size(); ++i) {
            const Vector3 mid = (rects[4 * i] + rects[4 * i + 1] + rects[4 * i + 2] + rects[4 * i + 3]) / 4.0f;
            EXPECT_LT((mid - line[i]).magnitude(), 1e-2f);
        }
    }
}

TEST(NavigationTest, CorridorGeometry) {
    const HAC& hac = HAC::NominalLeft;
    ApproachProfile profile;
    const auto line = Navigation::GetGlideslopeVertices(hac, 270.0f, false, false);
    const auto rects = Navigation::GetGlideslopeVertices(hac, 270.0f, true, false);

    // The first entry station lies one 5-degree step beyond the entry, on the
    // entry line; the cone stations follow the spiral from 270 down to 5.
    const Vector3 e = hac.Position(270.0f);
    const Vector3 t = hac.Tangent(270.0f);
    const float step = hac.Radius(270.0f) * 2.0f * engine::Mathf::PI / 72.0f;
    const Vector2 first = Vector2{e.x + hac.mCentreX, e.y + hac.mCentreY} - Vector2{t.x, t.y} * step;
    EXPECT_NEAR(line[0].x, first.x * 0.3048f, 0.05f);
    EXPECT_NEAR(line[0].z, first.y * 0.3048f, 0.05f);
    const float range0 = hac.TrackLength(270.0f) + step + 36032.0f;
    EXPECT_NEAR(line[0].y, (profile.ReferenceAltitude(range0) + 16.929134f) * 0.3048f, 0.05f);
    for (int n = 54; n >= 1; --n) {
        const Vector3 v = line[static_cast<size_t>(20 + 54 - n)];
        const Vector3 p = hac.Position(5.0f * static_cast<float>(n));
        EXPECT_NEAR(v.x, (p.x + hac.mCentreX) * 0.3048f, 0.05f) << n;
        EXPECT_NEAR(v.z, (p.y + hac.mCentreY) * 0.3048f, 0.05f) << n;
    }
    // The final starts at the cone exit and closes up towards the runway.
    const Vector3 exit = line[74];
    EXPECT_NEAR(exit.x, 0.0f, 1e-3f);
    EXPECT_NEAR(exit.z, -42532.0f * 0.3048f, 0.05f);
    EXPECT_NEAR(exit.y, (profile.ReferenceAltitude(36032.0f) + 29.52756f) * 0.3048f, 0.05f);
    float lastGap = 1e9f;
    for (size_t i = 75; i < line.size(); ++i) {
        const float gap = line[i].z - line[i - 1].z;
        EXPECT_GT(gap, 0.0f);
        EXPECT_LE(gap, lastGap + 1e-3f);
        lastGap = gap;
    }
    // The last station lies between 500 and about 1100 ft before the aim point.
    EXPECT_LT(line.back().z, -7000.0f * 0.3048f);
    EXPECT_GT(line.back().z, -7600.0f * 0.3048f);

    // Rectangles grow with range, and on a left cone they bank left (their
    // right side higher) once the bank has rolled in.
    auto width = [&](size_t station) { return (rects[4 * station + 1] - rects[4 * station]).magnitude(); };
    EXPECT_NEAR(width(0), 2.0f * (12.0f + 0.003f * range0), 1e-2f);
    const size_t banked = 20 + 5;  // a cone station with 36 degrees of bank
    const Vector3 across = rects[4 * banked + 1] - rects[4 * banked];
    EXPECT_NEAR(std::asin(across.y / across.magnitude()) * engine::Mathf::Rad2Deg, 36.0f, 0.5f);
    const auto rightRects = Navigation::GetGlideslopeVertices(HAC::NominalRight, 270.0f, true, false);
    const Vector3 acrossRight = rightRects[4 * banked + 1] - rightRects[4 * banked];
    EXPECT_NEAR(std::asin(acrossRight.y / acrossRight.magnitude()) * engine::Mathf::Rad2Deg, -36.0f, 0.5f);
    // Stations on the final are level across.
    const Vector3 level = rects[4 * 100 + 1] - rects[4 * 100];
    EXPECT_NEAR(level.y, 0.0f, 1e-3f);
}

TEST(NavigationTest, CorridorMeshIsALineListOfRectangles) {
    const auto indices = Navigation::GlideslopeLineIndices(8);
    const std::vector<uint32_t> expected{0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4};
    EXPECT_EQ(indices, expected);

    Navigation nav = MakeNavigation(HAC::NominalLeft, 270.0f);
    nav.shortApproach = true;
    const Navigation::GlideslopeMesh mesh = nav.BuildGlideslopeMesh();
    EXPECT_EQ(mesh.vertices.size(), 4u * 43u);
    EXPECT_EQ(mesh.indices.size(), 2 * mesh.vertices.size());
}

// With the site's own air the start speed is the reference airspeed made true
// at the start altitude, below 0.9 Mach.
TEST(NavigationTest, ApproachStartSamplesTheSiteAtmosphere) {
    Navigation nav = MakeNavigation(HAC::NominalLeft, 270.0f);
    const Navigation::ApproachStart s = nav.ComputeApproachStart();
    const AirData air = AtmosphereModel::Sample(nav.mStartTime, nav.mLatitude, nav.mLongitude, s.altitudeFt * 0.3048f);
    EXPECT_GT(s.altitudeFt, 24305.92f);
    EXPECT_NEAR(s.speed, std::min(0.9f * air.SpeedOfSound(), 270.0f / std::sqrt(air.DensityRatio()) * 0.5144445f),
                1e-2f);
    EXPECT_GT(s.speed, 150.0f);
    EXPECT_TRUE(s.position.IsFinite());
}

// Placement moves the rigid body and its transform to the start and keeps the body.
TEST(NavigationTest, PlaceAtApproachStartMovesTheBody) {
    engine::World world;
    engine::Object& orbiter = world.CreateObject("Orbiter");
    auto& body = orbiter.AddComponent<engine::Rigidbody>();
    for (bool shortApproach : {true, false}) {
        Navigation nav = MakeNavigation(HAC::NominalLeft, 270.0f);
        nav.shortApproach = shortApproach;
        nav.PlaceAtApproachStart(body);
        Navigation same = MakeNavigation(HAC::NominalLeft, 270.0f);
        same.shortApproach = shortApproach;
        const Navigation::ApproachStart s = same.ComputeApproachStart();
        EXPECT_EQ(nav.mRigidbody.get(), &body);
        EXPECT_EQ(nav.mGuidance.mPhase, shortApproach ? TAEM_PHASE::CAPT : TAEM_PHASE::ACQ);
        EXPECT_LT((body.position() - s.position).magnitude(), 1e-2f);
        EXPECT_LT((orbiter.transform().position() - s.position).magnitude(), 1e-2f);
        EXPECT_LT((body.velocity() - s.velocity).magnitude(), 1e-3f);
        EXPECT_EQ(body.rotation(), s.rotation);
        EXPECT_EQ(orbiter.transform().rotation(), s.rotation);
    }
}

// Every corridor rectangle stands across the path: its width is at right angles
// to the way from its station to the next, on the entry line, around the cone
// (stations 5 degrees apart, so the chord turns 2.5 degrees from the heading)
// and on the final.
TEST(NavigationTest, CorridorStationsFaceAlongThePath) {
    for (const HAC* hac : {&HAC::NominalLeft, &HAC::NominalRight}) {
        for (const float turn : {90.0f, 270.0f, 360.0f}) {
            const auto rects = Navigation::GetGlideslopeVertices(*hac, turn, true, false);
            ASSERT_EQ(rects.size() % 4, 0u);
            const size_t stations = rects.size() / 4;
            ASSERT_GT(stations, 30u);
            const auto centre = [&](size_t s) {
                return (rects[4 * s] + rects[4 * s + 1] + rects[4 * s + 2] + rects[4 * s + 3]) * 0.25f;
            };
            for (size_t s = 0; s + 1 < stations; ++s) {
                const Vector3 along = centre(s + 1) - centre(s);
                const Vector3 across = rects[4 * s + 1] - rects[4 * s];
                const Vector2 a{along.x, along.z};
                const Vector2 c{across.x, across.z};
                ASSERT_GT(a.magnitude(), 1.0f) << s;
                const float cosine = (a.x * c.x + a.y * c.y) / (a.magnitude() * c.magnitude());
                EXPECT_LT(std::abs(cosine), std::sin(4.0f * engine::Mathf::Deg2Rad))
                    << "station " << s << " of " << stations << ", turn " << turn;
            }
        }
    }
}
