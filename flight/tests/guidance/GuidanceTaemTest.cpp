#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flight/guidance/ApproachProfile.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Score.h"
#include "flight/guidance/TaemGuidance.h"

using engine::Vector2;
using engine::Vector3;
using KORV::HAC;
using KORV::TAEM_PHASE;

namespace {

// Ground point (runway x, z in feet) at turn angle `a` on the cone, at
// `radiusOffset` feet outside it.
Vector2 OnCone(const HAC& hac, float a, float radiusOffset = 0.0f) {
    const Vector3 p = hac.Position(a);
    const Vector2 q{p.x, p.y};
    const Vector2 dir = q.normalized();
    return q + dir * radiusOffset + Vector2{hac.mCentreX, hac.mCentreY};
}

Vector3 At(Vector2 ground, float altitude) { return {ground.x, altitude, ground.y}; }

TaemGuidance InPhase(TAEM_PHASE phase) {
    TaemGuidance g;
    g.mPhase = phase;
    return g;
}

}  // namespace

TEST(GuidanceTaemTest, FreshGuidanceIsZeroAndInSTurn) {
    const TaemGuidance g;
    EXPECT_EQ(g.mPhase, TAEM_PHASE::STURN);
    EXPECT_EQ(g.mBankCommand, 0.0f);
    EXPECT_EQ(g.mVerticalCommand, 0.0f);
    EXPECT_EQ(g.mRangeToGo, 0.0f);
    EXPECT_EQ(g.mSecondsToRollIn, 0.0f);
}

// Before the half-way point of a long turn the turn angle counts the full
// turn still to fly, also past 360 degrees.
TEST(GuidanceTaemTest, TurnAngleOf405WithRadiusErrorAgainstItsRadius) {
    const HAC& hac = HAC::NominalLeft;
    const Vector2 p = OnCone(hac, 45.0f);

    TaemGuidance acq = InPhase(TAEM_PHASE::ACQ);
    acq.UpdateLateral(Vector3::zero(), p, hac, 270.0f);
    EXPECT_NEAR(acq.mHacTurnAngle, 405.0f, 1e-3f);
    EXPECT_NEAR(acq.mHacRadiusError, hac.Radius(45.0f) - hac.Radius(405.0f), 0.5f);
    EXPECT_EQ(acq.mPhase, TAEM_PHASE::ACQ);  // 405 is not within 10 degrees of 270

    // No wrap once past the 180, nor for a short turn.
    TaemGuidance late = InPhase(TAEM_PHASE::HDG180);
    late.UpdateLateral(Vector3::zero(), p, hac, 270.0f);
    EXPECT_NEAR(late.mHacTurnAngle, 45.0f, 1e-3f);
    TaemGuidance shortTurn = InPhase(TAEM_PHASE::ACQ);
    shortTurn.UpdateLateral(Vector3::zero(), p, hac, 90.0f);
    EXPECT_NEAR(shortTurn.mHacTurnAngle, 45.0f, 1e-3f);
    EXPECT_EQ(shortTurn.mPhase, TAEM_PHASE::HDG180);  // a 90 degree turn joins as HDG180

    // Same on the right-hand cone.
    TaemGuidance right = InPhase(TAEM_PHASE::ACQ);
    right.UpdateLateral(Vector3::zero(), OnCone(HAC::NominalRight, 45.0f, 300.0f), HAC::NominalRight, 270.0f);
    EXPECT_NEAR(right.mHacTurnAngle, 405.0f, 1e-3f);
    EXPECT_NEAR(right.mHacRadiusError, hac.Radius(45.0f) + 300.0f - hac.Radius(405.0f), 0.5f);
}

