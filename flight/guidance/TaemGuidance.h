// Terminal-area guidance: tracks the heading alignment cone and the reference
// altitude profile, produces bank and vertical commands, steps through the
// guidance phases and adds error samples to the landing score.
//
// Pure state machine over its inputs: no engine calls, so it may run in the
// vehicle's force task on any thread.
#pragma once

#include "engine/core/Math.h"
#include "flight/guidance/ApproachProfile.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Score.h"
#include "flight/records/VehicleRecords.h"

class TaemGuidance {
public:
    KORV::TAEM_PHASE mPhase = KORV::TAEM_PHASE::STURN;
    float mBankCommandHalf = 0.0f;
    float mVerticalCommandScaled = 0.0f;
    float mBankCommand = 0.0f;  // degrees, within +-50; positive banks right
    float mVerticalCommand = 0.0f;
    float mBankCommandDelta = 0.0f;
    float mVerticalCommandDelta = 0.0f;
    float mReferenceFlightPathAngle = 0.0f;  // radians
    float mRangeToGo = 0.0f;                 // feet
    float mReferenceAltitude = 0.0f;         // feet
    float mHacTurnAngle = 0.0f;              // degrees
    float mSecondsToRollIn = 0.0f;           // seconds until the cone is reached (ACQ)
    float mHacRadiusError = 0.0f;            // feet, positive outside the cone

    // Lateral guidance: turn angle, lateral phase step, radius error, bank
    // command and range to go. `velocity` is the runway-frame velocity in m/s,
    // `groundFt` the ground position (runway x, runway z) in feet.
    void UpdateLateral(engine::Vector3 velocity, engine::Vector2 groundFt, const KORV::HAC& hac, float interceptAngle);

    // One guidance tick: UpdateLateral, then the vertical command, reference
    // flight-path angle, vertical phase step and the score samples (none when
    // `data` is null). `positionFt` is the runway-frame position in feet, `roll`
    // the vehicle's roll in degrees.
    void Update(engine::Vector3 positionFt, engine::Vector3 velocity, ApproachProfile& profile, const KORV::HAC& hac,
                float interceptAngle, float roll, Score::LandingData* data);
};
