/*
 * Checks how a landing record is turned into a grade, a failure, a number, a message and display
 * colours. The table-driven test starts from a landing without deductions, changes as little as
 * one input, runs ComputeScore and compares the results with values worked out by hand. The
 * remaining tests look at the colour bands, the approach percentages, the running averages behind
 * them, the state of a new score and the choice of message. Inputs have to be set before
 * ComputeScore, while Message reads whatever grade and failure the score holds at that moment.
 */
#include "flight/guidance/Score.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Grade = Score::Grade;
using Failure = Score::FailureType;

// A landing with every deduction at zero: on the aim point and the centre
// line, 200 kt, no sink, nose down at 150 kt without pitch rate, loads under
// their limits, full approach with no samples.
Score PerfectLanding() {
    // Starts from a fresh Score, so a flag or sample set by one case can't reach the next. The
    // constructor has already created Data, which is why it can be written through further down
    // without a check.
    Score score;
    // Bound by reference: a plain auto would copy the record, and the values below would be lost
    // with the copy.
    auto& main = score.MaingearTouchdownDetails;
    main.VerticalSpeed = 0.0f;
    main.Airspeed = 200.0f;
    main.Groundspeed = 200.0f;
    main.DistanceToTouchdownZone = 0.0f;
    main.DistanceToCenterline = 0.0f;
    auto& nose = score.NosegearTouchdownDetails;
    nose.SlapdownPitchRate = 0.0f;
    // 150 kt is where the nose-gear speed deduction starts, at 1000 for each knot above it: 190 kt
    // costs 40000 and 210 kt costs 60000. A higher baseline would shift the expected score of
    // nearly every case.
    nose.Airsped = 150.0f;
    nose.MaximumDistanceToCenterline = 0.0f;
    // The deduction works on the load divided by 2.20462, less 100000 for a main strut and 30000
    // for the nose. 150000 gives about 68039 and 50000 gives about 22680, so neither baseline load
    // costs anything.
    score.MaximumGearLoad.MainLeft = 150000.0f;
    score.MaximumGearLoad.MainRight = 150000.0f;
    score.MaximumGearLoad.Nose = 50000.0f;
    // Well above the 30 degrees from which the HAC samples count, so a case that adds such samples
    // sees them in its score unless it lowers the angle itself.
    score.Data->hacTurnAngle = 180.0f;
    return score;
}

// One row of the table: a change to the perfect landing and the four results expected from it.
// Grade and failure are separate columns because a failure doesn't fix the grade: a bounce still
// grades as SAFE_LANDING and a runway overrun as HARD_LANDING, while most other failures give
// CRASH_LANDING or CRASH.
struct Case {
    const char* name;
    // Applied to the baseline before ComputeScore runs, so it should touch inputs only; a grade,
    // failure or score set here would be replaced by the calculation.
    std::function<void(Score&)> change;
    Grade grade;
    Failure failure;
    // Compared for exact equality, so a new row needs the value rounded down, not to the nearest
    // whole number.
    int score;
    const char* message;
};