// One guidance tick: at most one lateral step, then at most one vertical step.
TEST(GuidanceTaemTest, PhaseTable) {
    const HAC& left = HAC::NominalLeft;
    const HAC shortFinal{-14000.0f, -21266.0f, false};
    const Vector2 onFinal{0.0f, -20000.0f};
    struct Case {
        const char* what;
        const HAC* hac;
        TAEM_PHASE from;
        Vector2 ground;
        float altitude;
        float intercept;
        TAEM_PHASE to;
    };
    const Case cases[] = {
        {"acq reaches a short cone", &left, TAEM_PHASE::ACQ, OnCone(left, 80.0f), 20000, 75, TAEM_PHASE::HDG90},
        {"acq reaches a 135 cone", &left, TAEM_PHASE::ACQ, OnCone(left, 140.0f), 20000, 135, TAEM_PHASE::HDG180},
        {"acq reaches a 200 cone", &left, TAEM_PHASE::ACQ, OnCone(left, 205.0f), 20000, 200, TAEM_PHASE::HDG270},
        {"acq reaches a 270 cone", &left, TAEM_PHASE::ACQ, OnCone(left, 275.0f), 20000, 270, TAEM_PHASE::HDG360},
        {"acq reaches a 400 cone", &left, TAEM_PHASE::ACQ, OnCone(left, 405.0f), 20000, 400, TAEM_PHASE::HDG},
        {"sturn reaches the cone", &left, TAEM_PHASE::STURN, OnCone(left, 275.0f), 20000, 270, TAEM_PHASE::HDG360},
        {"acq 10 degrees out", &left, TAEM_PHASE::ACQ, OnCone(left, 280.5f), 20000, 270, TAEM_PHASE::ACQ},
        {"hdg to 360", &left, TAEM_PHASE::HDG, OnCone(left, 359.0f), 20000, 400, TAEM_PHASE::HDG360},
        {"hdg above 360", &left, TAEM_PHASE::HDG, OnCone(left, 361.0f), 20000, 400, TAEM_PHASE::HDG},
        {"360 to 270", &left, TAEM_PHASE::HDG360, OnCone(left, 269.0f), 20000, 300, TAEM_PHASE::HDG270},
        {"360 stays", &left, TAEM_PHASE::HDG360, OnCone(left, 271.0f), 20000, 300, TAEM_PHASE::HDG360},
        {"270 to 180", &left, TAEM_PHASE::HDG270, OnCone(left, 179.0f), 20000, 300, TAEM_PHASE::HDG180},
        {"180 to 90", &left, TAEM_PHASE::HDG180, OnCone(left, 89.0f), 20000, 300, TAEM_PHASE::HDG90},
        {"90 to prefinal", &left, TAEM_PHASE::HDG90, OnCone(left, 14.0f), 20000, 300, TAEM_PHASE::PREFNL},
        {"90 stays", &left, TAEM_PHASE::HDG90, OnCone(left, 16.0f), 20000, 300, TAEM_PHASE::HDG90},
        {"one lateral step only", &left, TAEM_PHASE::HDG360, OnCone(left, 100.0f), 20000, 300, TAEM_PHASE::HDG270},
        {"prefinal past the exit", &left, TAEM_PHASE::PREFNL, OnCone(left, -1.0f), 20000, 300, TAEM_PHASE::CAPT},
        {"prefinal before the exit", &left, TAEM_PHASE::PREFNL, OnCone(left, 5.0f), 20000, 300, TAEM_PHASE::PREFNL},
        {"low on the cone", &left, TAEM_PHASE::HDG270, OnCone(left, 200.0f), 7000, 300, TAEM_PHASE::PREFNL},
        {"not yet low", &left, TAEM_PHASE::HDG270, OnCone(left, 200.0f), 7001, 300, TAEM_PHASE::HDG270},
        {"low while acquiring", &left, TAEM_PHASE::ACQ, OnCone(left, 330.0f), 6000, 270, TAEM_PHASE::PREFNL},
        {"short final cone, 2001 ft", &shortFinal, TAEM_PHASE::HDG180, OnCone(shortFinal, 120.0f), 2001, 150,
         TAEM_PHASE::HDG180},
        {"short final cone, 2000 ft", &shortFinal, TAEM_PHASE::HDG180, OnCone(shortFinal, 120.0f), 2000, 150,
         TAEM_PHASE::PREFNL},
        {"lateral then vertical", &left, TAEM_PHASE::HDG180, OnCone(left, 89.0f), 5000, 300, TAEM_PHASE::PREFNL},
        {"capture to outer glide slope", &left, TAEM_PHASE::CAPT, onFinal, 9000, 300, TAEM_PHASE::OGS},
        {"capture above 9000", &left, TAEM_PHASE::CAPT, onFinal, 9001, 300, TAEM_PHASE::CAPT},
        {"capture low goes one step", &left, TAEM_PHASE::CAPT, onFinal, 50, 300, TAEM_PHASE::OGS},
        {"ogs to flare", &left, TAEM_PHASE::OGS, onFinal, 1799, 300, TAEM_PHASE::FLARE},
        {"ogs at 1800", &left, TAEM_PHASE::OGS, onFinal, 1800, 300, TAEM_PHASE::OGS},
        {"flare to final flare", &left, TAEM_PHASE::FLARE, onFinal, 70, 300, TAEM_PHASE::FNLFLR},
        {"flare above 70", &left, TAEM_PHASE::FLARE, onFinal, 71, 300, TAEM_PHASE::FLARE},
        {"final flare stays", &left, TAEM_PHASE::FNLFLR, onFinal, 0, 300, TAEM_PHASE::FNLFLR},
        {"nothing leaves wow", &left, TAEM_PHASE::WOW, onFinal, 0, 300, TAEM_PHASE::WOW},
    };
    ApproachProfile profile;
    for (const Case& c : cases) {
        TaemGuidance g = InPhase(c.from);
        g.Update(At(c.ground, c.altitude), Vector3{0.0f, 0.0f, 100.0f}, profile, *c.hac, c.intercept, 0.0f, nullptr);
        EXPECT_EQ(g.mPhase, c.to) << c.what << ": got " << KORV::ToString(g.mPhase);
    }
}

