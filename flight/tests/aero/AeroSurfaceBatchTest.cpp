// The batched force computation against the plain per-surface formula, surface by
// surface, for every batch size and the awkward inputs.
#include "flight/aero/AeroSurfaceBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "flight/aero/AeroMath.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A table whose entries differ from band to band and from table to table.
std::shared_ptr<const AeroTable> Table(float k) {
    std::array<AeroCoefficients, AeroTable::EntryCount> e;
    for (int i = 0; i < AeroTable::EntryCount; ++i) {
        const float a = AeroTable::AngleAt(i) * engine::Mathf::Deg2Rad;
        // The term in i raises the lift by 0.001 per entry over a smooth curve, 0.72 by entry 720,
        // so reading the wrong entry shifts the result.
        e[static_cast<size_t>(i)] = AeroCoefficients(k * std::sin(2.0f * a) + 0.001f * static_cast<float>(i),
                                                     0.02f + k * std::sin(a) * std::sin(a), -0.1f * k * std::sin(a));
    }
    return std::make_shared<const AeroTable>(e);
}

// The force of one surface written out plainly, in the order of operations the batch keeps.
ForceAndMoment Plain(const AeroSurface& s, Vector3 airflow, float height, float density, const AeroTableWeights& w,
                     float& alpha) {
    const float v2 = Vector3::Dot(airflow, airflow);
    // Summing the squares catches a NaN or an infinity in any component with one test. It must
    // come before the arctangent, so that the angle stays finite.
    if (!std::isfinite(v2)) {
        alpha = 0.0f;
        return ForceAndMoment::Zero;
    }
    // Zero when the air streams straight back along the chord, positive when it comes from below:
    // with the normal on +y and the chord on +z, air moving (0, 8.7, -99.6) gives 5 degrees. It is
    // set before the still-air return, so slow flow still reports an angle.
    alpha = std::clamp(AeroMath::Atan2Degrees(Vector3::Dot(s.mNormal, airflow), -Vector3::Dot(s.mChordAxis, airflow)),
                       -180.0f, 180.0f);
    if (v2 <= 1e-5f) return ForceAndMoment::Zero;
    AeroCoefficients c = s.mComponentTable->Evaluate(alpha) * w.Component;
    if (w.Supersonic != 0.0f) c = c + s.mSupersonicTable->Evaluate(alpha) * w.Supersonic;
    if (w.Hypersonic != 0.0f) c = c + s.mHypersonicTable->Evaluate(alpha) * w.Hypersonic;
    const float g = AeroSurface::GroundEffectFactor(height);
    // Uses the lift before ground effect; the factor g enters afterwards, multiplying the lift and
    // dividing this drag.
    const float induced = c.Lift * c.Lift / (s.AspectRatio * engine::Mathf::PI * s.mEfficiency);
    const float qs = 0.5f * density * v2 * s.mArea;
    const Vector3 vhat = airflow * (1.0f / std::sqrt(v2));
    // For chord +z and normal +y the span is -x; air along -z then makes across +y, so positive
    // lift points up.
    const Vector3 span = Vector3::Cross(s.mChordAxis, s.mNormal);
    const Vector3 across = Vector3::Cross(vhat, span);
    const float length = across.magnitude();
    // Flow along the span leaves no direction for lift. The zero vector avoids dividing by a
    // vanishing length and keeps the drag term.
    const Vector3 liftDir = length > 1e-5f ? across * (1.0f / length) : Vector3::zero();
    const Vector3 force = liftDir * (c.Lift * g * qs) + vhat * ((c.Drag + induced / g) * qs);
    return {force, span * (c.Moment * qs * s.mChord) + Vector3::Cross(s.CentreOfPressure, force)};
}

