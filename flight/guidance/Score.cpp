/*
 * Turns the recorded values of a landing into colours, a verdict, precision percentages and a
 * number, then into a sentence for the player. ComputeScore first sorts each touchdown value into
 * colour bands and collects penalties and flags. An ordered chain of conditions then picks
 * Grading, Failure and a base, and smooth deductions for each value lower the number further
 * through an exponential curve. The error averages and event flags come from the shared
 * LandingData, so the flight has to finish writing them before ComputeScore runs. Message reads
 * only Grading and Failure, so it describes the landing only after ComputeScore.
 */
#include "flight/guidance/Score.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr double kMaximumScore = 1150000.0;

// Limit of a single deduction. Far above anything that still leaves a point
// (the score reaches 0 once the deductions pass about 7 million), and small
// enough that a sum of all of them cannot overflow.
constexpr double kDeductionCap = 1.0e12;

// A deduction truncated toward zero. Deductions never add points: zero or
// negative values (a climb at touchdown, a nose pitching up) count as 0.
// Huge, infinite and NaN values saturate at the cap.
int64_t Deduction(double value) {
    // This test has to precede the cast at the end: converting NaN or a double beyond the int64_t
    // range to an integer is undefined behaviour.
    if (std::isnan(value) || value >= kDeductionCap) {
        return static_cast<int64_t>(kDeductionCap);
    }
    if (!(value > 0.0)) {
        return 0;
    }
    // Drops the fraction, so 12.9 costs 12 points.
    return static_cast<int64_t>(value);
}

// Percentage from the average squared error: 100 less three points per unit,
// kept within 0..100 (NaN counts as 0).
float Precision(const Score::Sampler& sampler) {
    // An average of 10 gives 70 percent; from 33.4 upward the result is 0. A sampler without
    // samples averages 0 and so yields 100.
    const float value = 100.0f - 3.0f * sampler.Average();
    // The negated comparison is what catches NaN. Written as value <= 0 it would let NaN through,
    // and the upper bound below would return it unchanged.
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return value > 100.0f ? 100.0f : value;
}

}  // namespace

// ComputeScore dereferences Data without a check, so code that replaces the pointer must keep it
// non-null.
Score::Score() : Data(std::make_shared<LandingData>()) {}