TEST(GuidanceTaemTest, RangeToGoByPhase) {
    const HAC& hac = HAC::NominalRight;
    // On the cone: the track still to fly plus the final.
    TaemGuidance cone = InPhase(TAEM_PHASE::HDG180);
    cone.UpdateLateral(Vector3::zero(), OnCone(hac, 120.0f), hac, 200.0f);
    EXPECT_NEAR(cone.mRangeToGo, 36032.0f + hac.TrackLength(120.0f), 1.0f);
    // Acquiring: the straight distance to the entry plus the cone and final.
    const Vector2 entry = OnCone(hac, 200.0f);
    const Vector3 t = hac.Tangent(200.0f);
    const Vector2 start = entry - Vector2{t.x, t.y} * 10000.0f;
    TaemGuidance acq = InPhase(TAEM_PHASE::ACQ);
    acq.UpdateLateral(Vector3::zero(), start, hac, 200.0f);
    EXPECT_EQ(acq.mPhase, TAEM_PHASE::ACQ);
    EXPECT_NEAR(acq.mRangeToGo, 36032.0f + hac.TrackLength(200.0f) + 10000.0f, 1.0f);
    // On the final: straight distance to the aim point.
    TaemGuidance fin = InPhase(TAEM_PHASE::OGS);
    fin.UpdateLateral(Vector3::zero(), Vector2{300.0f, -20000.0f}, hac, 200.0f);
    EXPECT_NEAR(fin.mRangeToGo, std::hypot(300.0f, 13500.0f), 0.5f);
}

// The seconds to roll in come from the closing speed towards the entry, and
// are 0 (not a division by zero) when the vehicle does not close.
TEST(GuidanceTaemTest, SecondsToRollIn) {
    const HAC& hac = HAC::NominalLeft;
    const Vector2 entry = OnCone(hac, 270.0f);
    const Vector3 t = hac.Tangent(270.0f);
    const Vector2 start = entry - Vector2{t.x, t.y} * 9842.52f;  // 3000 m before the entry

    TaemGuidance g = InPhase(TAEM_PHASE::ACQ);
    g.UpdateLateral(Vector3{t.x * 150.0f, 0.0f, t.y * 150.0f}, start, hac, 270.0f);
    EXPECT_NEAR(g.mSecondsToRollIn, 20.0f, 0.01f);

    for (const Vector3 v : {Vector3::zero(), Vector3{-t.y * 150.0f, 0.0f, t.x * 150.0f}}) {
        TaemGuidance still = InPhase(TAEM_PHASE::ACQ);
        still.UpdateLateral(v, start, hac, 270.0f);
        EXPECT_EQ(still.mSecondsToRollIn, 0.0f);
        EXPECT_TRUE(std::isfinite(still.mBankCommand));
    }
    // Exactly at the entry.
    TaemGuidance there = InPhase(TAEM_PHASE::ACQ);
    there.UpdateLateral(Vector3{t.x * 150.0f, 0.0f, t.y * 150.0f}, entry, hac, 270.0f);
    EXPECT_TRUE(std::isfinite(there.mSecondsToRollIn));
    // Only acquisition reports it.
    TaemGuidance cone = InPhase(TAEM_PHASE::HDG270);
    cone.UpdateLateral(Vector3{t.x * 150.0f, 0.0f, t.y * 150.0f}, OnCone(hac, 200.0f), hac, 270.0f);
    EXPECT_EQ(cone.mSecondsToRollIn, 0.0f);
}