void ExpectClose(Vector3 got, Vector3 want, const char* what, int i) {
    // The tolerance follows the size of the whole vector, not of each component: a force of 10000
    // allows 0.1 on every axis, and a zero vector still allows 1e-6.
    const float tol = 1e-5f * want.magnitude() + 1e-6f;
    EXPECT_NEAR(got.x, want.x, tol) << what << " of surface " << i;
    EXPECT_NEAR(got.y, want.y, tol) << what << " of surface " << i;
    EXPECT_NEAR(got.z, want.z, tol) << what << " of surface " << i;
}

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Input {
    Vector3 airflow;
    float height;
    float density;
};

// Surfaces with three different tables, turned frames and deflections (so their
// kept spans are the deflected ones), and inputs covering the table bands, ground
// effect, still air, flow along the span and non-finite airflow.
struct Cases {
    // Parallel arrays: inputs[i] belongs to surfaces[i], and some inputs are built from that
    // surface's own axes.
    std::vector<std::shared_ptr<AeroSurface>> surfaces;
    std::vector<Input> inputs;

    Cases() {
        // The fixed seed repeats the same cases on every run. Distributions may differ between
        // standard libraries, which does no harm because the expected values are computed from the
        // cases, not stored.
        std::mt19937 random(20240501u);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const auto direction = [&] { return Vector3(unit(random), unit(random), unit(random) + 0.1f).normalized(); };
        const std::shared_ptr<const AeroTable> tables[] = {Table(0.8f), Table(1.3f), Table(2.1f)};
        for (int i = 0; i < AeroSurfaceBatch::Capacity + 7; ++i) {  // every batch size from every start 0..6
            const Vector3 normal = direction();
            const Vector3 chord = Vector3::Cross(normal, direction()).normalized();
            const auto& t = tables[i % 3];
            auto s = std::make_shared<AeroSurface>(t, tables[(i + 1) % 3], tables[(i + 2) % 3],
                                                   1.0f + 0.1f * static_cast<float>(i), 2.0f + static_cast<float>(i),
                                                   1.5f + 0.05f * static_cast<float>(i), 0.9f, direction() * 3.0f,
                                                   direction(), direction() * 8.0f, normal, chord, "");
            // Must precede the reads of the axes below: deflection turns them, and the spanwise
            // and fine-band airflows are meant for the turned frame.
            s->SetDeflection(unit(random) * 30.0f);
            const Vector3 span = Vector3::Cross(s->mChordAxis, s->mNormal);
            Input in{direction() * (5.0f + 200.0f * std::fabs(unit(random))), 50.0f + 500.0f * unit(random), 1.2f};
            switch (i % 10) {
                // Heights on, a little above and below the runway plane raise the ground-effect
                // factor above 1; the NaN height must leave it at 1.
                case 1: in.height = 0.0f; break;
                case 2: in.height = 17.5f; break;
                case 3: in.height = -2.0f; break;
                case 4: in.height = kNaN; break;
                // Squared speed 4e-6, under the 1e-5 limit for still air.
                case 5: in.airflow = Vector3(0.0f, 0.002f, 0.0f); break;  // still air
                case 6: in.airflow = span * 80.0f; break;                 // along the span
                case 7: in.airflow = Vector3(kNaN, 0.0f, -50.0f); break;
                case 8: in.airflow = i < 20 ? Vector3(0.0f, kInf, 0.0f) : Vector3::zero(); break;
                case 9:
                    // The angle is atan(0.1 i / 60): about 0.86 degrees for surface 9 and 1.8 for
                    // surface 19.
                    in.airflow = -s->mChordAxis * 60.0f + s->mNormal * (0.1f * static_cast<float>(i));
                    break;  // fine band
                default: break;
            }
            surfaces.push_back(std::move(s));
            inputs.push_back(in);
        }
    }
};

