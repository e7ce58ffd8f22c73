#include "flight/aero/AeroForces.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "flight/aero/AeroModel.h"
#include "flight/aero/AeroSurfaceBatch.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

const AeroModel& Model() {
    static const AeroModel model(AeroModel::DefaultPath(std::filesystem::path(SHUTTLE_SOURCE_DIR) / "assets"));
    return model;
}

// A vehicle 1,000 ft above a runway whose frame is the world's (in feet), flying at
// 150 m/s with 6 deg of angle of attack, heading along the runway.
struct Scene {
    std::vector<std::shared_ptr<AeroSurface>> surfaces = Model().CreateSurfaces();
    KORV::AeroForcesInput input;
    const AeroSurface* left = nullptr;
    const AeroSurface* right = nullptr;

    explicit Scene(float heightFt = 1000.0f) {
        const Matrix4x4 toWorld = Matrix4x4::TRS(Vector3(10.0f, heightFt * 0.3048f, -2000.0f),
                                                 Quaternion::Euler(-3.0f, 0.0f, 0.0f), Vector3::one());
        input.LocalToWorld = toWorld;
        input.WorldToLocal = toWorld.inverse();
        input.RunwayMatrix = Matrix4x4::Scale(Vector3(3.28084f, 3.28084f, 3.28084f));
        input.RunwayPositionFt = input.RunwayMatrix.MultiplyPoint3x4(toWorld.GetPosition());
        const float a = 6.0f * engine::Mathf::Deg2Rad;
        input.BodyAirflow = Vector3(0.0f, 150.0f * std::sin(a), -150.0f * std::cos(a));
        input.Density = 1.19f;
        float minX = 0.0f, maxX = 0.0f;
        for (const auto& s : surfaces) {
            if (s->CentreOfPressure.x < minX) {
                minX = s->CentreOfPressure.x;
                left = s.get();
            }
            if (s->CentreOfPressure.x > maxX) {
                maxX = s->CentreOfPressure.x;
                right = s.get();
            }
        }
    }

    ForceAndMoment Run(KORV::WingtipData& tips) const {
        return KORV::ComputeAeroForces(surfaces, input, left, right, tips);
    }
    ForceAndMoment Run() const {
        KORV::WingtipData tips;
        return Run(tips);
    }

    // The same sum by hand, without turbulence.
    ForceAndMoment Plain() const {
        ForceAndMoment sum = ForceAndMoment::Zero;
        for (const auto& s : surfaces) {
            const Vector3 u = input.BodyAirflow - Vector3::Cross(input.BodyAngularVelocity, s->CentreOfPressure);
            const Vector3 world = input.LocalToWorld.MultiplyPoint3x4(s->CentreOfPressure);
            const float h = input.RunwayMatrix.MultiplyPoint3x4(world).y * 0.3048f;
            float alpha = 0.0f;
            sum = sum + s->ComputeForces(u, h, input.Density, {1, 0, 0}, alpha);
        }
        return sum;
    }
};

}  // namespace