// Expected scores are floor(1150000 * e^(x / 500000)) with x worked out by
// hand in each comment: base - deductions - penalty - 1000000.
const std::vector<Case>& Cases() {
    // Built on the first call and then shared by reference. The base is 1000000 for a landing
    // without flaws, so x is 0 there and the score is the full 1150000. Worked example for the
    // long touchdown: 850000 - 50000 - 50000 - 1000000 = -250000, e^-0.5 is about 0.60653, and
    // 1150000 times that rounds down to 697510. Changing a base, penalty or rate in the scoring
    // moves every row that depends on it.
    static const std::vector<Case> cases = {
        {"perfect", [](Score&) {}, Grade::PERFECT_LANDING, Failure::NONE, 1150000,
         "Congratiulations, you've made a perfect landing"},
        // 203 kt is inside the band: no flaw, deduction 9 * 100; x = -900.
        {"203 kt", [](Score& s) { s.MaingearTouchdownDetails.Airspeed = 203.0f; }, Grade::PERFECT_LANDING,
         Failure::NONE, 1147931, "Congratiulations, you've made a perfect landing"},
        // Centre line 11 ft: yellow but neither a flaw nor a penalty; x = -11000.
        {"centre line off 11 ft", [](Score& s) { s.MaingearTouchdownDetails.DistanceToCenterline = -11.0f; },
         Grade::PERFECT_LANDING, Failure::NONE, 1124976, "Congratiulations, you've made a perfect landing"},
        // One flaw: base 850000, penalty 50000.
        // Zone 500 ft long: deduction 50000; x = -250000.
        {"long touchdown", [](Score& s) { s.MaingearTouchdownDetails.DistanceToTouchdownZone = 500.0f; },
         Grade::GOOD_LANDING, Failure::NONE, 697510, "You've made a good landing"},
        // 207 kt: deduction 49 * 100; x = -204900.
        {"fast touchdown", [](Score& s) { s.MaingearTouchdownDetails.Airspeed = 207.0f; }, Grade::GOOD_LANDING,
         Failure::NONE, 763350, "You've made a good landing"},
        // Roll-out 20 ft off: deduction 20 * 4500; x = -290000.
        {"roll-out off centre", [](Score& s) { s.NosegearTouchdownDetails.MaximumDistanceToCenterline = 20.0f; },
         Grade::GOOD_LANDING, Failure::NONE, 643883, "You've made a good landing"},
        // Two flaws: base 700000, penalty 100000, deductions 50000 + 3600; x = -453600.
        {"two flaws",
         [](Score& s) {
             // The sign of the distance is dropped: 500 ft short costs 500 * 100 = 50000, the same
             // as 500 ft long. The airspeed error is squared, so 194 kt gives (-6)^2 * 100 = 3600.
             s.MaingearTouchdownDetails.DistanceToTouchdownZone = -500.0f;
             s.MaingearTouchdownDetails.Airspeed = 194.0f;
         },
         Grade::SAFE_LANDING, Failure::NONE, 464200, "You've made a safe landing"},
        // Not clean: base 400000, penalty 50000.
        // Sink 7 ft/s: deduction 70000; x = -720000.
        {"firm touchdown", [](Score& s) { s.MaingearTouchdownDetails.VerticalSpeed = 7.0f; }, Grade::HARD_LANDING,
         Failure::NONE, 272466, "You've made it down alive"},
        // Nose down at 190 kt: deduction 40000; x = -690000.
        {"early nose", [](Score& s) { s.NosegearTouchdownDetails.Airsped = 190.0f; }, Grade::HARD_LANDING,
         Failure::NONE, 289315, "You've made it down alive"},
        // Slap-down 9 deg/s: deduction 45000; x = -695000.
        {"firm slap-down", [](Score& s) { s.NosegearTouchdownDetails.SlapdownPitchRate = 9.0f; }, Grade::HARD_LANDING,
         Failure::NONE, 286436, "You've made it down alive"},
        // Failures with base 0.
        // Sink 12 ft/s: penalty 100000, deduction 120000; x = -1220000.
        {"hard landing", [](Score& s) { s.MaingearTouchdownDetails.VerticalSpeed = 12.0f; }, Grade::CRASH_LANDING,
         Failure::HARD_TOUCHDOWN, 100234, "You've touched down too hard"},
        // Zone 13000 ft: penalty 100000, deduction 1300000; x = -2400000.
        {"overrun long", [](Score& s) { s.MaingearTouchdownDetails.DistanceToTouchdownZone = 13000.0f; },
         Grade::HARD_LANDING, Failure::RUNWAY_OVERRUN, 9464, "You've touched down on the runway overrun"},
        // Zone -3000 ft: penalty 100000, deduction 300000; x = -1400000.
        {"overrun short", [](Score& s) { s.MaingearTouchdownDetails.DistanceToTouchdownZone = -3000.0f; },
         Grade::HARD_LANDING, Failure::RUNWAY_OVERRUN, 69931, "You've touched down on the runway overrun"},
        // Bounce: penalty 100000; x = -1100000.
        {"bounce", [](Score& s) { s.Data->bounced = true; }, Grade::SAFE_LANDING, Failure::BOUNCED, 127423,
         "You've made a safe landing, but bounced"},
        // x = -1000000: 1150000 * e^-2.
        {"blown tyre", [](Score& s) { s.Data->tireBlown = true; }, Grade::CRASH_LANDING, Failure::TIRE_BLOWN, 155635,
         "A tire blew"},
        {"overspeed", [](Score& s) { s.Data->overspeed = true; }, Grade::CRASH_LANDING, Failure::AIRSPEED_EXCEEDED,
         155635, "You've exceeded the airspeed limit"},
        {"g-load", [](Score& s) { s.Data->gloadExceeded = true; }, Grade::CRASH_LANDING, Failure::GLOAD_EXCEEDED,
         155635, "You've exceeded the G-load limit"},
        // 230 kt over the ground: penalty 100000; x = -1100000.
        {"groundspeed", [](Score& s) { s.MaingearTouchdownDetails.Groundspeed = 230.0f; }, Grade::CRASH_LANDING,
         Failure::GROUNDSPEED_EXCEEDED, 127423, "You've exceeded the groundspeed limit"},
        // Nose down at 210 kt: penalty 100000, deduction 60000; x = -1160000.
        {"early derotation", [](Score& s) { s.NosegearTouchdownDetails.Airsped = 210.0f; }, Grade::CRASH_LANDING,
         Failure::EARLY_DEROTATE, 113014, "You've derotated too early"},
        // Slap-down 12 deg/s: penalty 100000, deduction 60000; x = -1160000.
        {"hard slap-down", [](Score& s) { s.NosegearTouchdownDetails.SlapdownPitchRate = 12.0f; }, Grade::CRASH_LANDING,
         Failure::HARD_NOSEGEAR_TOUCHDOWN, 113014, "The nosegear came down too fast"},
        // 230000 lbf: penalty 100000, deduction trunc(0.5 * (230000 / 2.20462 - 100000)) = 2163.
        {"gear load", [](Score& s) { s.MaximumGearLoad.MainLeft = 230000.0f; }, Grade::CRASH_LANDING,
         Failure::GEAR_LOAD_EXCEEDED, 126873, "You've exceeded the gear-strut weight limit"},
        // Roll-out 200 ft off: penalty 100000, deduction 900000; x = -2000000.
        {"rolled off", [](Score& s) { s.NosegearTouchdownDetails.MaximumDistanceToCenterline = 200.0f; },
         Grade::CRASH_LANDING, Failure::RUNWAY_ROLLED_OFF, 21062, "You've rolled off the runway"},
        // Failures that score nothing.
        {"missed long", [](Score& s) { s.MaingearTouchdownDetails.DistanceToTouchdownZone = 14000.0f; },
         Grade::CRASH_LANDING, Failure::RUNWAY_MISSED, 0, "You've missed the runway"},
        {"missed sideways", [](Score& s) { s.MaingearTouchdownDetails.DistanceToCenterline = -151.0f; },
         Grade::CRASH_LANDING, Failure::RUNWAY_MISSED, 0, "You've missed the runway"},
        {"crash", [](Score& s) { s.Data->hardCrash = true; }, Grade::CRASH, Failure::CRASH, 0,
         "You've crashed into the ground"},
        {"obstacle", [](Score& s) { s.Data->objectCollision = true; }, Grade::CRASH, Failure::COLLISION, 0,
         "You've crashed into an obstacle"},
        {"structure", [](Score& s) { s.Data->groundCollision = true; }, Grade::CRASH_LANDING, Failure::STRUCTURE_HIT, 0,
         "You've damaged the orbiter's stucture"},
        // Precedence: the first matching failure wins.
        {"crash before obstacle",
         [](Score& s) {
             // Both flags alone give Grade::CRASH and a score of 0, so only the failure and its
             // message show which one was chosen. The collision flag is set first to show that the
             // order of setting plays no part.
             s.Data->objectCollision = true;
             s.Data->hardCrash = true;
         },
         Grade::CRASH, Failure::CRASH, 0, "You've crashed into the ground"},
        // Penalty 200000, deductions 120000 + 1300000; x = -2620000.
        {"hard touchdown before overrun",
         [](Score& s) {
             // Only one failure is reported, yet each one present adds its own penalty of 100000,
             // and both deductions still apply. The grade follows the reported failure: an overrun
             // alone would have been HARD_LANDING.
             s.MaingearTouchdownDetails.VerticalSpeed = 12.0f;
             s.MaingearTouchdownDetails.DistanceToTouchdownZone = 13000.0f;
         },
         Grade::CRASH_LANDING, Failure::HARD_TOUCHDOWN, 6095, "You've touched down too hard"},
        // Approach precision. HAC ground track average 10 -> 70 % (deduction
        // 30000), final glide slope average 3 -> 91 % (9000); x = -39000.
        {"approach samples",
         [](Score& s) {
             // Adding a number to a sampler records one more sample, so this is an average of 10
             // over a single sample. A percentage loses 3 points for each unit of average error,
             // and each lost point costs 1000: 10 gives 70 % and 30000.
             s.Data->HacGroundtrackError += 10.0f;
             // Two samples, so the case depends on the average (2 + 4) / 2 = 3 and not on the sum.
             // The sum of 6 would give 82 % and a deduction of 18000 in place of 9000.
             s.Data->FinalGlideslopeError.AddSample(2.0f);
             s.Data->FinalGlideslopeError.AddSample(4.0f);
         },
         Grade::PERFECT_LANDING, Failure::NONE, 1063709, "Congratiulations, you've made a perfect landing"},
        // Turn under 30 degrees: the HAC samples do not count; x = -9000.
        {"short turn ignores HAC",
         [](Score& s) {
             // The samples are the same as in the case before, so the difference between the two
             // scores comes from the angle alone. Counting the HAC error here would bring back x =
             // -39000 and 1063709.
             s.Data->hacTurnAngle = 20.0f;
             s.Data->HacGroundtrackError += 10.0f;
             s.Data->FinalGlideslopeError.AddSample(2.0f);
             s.Data->FinalGlideslopeError.AddSample(4.0f);
         },
         Grade::PERFECT_LANDING, Failure::NONE, 1129485, "Congratiulations, you've made a perfect landing"},
        // A turn of exactly 30 degrees is a full approach: the HAC ground track
        // average 10 -> 70 % counts (deduction 30000); x = -30000.
        {"30 degree turn counts HAC",
         [](Score& s) {
             // Fixes the limit as inclusive. ApproachPrecisionFromSamplers covers the other side,
             // where 29.9 degrees is not a full approach.
             s.Data->hacTurnAngle = 30.0f;
             s.Data->HacGroundtrackError += 10.0f;
         },
         Grade::PERFECT_LANDING, Failure::NONE, 1083029, "Congratiulations, you've made a perfect landing"},
        // Exactly 150 ft off the centre line at touchdown is still on the runway:
        // yellow, deduction 150000; x = -150000.
        {"touchdown 150 ft off", [](Score& s) { s.MaingearTouchdownDetails.DistanceToCenterline = 150.0f; },
         Grade::PERFECT_LANDING, Failure::NONE, 851940, "Congratiulations, you've made a perfect landing"},
        // A roll-out reaching exactly 150 ft is a flaw, not a roll-off: base 850000,
        // penalty 50000, deduction 675000; x = -875000.
        {"roll-out 150 ft off", [](Score& s) { s.NosegearTouchdownDetails.MaximumDistanceToCenterline = 150.0f; },
         Grade::GOOD_LANDING, Failure::NONE, 199840, "You've made a good landing"},
        // Just past it: penalty 100000, deduction trunc(150.01 * 4500) = 675045; x = -1775045.
        {"roll-out past 150 ft", [](Score& s) { s.NosegearTouchdownDetails.MaximumDistanceToCenterline = 150.01f; },
         Grade::CRASH_LANDING, Failure::RUNWAY_ROLLED_OFF, 33030, "You've rolled off the runway"},
        // Every strut over its limit: the gear-load penalty of 100000 counts once;
        // deductions 2163 + 2163 + trunc(100000 / 2.20462 - 30000) = 15359; x = -1119685.
        {"every strut overloaded",
         [](Score& s) {
             // The deductions do add up strut by strut, to 2163 + 2163 + 15359 = 19685. With the
             // penalty taken once, x is -19685 - 100000 - 1000000; taken for each strut it would
             // be -1319685 instead.
             s.MaximumGearLoad.MainLeft = 230000.0f;
             s.MaximumGearLoad.MainRight = 230000.0f;
             s.MaximumGearLoad.Nose = 100000.0f;
         },
         Grade::CRASH_LANDING, Failure::GEAR_LOAD_EXCEEDED, 122504, "You've exceeded the gear-strut weight limit"},
        // Preflare average 50: precision floored at 0, deduction 100000.
        {"precision floor", [](Score& s) { s.Data->PreflareError += 50.0f; }, Grade::PERFECT_LANDING, Failure::NONE,
         941540, "Congratiulations, you've made a perfect landing"},
        // Wrong-sign deductions add nothing: the score stays at its maximum.
        {"climb at touchdown", [](Score& s) { s.MaingearTouchdownDetails.VerticalSpeed = -3.0f; },
         Grade::PERFECT_LANDING, Failure::NONE, 1150000, "Congratiulations, you've made a perfect landing"},
        {"nose pitching up", [](Score& s) { s.NosegearTouchdownDetails.SlapdownPitchRate = -5.0f; },
         Grade::PERFECT_LANDING, Failure::NONE, 1150000, "Congratiulations, you've made a perfect landing"},
        {"negative roll-out distance", [](Score& s) { s.NosegearTouchdownDetails.MaximumDistanceToCenterline = -5.0f; },
         Grade::PERFECT_LANDING, Failure::NONE, 1150000, "Congratiulations, you've made a perfect landing"},
        {"negative samples", [](Score& s) { s.Data->FinalGroundtrackError += -20.0f; }, Grade::PERFECT_LANDING,
         Failure::NONE, 1150000, "Congratiulations, you've made a perfect landing"},
        // Huge and non-finite deductions saturate: score 0, no overflow.
        {"huge sink", [](Score& s) { s.MaingearTouchdownDetails.VerticalSpeed = 1.0e30f; }, Grade::CRASH_LANDING,
         Failure::HARD_TOUCHDOWN, 0, "You've touched down too hard"},
        {"infinite nose load", [](Score& s) { s.MaximumGearLoad.Nose = std::numeric_limits<float>::infinity(); },
         Grade::CRASH_LANDING, Failure::GEAR_LOAD_EXCEEDED, 0, "You've exceeded the gear-strut weight limit"},
        {"infinite sample", [](Score& s) { s.Data->PreflareError += std::numeric_limits<float>::infinity(); },
         Grade::PERFECT_LANDING, Failure::NONE, 941540, "Congratiulations, you've made a perfect landing"},
        {"NaN airspeed error",
         [](Score& s) {
             // Comparisons with NaN are false, so the speed can't be relied on to select a
             // failure. The blown tyre supplies one, which leaves the score to show the effect of
             // the NaN: 0, where a blown tyre alone scores 155635.
             s.Data->tireBlown = true;
             s.MaingearTouchdownDetails.Airspeed = std::numeric_limits<float>::quiet_NaN();
         },
         Grade::CRASH_LANDING, Failure::TIRE_BLOWN, 0, "A tire blew"},
    };
    // The reference stays valid because the table is static and lives until the program ends.
    return cases;
}