// Runs surfaces first to first + count - 1 through one batch and compares each with Plain within a
// tolerance and with the single call exactly. The range must lie inside the cases.
void ExpectBatchMatches(const Cases& c, int first, int count, const AeroTableWeights& w) {
    AeroSurfaceBatch batch;
    for (int i = first; i < first + count; ++i) {
        const Input& in = c.inputs[static_cast<size_t>(i)];
        batch.Add(*c.surfaces[static_cast<size_t>(i)], in.airflow, in.height, in.density);
    }
    ASSERT_EQ(batch.Size(), count);
    batch.Compute(w);
    for (int n = 0; n < count; ++n) {
        const int i = first + n;
        const AeroSurface& s = *c.surfaces[static_cast<size_t>(i)];
        const Input& in = c.inputs[static_cast<size_t>(i)];
        EXPECT_EQ(&batch.Surface(n), &s);
        float plainAlpha = 99.0f;
        const ForceAndMoment plain = Plain(s, in.airflow, in.height, in.density, w, plainAlpha);
        const ForceAndMoment got = batch.Forces(n);
        EXPECT_NEAR(batch.AngleOfAttack(n), plainAlpha, 1e-5f) << "surface " << i;
        ExpectClose(got.Force, plain.Force, "force", i);
        ExpectClose(got.Moment, plain.Moment, "moment", i);
        EXPECT_TRUE(got.Force.IsFinite() && got.Moment.IsFinite()) << "surface " << i;
        // The single-surface call is a batch of one: the same numbers whatever the lane.
        float alpha = 99.0f;
        const ForceAndMoment one = s.ComputeForces(in.airflow, in.height, in.density, w, alpha);
        EXPECT_TRUE(SameBits(one.Force, got.Force) && SameBits(one.Moment, got.Moment)) << "surface " << i;
        EXPECT_EQ(alpha, batch.AngleOfAttack(n)) << "surface " << i;
    }
}

}  // namespace

TEST(AeroSurfaceBatch, EveryLaneGivesThePlainFormulaForEveryBatchSize) {
    const Cases c;
    for (int count = 1; count <= AeroSurfaceBatch::Capacity; ++count) {
        SCOPED_TRACE(count);
        // Starting at count % 7 moves surfaces to other lanes as the size grows: ten surfaces run
        // from 3 to 12. The largest start, 6, plus Capacity still fits in the Capacity + 7 cases.
        ExpectBatchMatches(c, count % 7, count, {1.0f, 0.0f, 0.0f});
    }
    // Still air, along the span and non-finite really are among the cases.
    float alpha = 0.0f;
    EXPECT_EQ(c.surfaces[5]->ComputeForces(c.inputs[5].airflow, 0.0f, 1.2f, {}, alpha).Force, Vector3::zero());
    EXPECT_EQ(c.surfaces[7]->ComputeForces(c.inputs[7].airflow, 0.0f, 1.2f, {}, alpha).Force, Vector3::zero());
    EXPECT_EQ(alpha, 0.0f);
}

TEST(AeroSurfaceBatch, MixedTableWeightsGiveThePlainFormula) {
    const Cases c;
    // The weights sum to 0.875, so they must be applied as given and not normalised.
    ExpectBatchMatches(c, 3, 13, {0.5f, 0.25f, 0.125f});
    ExpectBatchMatches(c, 20, 16, {0.0f, 1.0f, 0.0f});
}

TEST(AeroSurfaceBatch, ClearAndRefillReusesTheBatch) {
    const Cases c;
    AeroSurfaceBatch batch;
    for (int i = 0; i < AeroSurfaceBatch::Capacity; ++i)
        batch.Add(*c.surfaces[static_cast<size_t>(i)], Vector3(0.0f, kInf, 0.0f), 0.0f, 1.2f);
    EXPECT_TRUE(batch.Full());
    batch.Compute({});
    batch.Clear();
    EXPECT_EQ(batch.Size(), 0);
    // Three surfaces after a full batch of non-finite airflow: the stale lanes do not leak in.
    const Input& in = c.inputs[0];
    // One surface three times: each lane must give the same bits as the single call.
    for (int i = 0; i < 3; ++i) batch.Add(*c.surfaces[0], in.airflow, in.height, in.density);
    batch.Compute({});
    float alpha = 0.0f;
    const ForceAndMoment want = c.surfaces[0]->ComputeForces(in.airflow, in.height, in.density, {}, alpha);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(batch.Forces(i).Force, want.Force));
        // Guards the comparison above, which two zero forces would also pass.
        EXPECT_GT(batch.Forces(i).Force.magnitude(), 0.0f);
    }
}