// Every output is rebuilt from the inputs, which stay untouched, so a repeated call with the same
// records gives the same result. The flags collected in the bands matter only in the verdict
// chain, while the penalties count whichever verdict wins.
void Score::ComputeScore() {
    MaingearTouchdown& main = MaingearTouchdownDetails;
    NosegearTouchdown& nose = NosegearTouchdownDetails;
    GearLoad& load = MaximumGearLoad;
    const LandingData& data = *Data;

    int64_t penalty = 0;
    // Counts the minor deviations that choose between a perfect, a good and a safe landing. The
    // flag below is cleared by worse ones, which rule out all three.
    int flaws = 0;
    bool clean = true;
    bool missed = false;
    bool overrun = false;
    bool rolledOff = false;
    bool hardTouchdown = false;
    bool groundspeedExceeded = false;
    bool hardNose = false;
    bool earlyDerotate = false;
    bool gearLoad = false;

    // Touchdown zone.
    const float zone = main.DistanceToTouchdownZone;
    if (zone < -3500.0f || zone > 13500.0f) {
        main.DistanceToTouchdownZoneColor = Red;
        // No penalty is added here: when the runway miss becomes the verdict, the score is set to
        // 0 outright.
        missed = true;
    } else if (zone < -2500.0f || zone > 12500.0f) {
        main.DistanceToTouchdownZoneColor = Orange;
        overrun = true;
        clean = false;
        penalty += 100000;
    } else if (std::fabs(zone) > 100.0f) {
        main.DistanceToTouchdownZoneColor = Yellow;
        flaws += 1;
        penalty += 50000;
    } else {
        main.DistanceToTouchdownZoneColor = Green;
    }

    // Centre line at main-gear touchdown.
    const float centerline = std::fabs(main.DistanceToCenterline);
    if (centerline > 150.0f) {
        main.DistanceToCenterlineColor = Red;
        missed = true;
    } else if (centerline > 10.0f) {
        main.DistanceToCenterlineColor = Yellow;
    } else {
        main.DistanceToCenterlineColor = Green;
    }

    // Touchdown airspeed.
    if (main.Airspeed < 195.0f || main.Airspeed > 205.0f) {
        // Both limits belong to the green band. At 206 knots the landing gets one flaw and the
        // 50000 penalty, and the squared error later deducts another 6 * 6 * 100 = 3600.
        main.AirspeedColor = Yellow;
        flaws += 1;
        penalty += 50000;
    } else {
        main.AirspeedColor = Green;
    }

    // Groundspeed.
    if (main.Groundspeed > 225.0f) {
        main.GroundspeedColor = Red;
        groundspeedExceeded = true;
        clean = false;
        penalty += 100000;
    } else {
        main.GroundspeedColor = Green;
    }

    // Sink rate.
    if (main.VerticalSpeed > 10.0f) {
        main.VerticalSpeedColor = Red;
        hardTouchdown = true;
        penalty += 100000;
    } else if (main.VerticalSpeed > 6.0f) {
        // Exactly 10 ft/s still falls in this band. A sink rate of 7 ft/s costs the 50000 here
        // plus a deduction of 70000 further down.
        main.VerticalSpeedColor = Orange;
        clean = false;
        penalty += 50000;
    } else {
        main.VerticalSpeedColor = Green;
    }

    // Airspeed at nose-gear touchdown.
    if (nose.Airsped > 200.0f) {
        nose.AirspedColor = Red;
        earlyDerotate = true;
        penalty += 100000;
    } else if (nose.Airsped > 180.0f) {
        nose.AirspedColor = Orange;
        clean = false;
        penalty += 50000;
    } else {
        nose.AirspedColor = Green;
    }

    // Nose slap-down.
    if (nose.SlapdownPitchRate > 10.0f) {
        nose.SlapdownPitchRateColor = Red;
        hardNose = true;
        penalty += 100000;
    } else if (nose.SlapdownPitchRate > 8.0f) {
        nose.SlapdownPitchRateColor = Orange;
        clean = false;
        penalty += 50000;
    } else {
        nose.SlapdownPitchRateColor = Green;
    }

    // Strut loads.
    load.MainLeftColor = Green;
    load.MainRightColor = Green;
    load.NoseColor = Green;
    // One penalty covers all three struts, however many are over their limit; the colours mark
    // which ones were.
    if (load.MainLeft > 220000.0f || load.MainRight > 220000.0f || load.Nose > 90000.0f) {
        if (load.MainLeft > 220000.0f) load.MainLeftColor = Red;
        if (load.MainRight > 220000.0f) load.MainRightColor = Red;
        if (load.Nose > 90000.0f) load.NoseColor = Red;
        gearLoad = true;
        penalty += 100000;
    }

    // Largest distance from the centre line during the roll-out.
    const float rollout = std::fabs(nose.MaximumDistanceToCenterline);
    if (rollout > 150.0f) {
        nose.MaximumDistanceToCenterlineColor = Red;
        rolledOff = true;
        penalty += 100000;
    } else if (rollout > 10.0f) {
        nose.MaximumDistanceToCenterlineColor = Yellow;
        flaws += 1;
        penalty += 50000;
    } else {
        nose.MaximumDistanceToCenterlineColor = Green;
    }

    // A bounce costs points under any verdict that is scored, but becomes the stated reason only
    // if nothing earlier in the chain matches.
    if (data.bounced) {
        penalty += 100000;
    }

    // Verdict: the first matching condition decides.
    int64_t base = 0;
    // Order matters, since several conditions can hold at once: a blown tire on a landing that
    // also missed the runway is reported as the tire. Branches that leave base at 0 start the
    // exponent at -1000000, which limits the score to about 155635 before penalties and
    // deductions.
    if (data.hardCrash) {
        Grading = Grade::CRASH;
        Failure = FailureType::CRASH;
    } else if (data.objectCollision) {
        Grading = Grade::CRASH;
        Failure = FailureType::COLLISION;
    } else if (data.groundCollision) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::STRUCTURE_HIT;
    } else if (data.tireBlown) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::TIRE_BLOWN;
    } else if (data.overspeed) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::AIRSPEED_EXCEEDED;
    } else if (data.gloadExceeded) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::GLOAD_EXCEEDED;
    } else if (missed) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::RUNWAY_MISSED;
    } else if (rolledOff) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::RUNWAY_ROLLED_OFF;
    } else if (hardTouchdown) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::HARD_TOUCHDOWN;
    } else if (groundspeedExceeded) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::GROUNDSPEED_EXCEEDED;
    } else if (hardNose) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::HARD_NOSEGEAR_TOUCHDOWN;
    } else if (earlyDerotate) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::EARLY_DEROTATE;
    } else if (gearLoad) {
        Grading = Grade::CRASH_LANDING;
        Failure = FailureType::GEAR_LOAD_EXCEEDED;
    } else if (overrun) {
        Grading = Grade::HARD_LANDING;
        Failure = FailureType::RUNWAY_OVERRUN;
    } else if (!clean) {
        Grading = Grade::HARD_LANDING;
        Failure = FailureType::NONE;
        base = 400000;
    } else if (data.bounced) {
        Grading = Grade::SAFE_LANDING;
        Failure = FailureType::BOUNCED;
    } else if (flaws >= 2) {
        Grading = Grade::SAFE_LANDING;
        Failure = FailureType::NONE;
        base = 700000;
    } else if (flaws == 1) {
        // A single flaw costs twice, through the lower base and its 50000 penalty: x starts at
        // 850000 - 50000 - 1000000 = -200000, for a score of at most 770868.
        Grading = Grade::GOOD_LANDING;
        Failure = FailureType::NONE;
        base = 850000;
    } else {
        Grading = Grade::PERFECT_LANDING;
        Failure = FailureType::NONE;
        base = 1000000;
    }

    // Approach precision.
    Approach.HacGroundtrack = Precision(data.HacGroundtrackError);
    Approach.HacGlideslope = Precision(data.HacGlideslopeError);
    Approach.FinalGroundtrack = Precision(data.FinalGroundtrackError);
    Approach.FinalGlideslope = Precision(data.FinalGlideslopeError);
    Approach.Preflare = Precision(data.PreflareError);

    // Deductions, each truncated toward zero on its own.
    const auto d = [](float v) { return static_cast<double>(v); };
    int64_t deductions = 0;
    deductions += Deduction(d(main.VerticalSpeed) * 10000.0);
    deductions += Deduction(std::fabs(d(main.DistanceToCenterline)) * 1000.0);
    deductions += Deduction(std::fabs(d(main.DistanceToTouchdownZone)) * 100.0);
    // Squaring makes the sign irrelevant: 190 and 210 knots both cost 10000.
    const double airspeedError = d(main.Airspeed) - 200.0;
    deductions += Deduction(airspeedError * airspeedError * 100.0);
    deductions += Deduction(d(nose.SlapdownPitchRate) * 5000.0);
    deductions += Deduction(std::fabs(d(nose.Airsped) - 150.0) * 1000.0);
    // Dividing by 2.20462 converts pounds to kilograms. A nose load of 90000 lb is about 40823 kg
    // and costs 10823 points; below 30000 kg the value is negative and costs nothing.
    deductions += Deduction(d(load.Nose) / 2.20462 - 30000.0);
    // Each main strut costs half a point per kilogram above 100000 kg, about 220462 lb. A load of
    // 240000 lb costs 4431.
    deductions += Deduction(0.5 * (d(load.MainLeft) / 2.20462 - 100000.0));
    deductions += Deduction(0.5 * (d(load.MainRight) / 2.20462 - 100000.0));
    deductions += Deduction(d(nose.MaximumDistanceToCenterline) * 4500.0);
    // Turns below 30 degrees skip the two HAC deductions, though their percentages stay stored;
    // fullApproach records which case applied.
    if (data.hacTurnAngle >= 30.0f) {
        Approach.fullApproach = true;
        // Each lost percent costs 1000 points, so 70 percent deducts 30000.
        deductions += Deduction((100.0 - d(Approach.HacGroundtrack)) * 1000.0);
        deductions += Deduction((100.0 - d(Approach.HacGlideslope)) * 1000.0);
    } else {
        Approach.fullApproach = false;
    }
    deductions += Deduction((100.0 - d(Approach.FinalGroundtrack)) * 1000.0);
    deductions += Deduction((100.0 - d(Approach.FinalGlideslope)) * 1000.0);
    deductions += Deduction((100.0 - d(Approach.Preflare)) * 1000.0);

    // At most 0: base never exceeds 1000000 and nothing above adds points.
    const int64_t x = base - deductions - penalty - 1000000;

    // STRUCTURE_HIT and RUNWAY_MISSED need naming because their grade is CRASH_LANDING, and other
    // crash landings still earn a score from the curve.
    if (Grading == Grade::CRASH || Failure == FailureType::COLLISION || Failure == FailureType::STRUCTURE_HIT ||
        Failure == FailureType::RUNWAY_MISSED) {
        NumericalScore = 0;
    } else {
        // Since x is never positive, the result stays within 0 and 1150000 and fits an int. Each
        // further 500000 points divide the score by e, about 2.718.
        const double value = kMaximumScore * std::exp(static_cast<double>(x) / 500000.0);
        NumericalScore = static_cast<int>(value);
    }
}