// The pre-final phase blends the cone bank and range into the final's over
// the last 15 degrees; entered early (by altitude) it keeps the cone values
// instead of extrapolating past them.
TEST(GuidanceTaemTest, PreFinalBlendStaysBetweenConeAndFinal) {
    const HAC& hac = HAC::NominalLeft;
    const Vector3 v{60.0f, 0.0f, 130.0f};
    auto run = [&](TAEM_PHASE phase, float angle) {
        TaemGuidance g = InPhase(phase);
        g.UpdateLateral(v, OnCone(hac, angle, 400.0f), hac, angle);
        return g;
    };
    // HDG180 (stepping to HDG90 below 90 degrees) at its own intercept angle
    // flies the pure cone bank.
    for (float angle : {100.0f, 40.0f, 15.5f}) {
        const TaemGuidance cone = run(TAEM_PHASE::HDG180, angle);
        const TaemGuidance pre = run(TAEM_PHASE::PREFNL, angle);
        EXPECT_EQ(pre.mPhase, TAEM_PHASE::PREFNL);
        EXPECT_NEAR(pre.mBankCommand, cone.mBankCommand, 1e-3f) << angle;
        EXPECT_FLOAT_EQ(pre.mRangeToGo, cone.mRangeToGo) << angle;
        EXPECT_NEAR(pre.mRangeToGo, 36032.0f + hac.TrackLength(pre.mHacTurnAngle), 0.01f) << angle;
    }
    for (float angle : {10.0f, 5.0f, 1.0f}) {
        const TaemGuidance cone = run(TAEM_PHASE::HDG180, angle);
        const TaemGuidance fin = run(TAEM_PHASE::CAPT, angle);
        const TaemGuidance pre = run(TAEM_PHASE::PREFNL, angle);
        const float b = std::pow(angle / 15.0f, 0.75f);
        EXPECT_NEAR(pre.mBankCommand, b * cone.mBankCommand + (1.0f - b) * fin.mBankCommand, 1e-3f);
        EXPECT_NEAR(pre.mRangeToGo, b * cone.mRangeToGo + (1.0f - b) * fin.mRangeToGo, 0.1f);
    }
}

TEST(GuidanceTaemTest, CommandsAreLimited) {
    const HAC& hac = HAC::NominalLeft;
    ApproachProfile profile;
    // Far off every line and fast: the banks stay within their limits.
    for (TAEM_PHASE phase : {TAEM_PHASE::ACQ, TAEM_PHASE::HDG270, TAEM_PHASE::CAPT}) {
        TaemGuidance g = InPhase(phase);
        g.Update(Vector3{-60000.0f, 15000.0f, -90000.0f}, Vector3{-300.0f, 50.0f, -300.0f}, profile, hac, 300.0f, 0.0f,
                 nullptr);
        EXPECT_LE(std::fabs(g.mBankCommand), 50.0f);
        EXPECT_FLOAT_EQ(g.mBankCommandHalf, 0.5f * g.mBankCommand);
        EXPECT_FLOAT_EQ(g.mBankCommandDelta, g.mBankCommand);
        EXPECT_TRUE(std::isfinite(g.mVerticalCommand));
    }
    // On the final 100 ft right of the centre line, flying straight: bank
    // left, by no more than the offset allows.
    TaemGuidance fin = InPhase(TAEM_PHASE::OGS);
    fin.UpdateLateral(Vector3{0.0f, 0.0f, 150.0f}, Vector2{100.0f, -20000.0f}, hac, 300.0f);
    EXPECT_LT(fin.mBankCommand, 0.0f);
    EXPECT_GE(fin.mBankCommand, -30.48f);
}

