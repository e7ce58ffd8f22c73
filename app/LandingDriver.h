// Stands in for the landing scene controller: sets the clock, builds the
// navigation and the score, feeds the pilot channels every physics step before
// the vehicle's own step, fills the score from the gear events and ends the
// flight when the score is due. It keeps the flight's events in the result and
// hands its moments to a report when one is set; it prints and draws nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LandingOptions.h"
#include "app/LandingRunner.h"
#include "engine/runtime/Component.h"
#include "flight/records/StepOrder.h"
#include "flight/records/VehicleRecords.h"

namespace engine {
struct Collision;
class Transform;
class World;
}  // namespace engine

namespace KORV {
class HudBehaviour;
class OrbiterImplementation;
class UniversalWheel;
}  // namespace KORV

namespace app {

// What a report does with the driver's moments.
class LandingReportSink {
public:
    virtual ~LandingReportSink() = default;
    // A line of the flight's log (phase changes, gear events, crashes, the replay check).
    virtual void Event(const std::string& line) = 0;
    // A moment whose pictures the next frame takes ("touchdown", a phase name, ...).
    virtual void Moment(const std::string& name) = 0;
    // Once a frame, after the phase check and before the end check.
    virtual void Frame() = 0;
};

class LandingDriver : public engine::Component {
public:
    int executionOrder() const override { return KORV::StepOrder::Driver; }

    // Set in the scene.
    LandingOptions options;
    KORV::OrbiterImplementation* orbiter = nullptr;
    engine::Transform* runway = nullptr;
    engine::Transform* radarReference = nullptr;
    std::vector<KORV::UniversalWheel*> wheels;  // left main, right main, nose
    LandingResult* result = nullptr;
    LandingReportSink* report = nullptr;  // optional

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Plays the flight's replay from its first frame to its end, checking that every
    // recorded frame puts the vehicle exactly on its recorded pose.
    void PlayReplay(engine::World& world);

    bool ended() const { return mEnded; }

    // Structure contact: any contact of the airframe with the world is a crash.
    void OnStructureContact(const engine::Collision& c);

private:
    void CheckReplayPosition();
    bool FlightStateFinite() const;
    float TurnAngle() const;
    void Print(const std::string& line);
    void ShowScoreIn(float seconds);
    void WritePilotChannels();
    void PressButtons(const std::vector<int>& held);
    void OnMainGearTouchdown();
    void OnNoseGearTouchdown();
    void OnWheelsStop();
    void EndFlight();

    float mCachedFixedDelta = 0.02f;
    std::shared_ptr<KORV::WindParameters> mWind;
    float mShowScoreTime = 1e9f;  // not scheduled
    float mRememberedFriction = 1.0f;
    float mFrictionMultiplier = 6.0f;
    bool mPhaseSeen = false;
    KORV::TAEM_PHASE mPhase = KORV::TAEM_PHASE::STURN;
    bool mEnded = false;
    bool mCrashed = false;
    bool mGearArmed = false, mGearDeployed = false;
    bool mChuteArmed = false, mChuteDeployed = false, mChuteJettisoned = false;
    bool mCheckingReplay = false;
    int mLastReplayChecked = -1;
    size_t mReplayChecked = 0;
    int mReplayMismatch = -1;
};

}  // namespace app
