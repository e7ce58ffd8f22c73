#include "flight/aero/AeroSurface.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Thin-plate table: lift 2 pi sin a cos a (a in radians), drag 0.01, moment -0.05.
std::shared_ptr<const AeroTable> PlateTable() {
    std::array<AeroCoefficients, AeroTable::EntryCount> e;
    for (int i = 0; i < AeroTable::EntryCount; ++i) {
        const float a = AeroTable::AngleAt(i) * engine::Mathf::Deg2Rad;
        e[static_cast<size_t>(i)] =
            AeroCoefficients(2.0f * engine::Mathf::PI * std::sin(a) * std::cos(a), 0.01f, -0.05f);
    }
    return std::make_shared<const AeroTable>(e);
}

// A horizontal wing panel: 4 m chord, 20 m^2, aspect ratio 5, e 0.8, quarter chord 3 m
// behind and 1 m right of the origin, hinged 1 m ahead of its centre of pressure.
std::shared_ptr<AeroSurface> Panel(std::string name = "") {
    const auto t = PlateTable();
    return std::make_shared<AeroSurface>(t, t, t, 4.0f, 20.0f, 5.0f, 0.8f, Vector3(1, 0, -2), Vector3(1, 0, 0),
                                         Vector3(1, 0, -3), Vector3(0, 1, 0), Vector3(0, 0, 1), std::move(name));
}

// Air from 5 deg below the nose at 100 m/s.
Vector3 Airflow(float alphaDeg, float speed = 100.0f) {
    const float a = alphaDeg * engine::Mathf::Deg2Rad;
    return {0.0f, speed * std::sin(a), -speed * std::cos(a)};
}

}  // namespace

TEST(AeroSurface, LiftIsNormalToTheAirflowAndDragAlongIt) {
    const auto s = Panel();
    float alpha = 0.0f;
    const Vector3 u = Airflow(5.0f);
    const ForceAndMoment fm = s->ComputeForces(u, 100.0f, 1.2f, {}, alpha);
    EXPECT_NEAR(alpha, 5.0f, 1e-4f);
    const float qs = 0.5f * 1.2f * 100.0f * 100.0f * 20.0f;
    const float cl = s->mComponentTable->Evaluate(5.0f).Lift;
    const float cdi = cl * cl / (5.0f * engine::Mathf::PI * 0.8f);
    const Vector3 vhat = u.normalized();
    EXPECT_NEAR(Vector3::Dot(fm.Force, vhat), (0.01f + cdi) * qs, 1.0f);
    const Vector3 liftDir(0.0f, std::cos(5.0f * engine::Mathf::Deg2Rad), std::sin(5.0f * engine::Mathf::Deg2Rad));
    EXPECT_NEAR(Vector3::Dot(fm.Force, liftDir), cl * qs, 1.0f);
    EXPECT_NEAR(fm.Force.x, 0.0f, 1e-3f);
    // Moment: table moment about the span axis (-x, nose up) plus the lever arm.
    const Vector3 expected = Vector3(-1, 0, 0) * (-0.05f * qs * 4.0f) + Vector3::Cross(s->CentreOfPressure, fm.Force);
    ExpectNear(fm.Moment, expected, 1.0f);
    EXPECT_GT(fm.Moment.x, 0.0f);  // lift behind the origin pitches the nose down
}

TEST(AeroSurface, StillAirGivesZeroButStillReportsTheAngleOfAttack) {
    const auto s = Panel();
    float alpha = 99.0f;
    const ForceAndMoment fm = s->ComputeForces(Vector3(0.0f, 0.002f, 0.0f), 0.0f, 1.2f, {}, alpha);
    EXPECT_EQ(fm.Force, Vector3::zero());
    EXPECT_EQ(fm.Moment, Vector3::zero());
    EXPECT_NEAR(alpha, 90.0f, 1e-4f);
    // Exactly zero: atan2(0, -0), the flow taken as coming from behind.
    s->ComputeForces(Vector3::zero(), 0.0f, 1.2f, {}, alpha);
    EXPECT_FLOAT_EQ(alpha, 180.0f);
}

TEST(AeroSurface, NonFiniteAirflowGivesZeroAndAFiniteAngle) {
    const auto s = Panel();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Vector3 u : {Vector3(nan, 0, -50), Vector3(0, inf, -50), Vector3(0, 0, -inf)}) {
        float alpha = 99.0f;
        const ForceAndMoment fm = s->ComputeForces(u, 0.0f, 1.2f, {}, alpha);
        EXPECT_TRUE(fm.Force.IsFinite() && fm.Moment.IsFinite());
        EXPECT_EQ(fm.Force, Vector3::zero());
        EXPECT_FLOAT_EQ(alpha, 0.0f);
    }
}