// Runs every row on its own copy of the baseline, so rows can be added, removed or reordered
// freely. EXPECT checks let the loop go on after a mismatch, and one run reports all the rows that
// differ.
TEST(ScoreTest, TouchdownRecordsToGradeScoreAndMessage) {
    for (const Case& c : Cases()) {
        // Adds the row's name to any failure inside this pass of the loop; without it the report
        // would give only the line, which is the same for every row.
        SCOPED_TRACE(c.name);
        Score score = PerfectLanding();
        c.change(score);
        // Has to come after the change and before the checks: it fills in the grade and failure
        // that Message then reads.
        score.ComputeScore();
        EXPECT_EQ(score.Grading, c.grade);
        EXPECT_EQ(score.Failure, c.failure);
        EXPECT_EQ(score.NumericalScore, c.score);
        EXPECT_EQ(score.Message(), c.message);
        EXPECT_GE(score.NumericalScore, 0);
        // The upper bound follows from the formula: the base is at most 1000000 and deductions
        // never go below 0, so x can't be positive and the exponential can't exceed 1.
        EXPECT_LE(score.NumericalScore, 1150000);
    }
}

// Takes the touchdown zone through its band edges first, then colours a landing with several
// deviations at once to show that each value is judged on its own.
TEST(ScoreTest, ColoursFollowTheBands) {
    // Uses a new landing for each distance and returns the colour by value, so nothing refers to
    // the local score after the call.
    const auto zoneColour = [](float zone) {
        Score score = PerfectLanding();
        score.MaingearTouchdownDetails.DistanceToTouchdownZone = zone;
        score.ComputeScore();
        return score.MaingearTouchdownDetails.DistanceToTouchdownZoneColor;
    };
    // Green reaches 100 ft to either side, edge included, and 100.1 ft is already yellow.
    EXPECT_EQ(zoneColour(100.0f), Score::Green);
    EXPECT_EQ(zoneColour(-100.0f), Score::Green);
    EXPECT_EQ(zoneColour(100.1f), Score::Yellow);
    // The edges are not centred on zero: yellow still holds at -2500 ft, while on the long side
    // orange is seen from 12501 ft to 13500 ft. Beyond 13500 ft, or at -3501 ft, the colour is
    // red.
    EXPECT_EQ(zoneColour(-2500.0f), Score::Yellow);
    EXPECT_EQ(zoneColour(12501.0f), Score::Orange);
    EXPECT_EQ(zoneColour(13500.0f), Score::Orange);
    EXPECT_EQ(zoneColour(13501.0f), Score::Red);
    EXPECT_EQ(zoneColour(-3501.0f), Score::Red);

    // Some inputs stay at their baseline on purpose: groundspeed, zone, roll-out distance and the
    // left strut must come out green beside the deviating ones.
    Score score = PerfectLanding();
    score.MaingearTouchdownDetails.VerticalSpeed = 7.0f;
    score.MaingearTouchdownDetails.Airspeed = 194.0f;
    score.MaingearTouchdownDetails.DistanceToCenterline = 20.0f;
    score.NosegearTouchdownDetails.Airsped = 201.0f;
    score.NosegearTouchdownDetails.SlapdownPitchRate = 8.5f;
    // The right strut and the nose strut sit just over their limits, and both must be red while
    // the left one stays green.
    score.MaximumGearLoad.MainRight = 220001.0f;
    score.MaximumGearLoad.Nose = 90001.0f;
    score.ComputeScore();
    const auto& main = score.MaingearTouchdownDetails;
    const auto& nose = score.NosegearTouchdownDetails;
    const auto& load = score.MaximumGearLoad;
    EXPECT_EQ(main.VerticalSpeedColor, Score::Orange);
    EXPECT_EQ(main.AirspeedColor, Score::Yellow);
    EXPECT_EQ(main.GroundspeedColor, Score::Green);
    EXPECT_EQ(main.DistanceToCenterlineColor, Score::Yellow);
    EXPECT_EQ(main.DistanceToTouchdownZoneColor, Score::Green);
    EXPECT_EQ(nose.AirspedColor, Score::Red);
    EXPECT_EQ(nose.SlapdownPitchRateColor, Score::Orange);
    EXPECT_EQ(nose.MaximumDistanceToCenterlineColor, Score::Green);
    EXPECT_EQ(load.MainLeftColor, Score::Green);
    EXPECT_EQ(load.MainRightColor, Score::Red);
    EXPECT_EQ(load.NoseColor, Score::Red);

    // The card's yellow is the engine's standard yellow.
    EXPECT_EQ(Score::Yellow, engine::Color::yellow());
}