TEST(GuidanceTaemTest, VerticalCommandSteersTowardsTheReference) {
    const HAC& hac = HAC::NominalLeft;
    ApproachProfile profile;
    const Vector2 ground{0.0f, -26500.0f};  // range 20000 ft on the 20 degree line
    const float reference = profile.ReferenceAltitude(20000.0f);
    const float gs = 150.0f;
    const Vector3 onSlope{0.0f, -0.36397022f * gs, gs};

    TaemGuidance on = InPhase(TAEM_PHASE::OGS);
    on.Update(At(ground, reference), onSlope, profile, hac, 300.0f, 0.0f, nullptr);
    EXPECT_NEAR(on.mReferenceAltitude, reference, 0.01f);
    EXPECT_NEAR(on.mVerticalCommand, 0.0f, 1e-3f);

    TaemGuidance low = InPhase(TAEM_PHASE::OGS);
    low.Update(At(ground, reference - 500.0f), onSlope, profile, hac, 300.0f, 0.0f, nullptr);
    EXPECT_GT(low.mVerticalCommand, 0.0f);
    TaemGuidance sinking = InPhase(TAEM_PHASE::OGS);
    sinking.Update(At(ground, reference), onSlope - Vector3{0.0f, 10.0f, 0.0f}, profile, hac, 300.0f, 0.0f, nullptr);
    EXPECT_GT(sinking.mVerticalCommand, 0.0f);
    // Below 1000 ft the scaled command carries the 1.5 gain.
    TaemGuidance nearGround = InPhase(TAEM_PHASE::FLARE);
    nearGround.Update(Vector3{0.0f, 500.0f, -12000.0f}, Vector3{0.0f, -20.0f, 100.0f}, profile, hac, 300.0f, 0.0f,
                      nullptr);
    EXPECT_FLOAT_EQ(nearGround.mVerticalCommandScaled, 1.5f * nearGround.mVerticalCommand);
    EXPECT_FLOAT_EQ(nearGround.mReferenceFlightPathAngle, profile.FlightPathAngleAt(500.0f));
}

// Each tick adds one lateral and one vertical sample to the samplers of the
// phase in force after the tick; the final flare and wheels-on-ground take none.
TEST(GuidanceTaemTest, ScoreSamplingByPhase) {
    const HAC& hac = HAC::NominalLeft;
    struct Case {
        TAEM_PHASE phase;
        Vector3 position;
        int hacGroundtrack, hacGlideslope, finalGroundtrack, finalGlideslope, preflare;
    };
    const Vector2 cone = OnCone(hac, 200.0f);
    const Vector3 t = hac.Tangent(270.0f);
    const Vector2 outside = OnCone(hac, 270.0f) - Vector2{t.x, t.y} * 30000.0f;
    const Case cases[] = {
        {TAEM_PHASE::ACQ, At(outside, 20000.0f), 1, 1, 0, 0, 0},
        {TAEM_PHASE::HDG270, At(cone, 12000.0f), 1, 1, 0, 0, 0},
        {TAEM_PHASE::PREFNL, At(OnCone(hac, 10.0f), 8000.0f), 1, 1, 0, 0, 0},
        {TAEM_PHASE::CAPT, Vector3{0.0f, 10000.0f, -40000.0f}, 0, 0, 1, 1, 0},
        {TAEM_PHASE::OGS, Vector3{0.0f, 5000.0f, -25000.0f}, 0, 0, 1, 1, 0},
        {TAEM_PHASE::FLARE, Vector3{0.0f, 1000.0f, -15000.0f}, 0, 0, 1, 0, 1},
        {TAEM_PHASE::FNLFLR, Vector3{0.0f, 30.0f, -7000.0f}, 0, 0, 0, 0, 0},
        {TAEM_PHASE::WOW, Vector3{0.0f, 0.0f, -5000.0f}, 0, 0, 0, 0, 0},
    };
    ApproachProfile profile;
    for (const Case& c : cases) {
        Score::LandingData data;
        TaemGuidance g = InPhase(c.phase);
        const float roll = 7.0f;
        g.Update(c.position, Vector3{20.0f, -30.0f, 140.0f}, profile, hac, 270.0f, roll, &data);
        ASSERT_EQ(g.mPhase, c.phase) << KORV::ToString(c.phase);
        const char* name = KORV::ToString(c.phase);
        EXPECT_EQ(data.HacGroundtrackError.Count, c.hacGroundtrack) << name;
        EXPECT_EQ(data.HacGlideslopeError.Count, c.hacGlideslope) << name;
        EXPECT_EQ(data.FinalGroundtrackError.Count, c.finalGroundtrack) << name;
        EXPECT_EQ(data.FinalGlideslopeError.Count, c.finalGlideslope) << name;
        EXPECT_EQ(data.PreflareError.Count, c.preflare) << name;

        const float lateral = (g.mBankCommand - roll) * 0.25f;
        const float vertical = g.mVerticalCommandScaled;
        const float lateralSum = data.HacGroundtrackError.Sum + data.FinalGroundtrackError.Sum;
        const float verticalSum = data.HacGlideslopeError.Sum + data.FinalGlideslopeError.Sum + data.PreflareError.Sum;
        const bool sampled = c.hacGroundtrack + c.finalGroundtrack > 0;
        EXPECT_FLOAT_EQ(lateralSum, sampled ? lateral * lateral : 0.0f) << name;
        EXPECT_FLOAT_EQ(verticalSum, sampled ? vertical * vertical : 0.0f) << name;
    }

    // The sample goes to the phase reached in this tick: OGS becomes FLARE.
    Score::LandingData data;
    TaemGuidance g = InPhase(TAEM_PHASE::OGS);
    g.Update(Vector3{0.0f, 1700.0f, -15000.0f}, Vector3{0.0f, -30.0f, 140.0f}, profile, hac, 270.0f, 0.0f, &data);
    EXPECT_EQ(g.mPhase, TAEM_PHASE::FLARE);
    EXPECT_EQ(data.PreflareError.Count, 1);
    EXPECT_EQ(data.FinalGlideslopeError.Count, 0);
}