TEST(AeroSurfaceBatch, BodyMotionGivesEachSurfaceItsPointsAirflowAndHeight) {
    const Cases c;
    const Matrix4x4 toWorld =
        Matrix4x4::TRS(Vector3(120.0f, 300.0f, -5000.0f), Quaternion::Euler(15.0f, 3.0f, -10.0f), Vector3::one());
    // The scale turns metres into feet, so the local y is a height in feet and the factor 0.3048
    // below brings it back to metres.
    const Matrix4x4 runway = Matrix4x4::TRS(Vector3(10.0f, -3.0f, 40.0f), Quaternion::Euler(0.0f, 30.0f, 0.0f),
                                            Vector3(3.28084f, 3.28084f, 3.28084f));
    const Vector3 u(2.0f, 15.0f, -150.0f), omega(0.02f, -0.3f, 0.5f);
    AeroSurfaceBatch batch;
    // Added without airflow; SetBodyMotion then fills in airflow and height for the surfaces
    // already in the batch, so it comes after the adds and before Compute.
    for (int i = 0; i < 11; ++i) batch.Add(*c.surfaces[static_cast<size_t>(i)]);
    batch.SetBodyMotion(u, omega, toWorld, runway, 0.9f);
    batch.Compute({});
    for (int i = 0; i < 11; ++i) {
        const AeroSurface& s = *c.surfaces[static_cast<size_t>(i)];
        // Rotation changes the air each point meets: with omega.z = 0.5, a point 8 m out along x
        // moves up at 4 m/s, so its airflow loses 4 in y.
        const Vector3 airflow = u - Vector3::Cross(omega, s.CentreOfPressure);
        const Vector3 world = toWorld.MultiplyPoint3x4(s.CentreOfPressure);
        const float height = runway.MultiplyPoint3x4(world).y * 0.3048f;
        ExpectClose(batch.Airflow(i), airflow, "airflow", i);
        ExpectClose(batch.WorldPosition(i), world, "world position", i);
        float alpha = 0.0f;
        const ForceAndMoment want = s.ComputeForces(airflow, height, 0.9f, {}, alpha);
        ExpectClose(batch.Forces(i).Force, want.Force, "force", i);
        EXPECT_NEAR(batch.AngleOfAttack(i), alpha, 1e-5f);
    }
}

// The ordered sum of the batch's results is the one of adding Forces(i) one by one,
// bit for bit, for every size (whole groups of four and the surfaces left over).
TEST(AeroSurfaceBatch, AddForcesIsTheSumSurfaceBySurface) {
    const Cases c;
    // Starts at 0: an empty batch must compute and leave both sums untouched.
    for (int count = 0; count <= 11; ++count) {
        SCOPED_TRACE(count);
        AeroSurfaceBatch batch;
        for (int i = 0; i < count; ++i) {
            const Input& in = c.inputs[static_cast<size_t>(i)];
            // Non-finite airflow gives zeros: take a finite one so every term counts.
            batch.Add(*c.surfaces[static_cast<size_t>(i)], i % 10 >= 7 ? Vector3(3.0f, 40.0f, -90.0f) : in.airflow,
                      in.height, in.density);
        }
        batch.Compute({});
        // Non-zero starting values show that AddForces adds to what it is given. Float addition
        // depends on order, so bit equality demands the start value first and then the surfaces in
        // the order they were added.
        Vector3 wantForce(1.5f, -2.0f, 1e-3f), wantMoment(-7.0f, 0.25f, 3.0f);
        Vector3 force = wantForce, moment = wantMoment;
        for (int i = 0; i < count; ++i) {
            wantForce = wantForce + batch.Forces(i).Force;
            wantMoment = wantMoment + batch.Forces(i).Moment;
        }
        batch.AddForces(force, moment);
        EXPECT_TRUE(SameBits(force, wantForce) && SameBits(moment, wantMoment));
    }
}