std::string Score::Message() const {
    switch (Failure) {
        case FailureType::NONE:
            // ComputeScore pairs NONE only with the grades from HARD_LANDING up. A newly built
            // Score holds CRASH with NONE and therefore reads "You've crashed".
            switch (Grading) {
                case Grade::CRASH: return "You've crashed";
                case Grade::CRASH_LANDING: return "You've made a crash landing";
                case Grade::HARD_LANDING: return "You've made it down alive";
                case Grade::SAFE_LANDING: return "You've made a safe landing";
                case Grade::GOOD_LANDING: return "You've made a good landing";
                case Grade::PERFECT_LANDING: return "Congratiulations, you've made a perfect landing";
            }
            // Each enumerator returns above, so only a value cast from outside the enum arrives
            // here. A new grade needs its own case, or it will throw too.
            throw std::invalid_argument("Unknown grade");
        case FailureType::CRASH: return "You've crashed into the ground";
        case FailureType::COLLISION: return "You've crashed into an obstacle";
        case FailureType::STRUCTURE_HIT: return "You've damaged the orbiter's stucture";
        case FailureType::TIRE_BLOWN: return "A tire blew";
        case FailureType::AIRSPEED_EXCEEDED: return "You've exceeded the airspeed limit";
        case FailureType::GROUNDSPEED_EXCEEDED: return "You've exceeded the groundspeed limit";
        case FailureType::RUNWAY_MISSED: return "You've missed the runway";
        case FailureType::RUNWAY_OVERRUN: return "You've touched down on the runway overrun";
        case FailureType::RUNWAY_ROLLED_OFF: return "You've rolled off the runway";
        case FailureType::BOUNCED: return "You've made a safe landing, but bounced";
        case FailureType::HARD_TOUCHDOWN: return "You've touched down too hard";
        case FailureType::GLOAD_EXCEEDED: return "You've exceeded the G-load limit";
        case FailureType::HARD_NOSEGEAR_TOUCHDOWN: return "The nosegear came down too fast";
        case FailureType::EARLY_DEROTATE: return "You've derotated too early";
        case FailureType::GEAR_LOAD_EXCEEDED: return "You've exceeded the gear-strut weight limit";
    }
    throw std::invalid_argument("Unknown failure");
}