TEST(AeroSurface, GroundEffectRaisesLiftAndCutsInducedDragNearTheRunway) {
    EXPECT_NEAR(AeroSurface::GroundEffectFactor(0.0f), 1.0759f, 1e-4f);
    EXPECT_FLOAT_EQ(AeroSurface::GroundEffectFactor(30.0f), 1.0f);
    EXPECT_FLOAT_EQ(AeroSurface::GroundEffectFactor(31.0f), 1.0f);
    EXPECT_NEAR(AeroSurface::GroundEffectFactor(15.0f), std::pow(1.025f, 1.5f), 1e-5f);
    EXPECT_GT(AeroSurface::GroundEffectFactor(-3.0f), 1.0759f);  // below the plane it keeps growing
    EXPECT_FLOAT_EQ(AeroSurface::GroundEffectFactor(std::numeric_limits<float>::quiet_NaN()), 1.0f);

    // Same airflow in free air and on the runway plane: lift x1.0759, induced drag /1.0759.
    std::array<AeroCoefficients, AeroTable::EntryCount> e;
    e.fill(AeroCoefficients(0.5f, 0.0f, 0.0f));
    const auto t = std::make_shared<const AeroTable>(e);
    const AeroSurface s(t, t, t, 4.0f, 20.0f, 5.0f, 0.8f, Vector3::zero(), Vector3(1, 0, 0), Vector3::zero(),
                        Vector3(0, 1, 0), Vector3(0, 0, 1), "");
    float alpha = 0.0f;
    const Vector3 u(0.0f, 0.0f, -80.0f);  // lift along +y, drag along -z
    const ForceAndMoment high = s.ComputeForces(u, 31.0f, 1.2f, {}, alpha);
    const ForceAndMoment low = s.ComputeForces(u, 0.0f, 1.2f, {}, alpha);
    EXPECT_NEAR(low.Force.y / high.Force.y, 1.0759f, 1e-4f);
    EXPECT_NEAR(low.Force.z / high.Force.z, 1.0f / 1.0759f, 1e-4f);
}

TEST(AeroSurface, WeightsMixTheThreeTables) {
    std::array<AeroCoefficients, AeroTable::EntryCount> a, b, c;
    a.fill(AeroCoefficients(0.0f, 1.0f, 0.0f));
    b.fill(AeroCoefficients(0.0f, 10.0f, 0.0f));
    c.fill(AeroCoefficients(0.0f, 100.0f, 0.0f));
    const AeroSurface s(std::make_shared<const AeroTable>(a), std::make_shared<const AeroTable>(b),
                        std::make_shared<const AeroTable>(c), 1.0f, 2.0f, 1.0f, 1.0f, Vector3::zero(), Vector3(1, 0, 0),
                        Vector3::zero(), Vector3(0, 1, 0), Vector3(0, 0, 1), "");
    float alpha = 0.0f;
    const Vector3 u(0.0f, 0.0f, -10.0f);
    const float qs = 0.5f * 1.0f * 100.0f * 2.0f;
    EXPECT_NEAR(-s.ComputeForces(u, 100.0f, 1.0f, {1, 0, 0}, alpha).Force.z, 1.0f * qs, 1e-3f);
    EXPECT_NEAR(-s.ComputeForces(u, 100.0f, 1.0f, {0.5f, 0.25f, 0.125f}, alpha).Force.z, 15.5f * qs, 1e-2f);
}

TEST(AeroSurface, DeflectionTurnsTheFrameAboutTheHinge) {
    const auto s = Panel();
    // Construction applies deflection 0: the rest geometry, bit for bit.
    EXPECT_EQ(s->mDeflection, 0.0f);
    EXPECT_EQ(s->CentreOfPressure.z, -3.0f);
    EXPECT_EQ(s->mNormal.y, 1.0f);
    s->SetDeflection(90.0f);
    // About +x: the chord turns from forward to down, the trailing edge goes up.
    ExpectNear(s->mChordAxis, Vector3(0, -1, 0));
    ExpectNear(s->mNormal, Vector3(0, 0, 1));
    ExpectNear(s->CentreOfPressure, Vector3(1, 1, -2));  // 1 m behind the hinge -> 1 m above
    float alpha = 0.0f;
    s->SetDeflection(10.0f);
    s->ComputeForces(Airflow(5.0f), 100.0f, 1.2f, {}, alpha);
    EXPECT_NEAR(alpha, -5.0f, 1e-3f);  // a raised trailing edge lowers the local angle
}

TEST(AeroSurface, SetDeflectionTwiceWithTheSameAngleChangesNothing) {
    const auto s = Panel();
    s->SetDeflection(12.5f);
    // Overwrite the current vectors: a second call with the same angle must not recompute.
    s->CentreOfPressure = Vector3(7, 7, 7);
    s->SetDeflection(12.5f);
    EXPECT_EQ(s->CentreOfPressure, Vector3(7, 7, 7));
    s->SetDeflection(0.0f);
    ExpectNear(s->CentreOfPressure, s->mRestCentreOfPressure, 1e-6f);
    ExpectNear(s->mChordAxis, s->mRestChordAxis, 1e-6f);
}