// Looks at the approach percentages themselves instead of their effect on the score. The second
// ComputeScore on the same object shows that they are worked out again from the samplers.
TEST(ScoreTest, ApproachPrecisionFromSamplers) {
    Score score = PerfectLanding();
    score.ComputeScore();
    EXPECT_TRUE(score.Approach.fullApproach);
    // A sampler without samples averages 0, so a part of the approach that was never flown reads
    // 100 % and costs nothing.
    for (float p : {score.Approach.HacGroundtrack, score.Approach.HacGlideslope, score.Approach.FinalGroundtrack,
                    score.Approach.FinalGlideslope, score.Approach.Preflare}) {
        EXPECT_EQ(p, 100.0f);
    }

    // Just under the 30-degree limit. The HAC percentage is still reported, here 100 - 3 * 1 = 97,
    // although samples from such a short turn don't lower the score.
    score.Data->hacTurnAngle = 29.9f;
    score.Data->HacGlideslopeError += 1.0f;
    // The two samples average 5, which gives 100 - 3 * 5 = 85.
    score.Data->FinalGroundtrackError += 4.0f;
    score.Data->FinalGroundtrackError += 6.0f;
    // 100 - 3 * 40 would be -20; the result is held at 0.
    score.Data->PreflareError += 40.0f;
    score.ComputeScore();
    EXPECT_FALSE(score.Approach.fullApproach);
    EXPECT_FLOAT_EQ(score.Approach.HacGlideslope, 97.0f);
    EXPECT_FLOAT_EQ(score.Approach.FinalGroundtrack, 85.0f);
    EXPECT_EQ(score.Approach.Preflare, 0.0f);
    EXPECT_EQ(score.Approach.HacGroundtrack, 100.0f);
}