TEST(AeroForces, TurbulenceStrengthByHeightAndSetting) {
    EXPECT_NEAR(KORV::TurbulenceStrength(1000.0f, 1.0f), std::pow(0.6f, 2.5f), 1e-5f);
    EXPECT_NEAR(KORV::TurbulenceStrength(1000.0f, 1.0f), 0.2789f, 1e-4f);
    EXPECT_FLOAT_EQ(KORV::TurbulenceStrength(1000.0f, 0.0f), 0.0f);
    // On the runway a quarter of it; full from 225 ft.
    EXPECT_NEAR(KORV::TurbulenceStrength(0.0f, 1.0f), 0.25f * 0.2789f, 1e-4f);
    EXPECT_NEAR(KORV::TurbulenceStrength(225.0f, 1.0f), 0.2789f, 1e-4f);
    // Altitude factor: 1 to 15,000 ft, 0.25 from 30,000 ft.
    EXPECT_NEAR(KORV::TurbulenceStrength(15000.0f, 1.0f), 0.2789f, 1e-4f);
    EXPECT_NEAR(KORV::TurbulenceStrength(40000.0f, 1.0f), std::pow(0.15f, 2.5f), 1e-6f);
    EXPECT_NEAR(KORV::TurbulenceStrength(1000.0f, 2.0f), std::pow(0.6f * std::pow(2.0f, 0.65f), 2.5f), 1e-5f);
    // A negative or non-finite setting is no turbulence rather than not-a-number.
    EXPECT_FLOAT_EQ(KORV::TurbulenceStrength(1000.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(KORV::TurbulenceStrength(1000.0f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(AeroForces, WithoutTurbulenceTheSumIsThePlainSumOfTheSurfaces) {
    Scene scene;
    scene.input.BodyAngularVelocity = Vector3(0.05f, -0.02f, 0.1f);
    const ForceAndMoment sum = scene.Run();
    const ForceAndMoment plain = scene.Plain();
    ExpectNear(sum.Force, plain.Force, 1e-2f);
    ExpectNear(sum.Moment, plain.Moment, 1e-1f);
    // A glider at 6 deg: lift about its weight's order, drag backwards, nose-down pitch rate damped.
    EXPECT_GT(sum.Force.y, 3e5f);
    EXPECT_LT(sum.Force.z, 0.0f);
}

TEST(AeroForces, TurbulencePerturbsTheAirflowAndGrowsWithTheSetting) {
    Scene scene;
    const ForceAndMoment calm = scene.Run();
    scene.input.Turbulence = 1.0f;
    const ForceAndMoment rough = scene.Run();
    const ForceAndMoment again = scene.Run();
    EXPECT_EQ(rough.Force, again.Force);  // deterministic
    const float d1 = (rough.Force - calm.Force).magnitude();
    EXPECT_GT(d1, 1.0f);
    scene.input.Turbulence = 0.2f;
    const float d02 = (scene.Run().Force - calm.Force).magnitude();
    EXPECT_LT(d02, d1);
}

TEST(AeroForces, RotationChangesTheLocalAirflowAndDampsTheMotion) {
    Scene scene;
    const ForceAndMoment still = scene.Run();
    scene.input.BodyAngularVelocity = Vector3(-0.1f, 0.0f, 0.0f);  // pitching nose up
    const ForceAndMoment pitching = scene.Run();
    EXPECT_GT(pitching.Moment.x - still.Moment.x, 0.0f);          // nose-down damping moment
    scene.input.BodyAngularVelocity = Vector3(0.0f, 0.0f, 0.2f);  // rolling right wing up
    EXPECT_LT(scene.Run().Moment.z - still.Moment.z, 0.0f);
}

TEST(AeroForces, WritesTheWingtipSamplesAndSkipsInactiveSurfaces) {
    Scene scene;
    scene.input.BodyAngularVelocity = Vector3(0.0f, 0.0f, 0.2f);
    KORV::WingtipData tips;
    tips.leftAoa = tips.rightAoa = -99.0f;
    scene.Run(tips);
    // Rolling with the right wing going up: the left tip sees more angle of attack.
    EXPECT_GT(tips.leftAoa, 6.0f);
    EXPECT_LT(tips.rightAoa, 6.0f);
    ExpectNear(tips.leftAirflow,
               scene.input.BodyAirflow - Vector3::Cross(scene.input.BodyAngularVelocity, scene.left->CentreOfPressure),
               1e-3f);

    // Without wingtip surfaces nothing is written.
    KORV::WingtipData untouched;
    untouched.leftAoa = 42.0f;
    KORV::ComputeAeroForces(scene.surfaces, scene.input, nullptr, nullptr, untouched);
    EXPECT_EQ(untouched.leftAoa, 42.0f);

    const ForceAndMoment all = scene.Run();
    float alpha = 0.0f;
    const AeroSurface& s0 = *scene.surfaces[10];
    const Vector3 u0 = scene.input.BodyAirflow - Vector3::Cross(scene.input.BodyAngularVelocity, s0.CentreOfPressure);
    const ForceAndMoment one = s0.ComputeForces(u0, 1000.0f * 0.3048f, scene.input.Density, {1, 0, 0}, alpha);
    scene.surfaces[10]->Active = false;
    const ForceAndMoment without = scene.Run();
    ExpectNear(all.Force - without.Force, one.Force, 1.0f);
}

TEST(AeroForces, GroundEffectNearTheRunwayRaisesTheLift) {
    Scene high(200.0f), low(8.0f);
    EXPECT_GT(low.Run().Force.y, high.Run().Force.y * 1.02f);
}

TEST(AeroForces, NonFiniteAirflowLeavesTheSumFinite) {
    Scene scene;
    scene.input.BodyAirflow = Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, -100.0f);
    KORV::WingtipData tips;
    const ForceAndMoment sum = scene.Run(tips);
    EXPECT_TRUE(sum.Force.IsFinite());
    EXPECT_TRUE(sum.Moment.IsFinite());
    EXPECT_EQ(tips.leftAoa, 0.0f);
}

namespace {

// Bit-for-bit equality of two sums and of the wingtip values they wrote.
void ExpectSame(const ForceAndMoment& a, const ForceAndMoment& b, const KORV::WingtipData& ta,
                const KORV::WingtipData& tb) {
    const auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(same(a.Force[k], b.Force[k])) << "force " << k << ": " << a.Force[k] << " vs " << b.Force[k];
        EXPECT_TRUE(same(a.Moment[k], b.Moment[k])) << "moment " << k << ": " << a.Moment[k] << " vs " << b.Moment[k];
        EXPECT_TRUE(same(ta.leftAirflow[k], tb.leftAirflow[k]));
        EXPECT_TRUE(same(ta.rightAirflow[k], tb.rightAirflow[k]));
    }
    EXPECT_TRUE(same(ta.leftAoa, tb.leftAoa));
    EXPECT_TRUE(same(ta.rightAoa, tb.rightAoa));
}

}  // namespace

// Batches kept between steps must give the numbers of a fresh sum whatever changed in
// between: deflections, surfaces switched off and on (so that a batch more or fewer is
// used), a new surface array (whose surfaces may sit where the old ones were),
// turbulence. The model's surfaces are listed twice, to fill more than one batch.
TEST(AeroForces, KeptBatchesGiveTheFreshSumAfterEveryChange) {
    constexpr int capacity = AeroSurfaceBatch::Capacity;
    Scene scene(20.0f);  // in ground effect
    const auto twice = [](std::vector<std::shared_ptr<AeroSurface>> v) {
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) v.push_back(v[i]);
        return v;
    };
    scene.surfaces = twice(scene.surfaces);
    const int count = static_cast<int>(scene.surfaces.size());
    ASSERT_GT(count, capacity);
    ASSERT_LT(count - 20, 2 * capacity);
    scene.input.BodyAngularVelocity = Vector3(0.05f, -0.02f, 0.1f);
    KORV::AeroForceBatches kept;
    const auto step = [&](const char* what) {
        SCOPED_TRACE(what);
        KORV::WingtipData fresh, cached;
        const ForceAndMoment a = scene.Run(fresh);
        const ForceAndMoment b =
            KORV::ComputeAeroForces(scene.surfaces, scene.input, scene.left, scene.right, cached, kept);
        ExpectSame(a, b, fresh, cached);
    };
    const auto setActive = [&](int from, int to, bool active) {
        for (int i = from; i < to; ++i) scene.surfaces[static_cast<size_t>(i)]->Active = active;
    };
    step("first step");
    EXPECT_EQ(kept.Count(), 2);
    step("nothing changed");
    ControlSurfaceGroups groups(scene.surfaces);
    groups.LeftInnerElevon.SetDeflection(-12.0f);
    groups.RightRudder.SetDeflection(7.5f);
    step("two surfaces deflected");
    // Each surface is listed twice: switching off the second copies of the first ones
    // switches off the first ones too.
    setActive(0, count - capacity + 1, false);
    step("one batch fewer");
    EXPECT_EQ(kept.Count(), 1);
    groups.LeftInnerElevon.SetDeflection(3.0f);
    setActive(3, 4, true);
    setActive(15, 16, true);
    step("two back on and a deflection");
    setActive(0, count, false);
    step("none active");
    EXPECT_EQ(kept.Count(), 0);
    setActive(0, count, true);
    scene.input.Turbulence = 2.0f;
    step("all back, with turbulence");
    // A new array: the old surfaces go, and the new ones may be made at their addresses.
    scene.surfaces.clear();
    scene.surfaces = twice(Model().CreateSurfaces());
    ControlSurfaceGroups(scene.surfaces).LeftOuterElevon.SetDeflection(-4.0f);
    scene.left = scene.surfaces.front().get();
    scene.right = scene.surfaces.back().get();
    step("a new surface array");
    scene.surfaces.resize(static_cast<size_t>(capacity) + 1);
    step("one surface in the second batch");
}