// Surfaces turning by the same angle about the same axis share a rotation: the frame
// a deflection gives must not depend on which surfaces turned before, nor on their order.
TEST(AeroSurface, DeflectedFrameDoesNotDependOnTheSurfacesTurnedBefore) {
    const auto t = PlateTable();
    const auto make = [&](Vector3 axis) {
        return std::make_shared<AeroSurface>(t, t, t, 4.0f, 20.0f, 5.0f, 0.8f, Vector3(1, 0, -2), axis,
                                             Vector3(1, 0, -3), Vector3(0, 1, 0), Vector3(0, 0, 1), "");
    };
    struct Case {
        Vector3 axis;
        float angle;
    };
    // Same axis and angle one after the other; same angle, other axis; -0 after 0;
    // an axis that is not of unit length.
    const Case cases[] = {{{1, 0, 0}, 10.0f}, {{1, 0, 0}, 10.0f}, {{0, 1, 0}, 10.0f},
                          {{1, 0, 0}, 0.0f},  {{1, 0, 0}, -0.0f}, {{0.98f, 0.06f, 0.17f}, -7.25f},
                          {{2, 0, 0}, -7.25f}};
    const size_t n = std::size(cases);
    // Turned in order, then each alone after an unrelated rotation, then in reverse order.
    std::vector<std::shared_ptr<AeroSurface>> inOrder, alone, reverse;
    for (const Case& c : cases) {
        inOrder.push_back(make(c.axis));
        inOrder.back()->SetDeflection(c.angle);
    }
    for (const Case& c : cases) {
        make(Vector3(0, 0, 1))->SetDeflection(33.0f);
        alone.push_back(make(c.axis));
        alone.back()->SetDeflection(c.angle);
    }
    reverse.resize(n);
    for (size_t i = n; i-- > 0;) {
        reverse[i] = make(cases[i].axis);
        reverse[i]->SetDeflection(cases[i].angle);
    }
    const auto bits = [](const AeroSurface& s) {
        std::array<float, 9> v{s.CentreOfPressure.x, s.CentreOfPressure.y, s.CentreOfPressure.z,
                               s.mNormal.x,          s.mNormal.y,          s.mNormal.z,
                               s.mChordAxis.x,       s.mChordAxis.y,       s.mChordAxis.z};
        std::array<std::uint32_t, 9> out{};
        std::memcpy(out.data(), v.data(), sizeof out);
        return out;
    };
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bits(*inOrder[i]), bits(*alone[i]));
        EXPECT_EQ(bits(*inOrder[i]), bits(*reverse[i]));
    }
    // And the second surface of a pair really turned: about y the normal stays up.
    EXPECT_NE(bits(*inOrder[1]), bits(*inOrder[2]));
    EXPECT_NEAR(std::fabs(inOrder[1]->mNormal.z), std::sin(10.0f * engine::Mathf::Deg2Rad), 1e-5f);
}

TEST(ControlSurfaceGroup, CollectsByNameInArrayOrderAndMovesItsMembers) {
    const std::vector<std::shared_ptr<AeroSurface>> all = {Panel("leftRudder"), Panel(), Panel("leftRudder"),
                                                           Panel("rightRudder")};
    ControlSurfaceGroup g("leftRudder", all);
    ASSERT_EQ(g.mSurfaces.size(), 2u);
    EXPECT_EQ(g.mSurfaces[0], all[0]);
    EXPECT_EQ(g.mSurfaces[1], all[2]);
    g.SetDeflection(5.0f);
    EXPECT_EQ(all[0]->mDeflection, 5.0f);
    EXPECT_EQ(all[2]->mDeflection, 5.0f);
    EXPECT_EQ(all[3]->mDeflection, 0.0f);
    g.AddSurface(all[3]);
    EXPECT_EQ(g.mSurfaces.back(), all[3]);

    ControlSurfaceGroup none("noSuchSurface", all);
    EXPECT_TRUE(none.mSurfaces.empty());
    none.SetDeflection(3.0f);  // nothing to move
    for (const auto& s : all) EXPECT_NE(s->mDeflection, 3.0f);

    const ControlSurfaceGroups groups(all);
    EXPECT_EQ(groups.LeftRudder.mSurfaces.size(), 2u);
    EXPECT_EQ(groups.RightRudder.mSurfaces.size(), 1u);
    EXPECT_TRUE(groups.LeftInnerElevon.mSurfaces.empty());
}

TEST(ForceAndMoment, SumAddsForcesAndMomentsAndZeroIsZero) {
    const ForceAndMoment a{Vector3(1, 2, 3), Vector3(4, 5, 6)};
    const ForceAndMoment b{Vector3(-1, 1, 0), Vector3(0, 0, 1)};
    const ForceAndMoment s = a + b + ForceAndMoment::Zero;
    EXPECT_EQ(s.Force, Vector3(0, 3, 3));
    EXPECT_EQ(s.Moment, Vector3(4, 5, 7));
    EXPECT_EQ(ForceAndMoment::Zero.Force, Vector3::zero());
}
