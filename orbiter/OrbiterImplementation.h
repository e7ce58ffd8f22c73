// The orbiter: the vehicle component beside its rigid body and landing gear. It
// owns the input and output channels, the flight control, the surface actuators
// and control-surface groups, the navigation handed to it at flight start and the
// replay recorder, and switches between flying, pausing, the end of the flight and
// the replay.
//
// A physics step has two halves: Simulate (called by the landing driver) snapshots
// the vehicle and makes the aerodynamic force task; FixedUpdate waits
// for the task (which runs it there), runs flight control, forces, gear, cockpit updates and the recorder,
// then steps the physics world explicitly.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cockpit/CockpitVehicle.h"
#include "cockpit/PrimaryFlightDisplay.h"
#include "engine/core/Math.h"
#include "engine/core/Tasks.h"
#include "engine/runtime/Component.h"
#include "flight/aero/AeroForces.h"
#include "flight/aero/AeroModel.h"
#include "flight/aero/WingtipData.h"
#include "flight/atmosphere/AirData.h"
#include "flight/records/Airframe.h"
#include "flight/records/StepOrder.h"
#include "flight/records/VehicleRecords.h"
#include "orbiter/Replay.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class FlightControlSystem;
class ActuatorSet;

namespace KORV {

class Navigation;
class UniversalWheelLandingGear;
class ILandingGear;
class HudBehaviour;
class AudioController;
namespace Audio {
class AudioSourcesBehaviour;
}

class OrbiterImplementation : public engine::Component, public ICockpitVehicle {
public:
    enum class State : int {
        SIMULATION_RUNNING = 0,
        SIMULATION_PAUSED = 1,
        SIMULATION_ENDED = 2,
        REPLAY_RUNNING = 3,
        REPLAY_PAUSED = 4,
    };

    // Snapshot of one running step, read only by the force task.
    struct AeroForcesJob {
        OrbiterImplementation* Owner = nullptr;
        engine::Vector3 RunwayPositionFt;
        engine::Vector3 BodyAngularVelocity;
        engine::Matrix4x4 LocalToWorld;
        engine::Matrix4x4 WorldToLocal;
        engine::Vector3 RunwayVelocity;
        engine::Quaternion Rotation;

        // Sum of the surfaces' forces and moments in the body frame; also writes
        // the owner's wingtip data and updates its navigation.
        ForceAndMoment ComputeAeroForces() const;
    };

    static constexpr float VehicleMass = Airframe::Mass;
    static constexpr float BaseDragArea = 21.0f;
    static constexpr float BaseDragCoefficient = 0.33f;

    // The 57 surfaces of the aerodynamic model, rebuilt each time a vehicle wakes.
    static std::vector<std::shared_ptr<AeroSurface>> Surfaces;

    OrbiterImplementation();
    ~OrbiterImplementation() override;
    OrbiterImplementation(const OrbiterImplementation&) = delete;

    // Set in the scene: both required.
    HudBehaviour* HUD = nullptr;
    Audio::AudioSourcesBehaviour* Audio = nullptr;

    KORV::InputChannels& InputChannels() { return *mInputChannels; }
    const KORV::InputChannels& InputChannels() const { return *mInputChannels; }
    KORV::OutputChannels& OutputChannels() { return *mOutputChannels; }
    const KORV::OutputChannels& OutputChannels() const { return *mOutputChannels; }

    // Where in the noise field the turbulence is taken (noise units; the field repeats
    // every 256): flights with different offsets meet different gusts.
    void SetTurbulenceOffset(engine::Vector3 offset) { mTurbulenceOffset = offset; }
    void InitializeFlight(std::shared_ptr<Navigation> navigation);
    void Simulate();
    void ChangeState(State state);