TEST(ScoreTest, SamplerSumsAndAverages) {
    Score::Sampler sampler;
    EXPECT_EQ(sampler.Average(), 0.0f);
    sampler.AddSample(1.0f);
    // The plus operator changes the sampler it is applied to and returns that same object, unlike
    // ordinary addition, so using it in an expression records a sample.
    Score::Sampler& same = sampler + 2.0f;
    EXPECT_EQ(&same, &sampler);
    sampler += 6.0f;
    EXPECT_EQ(sampler.Count, 3);
    EXPECT_EQ(sampler.Sum, 9.0f);
    EXPECT_EQ(sampler.Average(), 3.0f);
    // A count below zero is treated like an empty sampler: the average is 0, not 9 / -1 = -9.
    sampler.Count = -1;
    EXPECT_EQ(sampler.Average(), 0.0f);
}

// A new score reads as a crash without a failure until ComputeScore has run, so its grade is no
// result before that.
TEST(ScoreTest, ConstructionAndSharedData) {
    Score score;
    // ASSERT ends the test here, because the lines below dereference the pointer.
    ASSERT_NE(score.Data, nullptr);
    EXPECT_EQ(score.Grading, Grade::CRASH);
    EXPECT_EQ(score.Failure, Failure::NONE);
    EXPECT_EQ(score.NumericalScore, 0);
    // Colours start with all four components at zero and get their band colour only from
    // ComputeScore.
    EXPECT_EQ(score.MaingearTouchdownDetails.VerticalSpeedColor, engine::Color(0, 0, 0, 0));
    EXPECT_FALSE(score.Data->bounced || score.Data->hardCrash || score.Data->objectCollision ||
                 score.Data->groundCollision || score.Data->tireBlown || score.Data->overspeed ||
                 score.Data->gloadExceeded);

    // Whoever holds the data (the navigation) feeds the score's samplers.
    std::shared_ptr<Score::LandingData> held = score.Data;
    // Copying the pointer shares the record, so this sample reaches the score: 100 - 3 * 10 = 70.
    // Replacing score.Data would cut off whoever still holds the old record.
    held->FinalGlideslopeError += 10.0f;
    score.ComputeScore();
    EXPECT_FLOAT_EQ(score.Approach.FinalGlideslope, 70.0f);
}

