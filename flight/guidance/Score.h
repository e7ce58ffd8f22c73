// Landing score: grades a finished landing from its touchdown values, gear
// loads, approach error samples and event flags, colours each value for the
// score card and computes the numerical score (0 to 1150000).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

class Score {
public:
    // The verdict, worst first.
    enum class Grade : int {
        CRASH = 0,
        CRASH_LANDING = 1,
        HARD_LANDING = 2,
        SAFE_LANDING = 3,
        GOOD_LANDING = 4,
        PERFECT_LANDING = 5,
    };

    // The reason behind the verdict, or NONE.
    enum class FailureType : int {
        NONE = 0,
        CRASH = 1,
        COLLISION = 2,
        STRUCTURE_HIT = 3,
        TIRE_BLOWN = 4,
        AIRSPEED_EXCEEDED = 5,
        GROUNDSPEED_EXCEEDED = 6,
        RUNWAY_MISSED = 7,
        RUNWAY_OVERRUN = 8,
        RUNWAY_ROLLED_OFF = 9,
        BOUNCED = 10,
        HARD_TOUCHDOWN = 11,
        GLOAD_EXCEEDED = 12,
        HARD_NOSEGEAR_TOUCHDOWN = 13,
        EARLY_DEROTATE = 14,
        GEAR_LOAD_EXCEEDED = 15,
    };

    // Running sum of error samples. Not synchronised: the guidance adds samples
    // in the vehicle's force task, and the main thread reads them only after
    // waiting for that task.
    class Sampler {
    public:
        float Sum = 0.0f;
        int Count = 0;

        void AddSample(float value) {
            Sum += value;
            Count += 1;
        }
        // Adds one sample and returns this sampler.
        Sampler& operator+=(float value) {
            AddSample(value);
            return *this;
        }
        // Adds one sample to `sampler` itself (it is modified) and returns it.
        friend Sampler& operator+(Sampler& sampler, float value) { return sampler += value; }

        // Sum / Count, or 0 while there are no samples.
        float Average() const { return Count <= 0 ? 0.0f : Sum / static_cast<float>(Count); }
    };

    // Approach samples and the event flags of one flight. Shared between the
    // score and the navigation that feeds it.
    class LandingData {
    public:
        Sampler HacGroundtrackError;
        Sampler HacGlideslopeError;
        Sampler FinalGroundtrackError;
        Sampler FinalGlideslopeError;
        Sampler PreflareError;

        float hacTurnAngle = 0.0f;  // degrees, the approach's HAC turn angle

        bool bounced = false;
        bool hardCrash = false;
        bool objectCollision = false;
        bool groundCollision = false;
        bool tireBlown = false;
        bool overspeed = false;
        bool gloadExceeded = false;
    };

    // Main-gear touchdown values (sink rate ft/s, speeds in knots, distances in ft).
    struct MaingearTouchdown {
        float VerticalSpeed = 0.0f;
        float Airspeed = 0.0f;
        float Groundspeed = 0.0f;
        float DistanceToTouchdownZone = 0.0f;  // along the runway from the aim point
        float DistanceToCenterline = 0.0f;
        engine::Color VerticalSpeedColor{0, 0, 0, 0};
        engine::Color AirspeedColor{0, 0, 0, 0};
        engine::Color GroundspeedColor{0, 0, 0, 0};
        engine::Color DistanceToTouchdownZoneColor{0, 0, 0, 0};
        engine::Color DistanceToCenterlineColor{0, 0, 0, 0};
    };

    // Nose-gear touchdown values (deg/s, knots at nose touchdown, ft).
    struct NosegearTouchdown {
        float SlapdownPitchRate = 0.0f;
        float Airsped = 0.0f;
        float MaximumDistanceToCenterline = 0.0f;
        engine::Color SlapdownPitchRateColor{0, 0, 0, 0};
        engine::Color AirspedColor{0, 0, 0, 0};
        engine::Color MaximumDistanceToCenterlineColor{0, 0, 0, 0};
    };

    // Largest strut loads, pounds of force.
    struct GearLoad {
        float MainLeft = 0.0f;
        float MainRight = 0.0f;
        float Nose = 0.0f;
        engine::Color MainLeftColor{0, 0, 0, 0};
        engine::Color MainRightColor{0, 0, 0, 0};
        engine::Color NoseColor{0, 0, 0, 0};
    };

    // Approach precision, percentages 0..100.
    struct ApproachPrecision {
        bool fullApproach = false;
        float HacGroundtrack = 0.0f;
        float HacGlideslope = 0.0f;
        float FinalGroundtrack = 0.0f;
        float FinalGlideslope = 0.0f;
        float Preflare = 0.0f;
    };

    static constexpr engine::Color Red{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color Orange{1.0f, 0.5f, 0.0f, 1.0f};
    static constexpr engine::Color Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Color Green{0.0f, 1.0f, 0.0f, 1.0f};

    Grade Grading = Grade::CRASH;
    FailureType Failure = FailureType::NONE;
    int NumericalScore = 0;
    MaingearTouchdown MaingearTouchdownDetails;
    NosegearTouchdown NosegearTouchdownDetails;
    GearLoad MaximumGearLoad;
    ApproachPrecision Approach;
    // Made by the constructor; never null. Hand it to the navigation so that
    // the guidance adds its samples here. Copies of a Score share it.
    std::shared_ptr<LandingData> Data;

    Score();

    // Fills the colours, Grading, Failure, Approach and NumericalScore from the
    // touchdown records, the loads and Data.
    void ComputeScore();

    // The text for Failure, or for Grading when Failure is NONE. Throws
    // std::invalid_argument ("Unknown grade" / "Unknown failure") for values
    // outside the enums.
    std::string Message() const;
};
