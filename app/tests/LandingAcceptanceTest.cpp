// Flies whole autoland landings headless and checks their outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "app/LandingRunner.h"
#include "engine/core/Log.h"

using namespace app;

namespace {

struct Approach {
    const char* name;
    ApproachKind kind;
    float turn;
    bool right;
    Score::Grade least;  // the grade the airframe reaches on this approach
};

LandingResult Fly(const LandingOptions& options) {
    engine::Log::SetStderr(false);
    LandingResult r = FlyLanding(options, {});
    engine::Log::SetStderr(true);
    return r;
}

std::string Describe(const LandingResult& r) {
    std::string s;
    for (const std::string& line : r.events) s += line + "\n";
    return s + r.message;
}

class AutolandApproach : public ::testing::TestWithParam<Approach> {};

}  // namespace

TEST_P(AutolandApproach, ReachesWheelStopOnTheRunwayAtItsGrade) {
    const Approach a = GetParam();
    LandingOptions o;
    o.approach = a.kind;
    o.turnAngle = a.turn;
    o.rightSide = a.right;
    const LandingResult r = Fly(o);
    ASSERT_TRUE(r.finished) << Describe(r);
    EXPECT_TRUE(r.mainGearTouchdown);
    EXPECT_TRUE(r.wheelsStopped) << Describe(r);
    EXPECT_FALSE(r.score.Data->groundCollision || r.score.Data->objectCollision) << Describe(r);
    EXPECT_GE(static_cast<int>(r.score.Grading), static_cast<int>(a.least)) << Describe(r);
    const Score::MaingearTouchdown& main = r.score.MaingearTouchdownDetails;
    const Score::NosegearTouchdown& nose = r.score.NosegearTouchdownDetails;
    // On the runway: within its half width of the centre line, past the threshold (7,500 ft
    // before the runway origin, 2,600 ft before the aim point) and short of its end.
    EXPECT_LT(std::abs(main.DistanceToCenterline), 150.0f);
    EXPECT_GT(main.DistanceToTouchdownZone, -2600.0f) << Describe(r);
    EXPECT_LT(main.DistanceToTouchdownZone, 12400.0f) << Describe(r);
    // What a pilot judges every autoland touchdown by: a soft sink, the nose lowered gently
    // once the speed has bled off.
    EXPECT_LE(main.VerticalSpeed, 6.0f) << Describe(r);
    EXPECT_LT(nose.Airsped, 180.0f) << Describe(r);
    EXPECT_LT(nose.SlapdownPitchRate, 8.0f) << Describe(r);
    // The published touchdown: 195-205 KEAS, 1,500-3,500 ft past the threshold.
    EXPECT_GE(main.Airspeed, 195.0f) << Describe(r);
    EXPECT_LE(main.Airspeed, 205.0f) << Describe(r);
    EXPECT_GT(main.DistanceToTouchdownZone + 2600.0f, 1500.0f) << Describe(r);
    EXPECT_LT(main.DistanceToTouchdownZone + 2600.0f, 3500.0f) << Describe(r);
}

// Every calm approach touches down within 100 ft of the aim point at 195-205 KEAS
// (PERFECT_LANDING): the cone approaches and the straight-in about 45 ft long at 199 KEAS, the
// short approach, which starts at 500 ft and 300 KEAS and flares hard, about 60 ft short at
// 196 KEAS (tools/aerogen/README.md, "Flown targets").
INSTANTIATE_TEST_SUITE_P(
    EveryApproach, AutolandApproach,
    ::testing::Values(Approach{"Short", ApproachKind::Short, 0.0f, false, Score::Grade::PERFECT_LANDING},
                      Approach{"StraightIn", ApproachKind::StraightIn, 0.0f, false, Score::Grade::PERFECT_LANDING},
                      Approach{"Left90", ApproachKind::Cone, 90.0f, false, Score::Grade::PERFECT_LANDING},
                      Approach{"Right90", ApproachKind::Cone, 90.0f, true, Score::Grade::PERFECT_LANDING},
                      Approach{"Left180", ApproachKind::Cone, 180.0f, false, Score::Grade::PERFECT_LANDING},
                      Approach{"Right180", ApproachKind::Cone, 180.0f, true, Score::Grade::PERFECT_LANDING},
                      Approach{"Left270", ApproachKind::Cone, 270.0f, false, Score::Grade::PERFECT_LANDING},
                      Approach{"Right270", ApproachKind::Cone, 270.0f, true, Score::Grade::PERFECT_LANDING},
                      Approach{"Left360", ApproachKind::Cone, 360.0f, false, Score::Grade::PERFECT_LANDING},
                      Approach{"Right360", ApproachKind::Cone, 360.0f, true, Score::Grade::PERFECT_LANDING}),
    [](const ::testing::TestParamInfo<Approach>& info) { return std::string(info.param.name); });