// Sets the grade and failure by hand and never calls ComputeScore, which would overwrite them. The
// grade texts appear only because a new score has Failure::NONE.
TEST(ScoreTest, MessageByGradeAndErrors) {
    Score score;
    const std::vector<std::pair<Grade, std::string>> byGrade = {
        {Grade::CRASH, "You've crashed"},
        {Grade::CRASH_LANDING, "You've made a crash landing"},
        {Grade::HARD_LANDING, "You've made it down alive"},
        {Grade::SAFE_LANDING, "You've made a safe landing"},
        {Grade::GOOD_LANDING, "You've made a good landing"},
        {Grade::PERFECT_LANDING, "Congratiulations, you've made a perfect landing"},
    };
    for (const auto& [grade, text] : byGrade) {
        score.Grading = grade;
        EXPECT_EQ(score.Message(), text);
    }

    // 6 matches none of the grades. Message must throw for it instead of returning some default
    // text.
    score.Grading = static_cast<Grade>(6);
    try {
        (void)score.Message();
        ADD_FAILURE() << "no exception for an unknown grade";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown grade");
    }
    // With a failure set the grade is not looked at.
    score.Failure = Failure::TIRE_BLOWN;
    // The grade is still the invalid 6 here, yet nothing is thrown.
    EXPECT_EQ(score.Message(), "A tire blew");

    // Both values are invalid now, and the exception text tells which was looked at: the failure
    // comes first.
    score.Failure = static_cast<Failure>(16);
    try {
        (void)score.Message();
        ADD_FAILURE() << "no exception for an unknown failure";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown failure");
    }
}

}  // namespace