// Closed loop with an idealised vehicle that banks as commanded and turns as
// a coordinated turn at constant ground speed, holding the reference
// altitude: from 25 s before the cone it flies round the cone and lines up on
// the centre line, passing every phase in order.
TEST(GuidanceTaemTest, GuidanceFliesTheConeOntoTheFinal) {
    struct Approach {
        const HAC* hac;
        float intercept;
    };
    for (const Approach ap : {Approach{&HAC::NominalLeft, 270.0f}, Approach{&HAC::NominalRight, 270.0f},
                              Approach{&HAC::NominalLeft, 90.0f}, Approach{&HAC::NominalRight, 405.0f}}) {
        const HAC& hac = *ap.hac;
        const float speed = 150.0f;  // m/s over the ground
        const Vector3 t = hac.Tangent(ap.intercept);
        Vector2 p = OnCone(hac, ap.intercept) - Vector2{t.x, t.y} * (speed * 3.28084f * 25.0f);
        float heading = t.z;  // radians, from +z towards +x
        ApproachProfile profile;
        TaemGuidance g = InPhase(TAEM_PHASE::ACQ);
        std::vector<TAEM_PHASE> seen{g.mPhase};
        float worstConeError = 0.0f;
        float altitude = 20000.0f;
        const float dt = 1.0f / 6.0f;
        for (int tick = 0; tick < 6 * 1200 && altitude > 100.0f; ++tick) {
            const Vector3 v{speed * std::sin(heading), 0.0f, speed * std::cos(heading)};
            if (tick > 0) altitude = profile.ReferenceAltitude(g.mRangeToGo);
            const float slope = profile.ReferenceSlope(g.mRangeToGo);
            g.Update(Vector3{p.x, altitude, p.y}, Vector3{v.x, -slope * speed, v.z}, profile, hac, ap.intercept,
                     g.mBankCommand, nullptr);
            if (g.mPhase != seen.back()) seen.push_back(g.mPhase);
            const int rank = static_cast<int>(g.mPhase);
            if (rank >= static_cast<int>(TAEM_PHASE::HDG) && rank <= static_cast<int>(TAEM_PHASE::HDG90) &&
                g.mHacTurnAngle < ap.intercept - 20.0f)
                worstConeError = std::max(worstConeError, std::fabs(g.mHacRadiusError));
            // Coordinated turn at the commanded bank for one tick.
            const float bank = g.mBankCommand * 3.14159265f / 180.0f;
            const int substeps = 10;
            for (int s = 0; s < substeps; ++s) {
                heading += 9.81f * std::tan(bank) / speed * dt / substeps;
                p += Vector2{std::sin(heading), std::cos(heading)} * (speed * 3.28084f * dt / substeps);
            }
        }
        const char* side = hac.mSide > 0 ? "right" : "left";
        SCOPED_TRACE(testing::Message() << side << " cone, turn " << ap.intercept);
        EXPECT_LT(worstConeError, 250.0f);
        EXPECT_LT(std::fabs(p.x), 10.0f);  // on the centre line
        EXPECT_LT(altitude, 200.0f);
        ASSERT_GE(seen.size(), 4u);
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(static_cast<int>(seen[i - 1]), static_cast<int>(seen[i]));
        EXPECT_EQ(seen.back(), TAEM_PHASE::FLARE);
    }
}