TEST(AutolandInWind, CrossHeadAndTailwindGustsAndTurbulenceLandWithoutACrash) {
    // 240 and 60: across the Kennedy runway (heading 150); 150: down it, a headwind whose
    // gusts swing the wind direction from side to side and rock the vehicle on final;
    // 330: a tailwind. The aim is at least a good landing in the cross- and headwinds. The
    // airframe lands them all softly (under 6 ft/s); both crosswinds land GOOD (one flaw: the
    // touchdown point, 200 ft long from 240, 410 ft short from 60); from 150 the headwind
    // takes 10 kt of airspeed in the flare, so the vehicle touches down 800 ft short at
    // 189 KEAS (two flaws). The tailwind lands intact, but its groundspeed passes the score's
    // 225 kt limit (CRASH_LANDING).
    struct Case {
        float direction;
        Score::Grade grade;
    };
    for (const Case c : {Case{240.0f, Score::Grade::GOOD_LANDING}, Case{60.0f, Score::Grade::GOOD_LANDING},
                         Case{150.0f, Score::Grade::SAFE_LANDING}, Case{330.0f, Score::Grade::CRASH_LANDING}}) {
        const float direction = c.direction;
        LandingOptions o;
        o.windSpeed = 15.0f;
        o.gust = 10.0f;
        o.turbulence = 1.0f;
        o.windDirection = direction;
        const LandingResult r = Fly(o);
        ASSERT_TRUE(r.finished) << direction << "\n" << Describe(r);
        EXPECT_TRUE(r.mainGearTouchdown) << direction;
        EXPECT_FALSE(r.score.Data->groundCollision || r.score.Data->objectCollision) << direction << "\n"
                                                                                     << Describe(r);
        EXPECT_EQ(r.score.Grading, c.grade) << direction << "\n" << r.message;
        EXPECT_LE(r.score.MaingearTouchdownDetails.VerticalSpeed, 6.0f) << direction;
        EXPECT_LT(std::abs(r.score.MaingearTouchdownDetails.DistanceToCenterline), 150.0f) << direction;
        // Wings nearly level through the last 150 ft before touchdown: a lateral rocking
        // here banks 15 deg and more and puts a wingtip close to the ground.
        float maxBank = 0.0f;
        for (const TraceRow& row : r.trace)
            if (row.time < r.touchdownTime && row.y < 150.0f) maxBank = std::max(maxBank, std::abs(row.roll));
        EXPECT_LT(maxBank, 8.0f) << direction;
    }
}

// The short approach flares from 500 ft at 300 KEAS, at the highest dynamic pressure of any
// flare: the first to oscillate in pitch into the ground when the airframe answers the flare
// laws too fast. Light wind from eight directions with two start values of the random
// generator; gust two thirds of the wind, turbulence 1 from 10 kt up, 0.5 below.
struct LightWind {
    float direction;
    float wind;
    unsigned start;
};

void PrintTo(const LightWind& w, std::ostream* os) {
    *os << w.wind << " kt from " << w.direction << ", start " << w.start;
}

class ShortApproachInLightWind : public ::testing::TestWithParam<LightWind> {};

TEST_P(ShortApproachInLightWind, LandsWhole) {
    const LightWind c = GetParam();
    LandingOptions o;
    o.approach = ApproachKind::Short;
    o.windSpeed = c.wind;
    o.windDirection = c.direction;
    o.gust = std::min(10.0f, std::round(c.wind * 2.0f / 3.0f));
    o.turbulence = c.wind >= 10.0f ? 1.0f : 0.5f;
    o.randomStart = c.start;
    const LandingResult r = Fly(o);
    ASSERT_TRUE(r.finished) << Describe(r);
    EXPECT_TRUE(r.mainGearTouchdown);
    EXPECT_FALSE(r.score.Data->groundCollision || r.score.Data->objectCollision) << Describe(r);
    EXPECT_GE(static_cast<int>(r.score.Grading), static_cast<int>(Score::Grade::SAFE_LANDING)) << r.message;
    EXPECT_LE(r.score.MaingearTouchdownDetails.VerticalSpeed, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(EightDirectionsTwoStarts, ShortApproachInLightWind,
                         ::testing::Values(LightWind{0, 15, 1}, LightWind{45, 10, 1}, LightWind{90, 15, 1},
                                           LightWind{135, 5, 1}, LightWind{180, 15, 1}, LightWind{225, 10, 1},
                                           LightWind{270, 15, 1}, LightWind{315, 0, 1}, LightWind{0, 10, 2},
                                           LightWind{45, 10, 2}, LightWind{90, 5, 2}, LightWind{135, 5, 2},
                                           LightWind{180, 10, 2}, LightWind{225, 5, 2}, LightWind{270, 10, 2},
                                           LightWind{315, 5, 2}),
                         [](const ::testing::TestParamInfo<LightWind>& info) {
                             return "From" + std::to_string(static_cast<int>(info.param.direction)) + "At" +
                                    std::to_string(static_cast<int>(info.param.wind)) + "Kt_Start" +
                                    std::to_string(info.param.start);
                         });

TEST(LandingRunner, TheSameOptionsFlyTheSameTrace) {
    LandingOptions o;
    o.approach = ApproachKind::Short;
    o.windSpeed = 10.0f;
    o.gust = 5.0f;
    o.turbulence = 0.5f;
    o.randomStart = 42;
    const LandingResult a = Fly(o);
    const LandingResult b = Fly(o);
    ASSERT_TRUE(a.finished);
    EXPECT_FALSE(a.trace.empty());
    EXPECT_EQ(TraceCsv(a.trace), TraceCsv(b.trace));
    EXPECT_EQ(a.score.NumericalScore, b.score.NumericalScore);
}