    // ---- Replay ----
    // Ends the flight (if it runs) and plays the given frames with the given event times.
    void InitWithReplay(const Replay::ReplayMetadata& metadata, std::vector<Replay::ReplayFrame> frames);
    // Shows replay position `frame` (physics steps); only in the replay states. A
    // position past the last playable one pauses there; with fewer than two frames
    // the replay pauses with nothing to show.
    void SetReplayFrame(int frame);
    // Goes to the first frame at or after `time`, else to frame 0.
    void SeekReplayTime(float time);
    // The replay position, 0 when no frames are set.
    int ReplayFrame() const { return mReplayFrames ? mReplayStep : 0; }
    // The last playable position: mReplayInterval x (frames - 2), 0 when no frames
    // are set or fewer than two.
    int MaxReplayFrame() const;
    // The event times, read from the landing gear now.
    Replay::ReplayMetadata GetReplayMetadata() const;
    // The frames a replay plays, oldest first (empty when none are set).
    const std::vector<Replay::ReplayFrame>& ReplayFrames() const;
    void SetReplayFrames(std::vector<Replay::ReplayFrame> frames) { mReplayFrames = std::move(frames); }
    // The metadata captured at the end of the flight or given to InitWithReplay.
    const Replay::ReplayMetadata& ReplayMetadata() const { return mReplayMetadata; }
    // The recorder of this flight.
    const KORV::Replay& Recorder() const { return mReplay; }
    static constexpr int ReplayCapacity = 10000;
    // Running physics steps per replay frame.
    int ReplayInterval() const { return mReplayInterval; }
    float TouchdownTime() const { return mTouchdownTime; }
    void SetTouchdownTime(float t) { mTouchdownTime = t; }
    WingtipData Wingtips() const { return mWingtips; }
    engine::Rigidbody* Rigidbody() const { return mRigidbody; }
    ILandingGear* LandingGear() const;
    UniversalWheelLandingGear* Gear() const { return mLandingGear; }
    State state() const { return mState; }
    Instruments::PrimaryFlightDisplay CollectPrimaryFlightDisplay() const override { return mPrimaryFlightDisplay; }
    const Instruments::PrimaryFlightDisplay& PrimaryFlightDisplayRecord() const { return mPrimaryFlightDisplay; }
    // Fills the primary-flight-display record from this step's state.
    void UpdatePrimaryFlightDisplay();

    // ---- What the cockpit reads (ICockpitVehicle) ----
    const std::shared_ptr<engine::detail::LifeToken>& lifeToken() const override {
        return engine::Component::lifeToken();
    }
    Audio::AudioSourcesBehaviour* AudioSources() const override { return Audio; }
    bool GatherHudInput(HudBehaviour::HudInput& out) const override;
    bool GatherCalloutInputs(CalloutInputs& out) const override;
    const engine::Matrix4x4* RunwayMatrixInverse() const override;

    // Read by the flight control, head-up display and instruments.
    Navigation* navigation() const { return mNavigation.get(); }
    FlightControlSystem* flightControl() const { return mFlightControl.get(); }
    ActuatorSet& actuators() const { return *mActuators; }
    ControlSurfaceGroups& controlSurfaceGroups() { return mControlSurfaceGroups; }
    const AirData& airData() const { return mAirData; }
    engine::Vector3 specificForce() const { return mSpecificForce; }
    engine::Vector3 lastVelocity() const { return mLastVelocity; }
    engine::Vector3 bodyAirflow() const { return mBodyAirflow; }
    engine::Vector3 airflow() const { return mAirflow; }
    float airspeed() const { return mAirspeed; }
    const ForceAndMoment& aeroForces() const { return mAeroForces; }

    // Actuators to surfaces, outputs, nosewheel steering and wheel brakes.
    void UpdateControlSurfaces(float dt);

    int executionOrder() const override { return StepOrder::Vehicle; }
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Stops and clears every particle system in the scene.
    void StopAllParticles();

private:
    friend struct AeroForcesJob;

    // Runs this step's force task if nobody has waited for it yet; logs its failure.
    void FinishAeroTask();

    std::unique_ptr<KORV::InputChannels> mInputChannels;
    std::unique_ptr<KORV::OutputChannels> mOutputChannels;
    AirData mAirData;
    engine::Rigidbody* mRigidbody = nullptr;
    std::shared_ptr<Navigation> mNavigation;
    engine::Vector3 mInertiaPerMass{102.5f, 106.5f, 13.1f};
    engine::Transform* mTransform = nullptr;
    UniversalWheelLandingGear* mLandingGear = nullptr;
    engine::Vector3 mSpecificForce;
    engine::Vector3 mLastVelocity;
    WingtipData mWingtips;
    std::unique_ptr<AudioController> mAudioController;
    std::unique_ptr<FlightControlSystem> mFlightControl;
    const AeroSurface* mLeftWingtipSurface = nullptr;
    const AeroSurface* mRightWingtipSurface = nullptr;
    Instruments::PrimaryFlightDisplay mPrimaryFlightDisplay;
    float mTouchdownTime = 0.0f;
    float mAirspeed = 0.0f;
    engine::Task<ForceAndMoment> mAeroTask;
    AeroForceBatches mAeroBatches;  // the force sum's, kept between steps
    ForceAndMoment mAeroForces;
    engine::Vector3 mBodyAirflow;
    engine::Vector3 mTurbulenceOffset;
    engine::Vector3 mAirflow;
    Replay::ReplayMetadata mReplayMetadata;
    State mState = State::SIMULATION_RUNNING;
    ControlSurfaceGroups mControlSurfaceGroups;
    std::unique_ptr<ActuatorSet> mActuators;
    KORV::Replay mReplay{ReplayCapacity};
    int mReplayStep = 0;
    int mReplayInterval = 6;
    std::optional<std::vector<Replay::ReplayFrame>> mReplayFrames;
};

}  // namespace KORV
