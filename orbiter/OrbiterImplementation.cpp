/*
 * Steps the vehicle through simulation, recording and replay. While the simulation runs, Simulate
 * samples air and motion and leaves a deferred force task; FixedUpdate collects its result, which
 * also brings navigation up to date, then drives controls, gear, sound, outputs and recording
 * before it steps physics. Simulate therefore has to come before FixedUpdate in a step, and Awake
 * and InitializeFlight before both. ChangeState decides which path is active. In a replay,
 * SetReplayFrame writes recorded values into the same transform, body and output channels that the
 * simulation uses.
 */
#include "orbiter/OrbiterImplementation.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "cockpit/AudioController.h"
#include "cockpit/AudioSourcesBehaviour.h"
#include "cockpit/HudBehaviour.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/aero/AeroModel.h"
#include "flight/atmosphere/AtmosphereModel.h"
#include "flight/control/FlightControlSystem.h"
#include "flight/control/SurfaceActuator.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/guidance/Navigation.h"
#include "orbiter/VehicleAdapters.h"

using engine::Vector3;

namespace KORV {

// Static, so it belongs to the class and not to one vehicle: Awake fills it, and the force job
// reads it without going through Owner.
std::vector<std::shared_ptr<AeroSurface>> OrbiterImplementation::Surfaces;

namespace {
// Height of the navigation reference point above the wheels' contact plane, feet.
constexpr float kReferenceHeightFt = 1.8208662f;
}  // namespace

// The force task starts out completed with zero force, so asking for its result before the first
// Simulate yields no force instead of an invalid task.
OrbiterImplementation::OrbiterImplementation()
    : mInputChannels(std::make_unique<KORV::InputChannels>()),
      mOutputChannels(std::make_unique<KORV::OutputChannels>()),
      mAeroTask(engine::Task<ForceAndMoment>::FromResult(ForceAndMoment::Zero)),
      mAeroForces(ForceAndMoment::Zero),
      mActuators(std::make_unique<ActuatorSet>()) {}

// A force task not yet waited for has not run (it runs on the waiting thread):
// it goes with the vehicle, unrun.
OrbiterImplementation::~OrbiterImplementation() = default;

// The task is deferred, so waiting is what runs it, on the calling thread, together with the
// navigation update inside it.
void OrbiterImplementation::FinishAeroTask() {
    // Brings this step's navigation and wingtip values up to date. The task's
    // failure is no longer anyone's result, so it is logged rather than thrown.
    if (!mAeroTask.Valid()) return;
    try {
        mAeroTask.Wait();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Aerodynamic force task failed: ") + e.what());
    }
}

ILandingGear* OrbiterImplementation::LandingGear() const { return mLandingGear; }

bool OrbiterImplementation::GatherHudInput(HudBehaviour::HudInput& out) const {
    return KORV::GatherHudInput(*this, out);
}

// Turns the adapter's optional into a flag; out is left as it was when the inputs are incomplete.
bool OrbiterImplementation::GatherCalloutInputs(CalloutInputs& out) const {
    const std::optional<CalloutInputs> in = KORV::GatherCalloutInputs(*this);
    if (!in) return false;
    out = *in;
    return true;
}

// Points into the navigation object, so it is null before InitializeFlight and must not be kept
// beyond that navigation's life.
const engine::Matrix4x4* OrbiterImplementation::RunwayMatrixInverse() const {
    return mNavigation ? &mNavigation->mRunwayMatrixInverse : nullptr;
}

namespace {
// The asset of the flight, checked once against known evaluations. One that fails
// (tables that read well but are wrong) gives way, with one warning, to the
// project's own asset; when that fails too, or is the same file, the vehicle cannot
// be built.
AeroModel LoadCheckedAeroModel() {
    const std::filesystem::path path = AeroModel::DefaultPath(engine::DataFolders::AssetsRoot());
    AeroModel model(path);
    // An empty text means the model passed; otherwise it holds the reason.
    std::string why = model.CheckKnownEvaluation();
    if (why.empty()) return model;
    const std::filesystem::path own = engine::DataFolders::AssetsRoot() / "aero" / "orbiter.json";
    std::error_code ec;
    // equivalent compares the files themselves, not the spelling of the paths, so a default path
    // that already leads to the project's asset is not tried twice. With the error code overload a
    // missing file gives false instead of an exception, and exists then settles whether there is a
    // fallback.
    if (!std::filesystem::equivalent(own, path, ec) && std::filesystem::exists(own, ec)) {
        engine::Log::Warning("aero asset " + path.string() + " fails the model check (" + why + "); using " +
                             own.string());
        AeroModel fallback(own);
        const std::string fallbackWhy = fallback.CheckKnownEvaluation();
        if (fallbackWhy.empty()) return fallback;
        // Keeps both reasons, so the final error explains the failure of each file.
        why += "; " + own.string() + ": " + fallbackWhy;
    }
    throw std::runtime_error("aero asset " + path.string() + ": fails the model check: " + why);
}
}  // namespace

void OrbiterImplementation::Awake() {
    // FixedUpdate steps physics itself, after all of a step's forces are added; automatic stepping
    // would advance the body a second time. OnDestroy switches it back on.
    engine::Physics::SetAutoSimulation(false);
    if (!Audio) throw std::invalid_argument("Audio not set in OrbiterImplementation");
    mAudioController = std::make_unique<AudioController>(*this);

    Surfaces = LoadCheckedAeroModel().CreateSurfaces();
    // The groups are built from the loaded surfaces, so the order of these two lines matters.
    mControlSurfaceGroups = ControlSurfaceGroups(Surfaces);

    engine::Log::Message("Orbiter vehicle ready: 57 aerodynamic surfaces, 180 physics steps a second");

    mRigidbody = object().GetComponent<engine::Rigidbody>();
    if (mRigidbody) {
        mRigidbody->SetMass(VehicleMass);
        // The tensor is stored per unit of mass, so a change of VehicleMass scales the inertia
        // with it.
        mRigidbody->SetInertiaTensor(mInertiaPerMass * VehicleMass);
        // Air resistance is computed here as forces, so the body's own damping is turned off to
        // keep it from being counted on top.
        mRigidbody->SetDrag(0.0f);
        mRigidbody->SetAngularDrag(0.0f);
        mRigidbody->SetUseGravity(true);
    }
    mTransform = &transform();
    mLandingGear = object().GetComponent<UniversalWheelLandingGear>();
    mInputChannels->Speedbrake = 0.5f;
    if (HUD) HUD->SetOrbiter(this);

    // Finds the outermost surface on each side by its centre of pressure. Starting from 0 means
    // that a surface on the centre line is never taken as a tip, and the strict comparison keeps
    // the first of equals.
    float minX = 0.0f;
    float maxX = 0.0f;
    for (const auto& s : Surfaces) {
        const float x = s->CentreOfPressure.x;
        if (x < minX) {
            minX = x;
            mLeftWingtipSurface = s.get();
        }
        if (x > maxX) {
            maxX = x;
            mRightWingtipSurface = s.get();
        }
    }
    KorvTime::SetInReplay(false);
}

void OrbiterImplementation::OnDestroy() {
    // A force task nobody waited for has not run and no one will read it: it is
    // dropped unrun (no worker holds it).
    mAeroTask = engine::Task<ForceAndMoment>::FromResult(ForceAndMoment::Zero);
    engine::Physics::SetAutoSimulation(true);
}

// Needs Awake to have run, because it uses the transform found there. The vehicle is placed first
// and its velocity read afterwards; otherwise the first Simulate would take the jump to the
// starting speed for an enormous acceleration.
void OrbiterImplementation::InitializeFlight(std::shared_ptr<Navigation> navigation) {
    if (!navigation) throw std::invalid_argument("InitializeFlight: no navigation");
    mFlightControl = std::make_unique<FlightControlSystem>();
    mNavigation = std::move(navigation);
    if (mRigidbody) mNavigation->PlaceAtApproachStart(*mRigidbody);
    mSpecificForce = mTransform->InverseTransformDirection(engine::Physics::gravity());
    if (mRigidbody) mLastVelocity = mRigidbody->velocity();
}

// First half of a step: measures motion and air and prepares the force task, but applies no force.
// During a replay it only moves on by one position, and in the other states it does nothing.
void OrbiterImplementation::Simulate() {
    if (mState == State::REPLAY_RUNNING) {
        ++mReplayStep;
        SetReplayFrame(mReplayStep);
        return;
    }
    if (mState != State::SIMULATION_RUNNING) return;
    // Missing autopilot, wind, navigation or body are errors of setup, so a running simulation
    // throws instead of flying on without them.
    if (!mInputChannels->AutoPilot)
        throw std::logic_error("OrbiterImplementation.Simulate: InputChannels.AutoPilot is not set");
    if (!mInputChannels->Wind) throw std::logic_error("OrbiterImplementation.Simulate: InputChannels.Wind is not set");
    if (!mNavigation || !mRigidbody)
        throw std::logic_error("OrbiterImplementation.Simulate: InitializeFlight has not been called");

    const float t = static_cast<float>(engine::Time::fixedTime());
    KorvTime::SetSimulatedTime(t);
    const float dt = engine::Time::fixedDeltaTime();

    const Vector3 v = mRigidbody->velocity();
    const Vector3 g = engine::Physics::gravity();
    // Smooths the measured acceleration less gravity, in body axes, by keeping nine tenths of the
    // old value. A sudden change shows 10% after one step and about 65% after ten (1 - 0.9^10). It
    // needs the previous velocity, so mLastVelocity may only be overwritten afterwards.
    mSpecificForce = mSpecificForce * 0.9f + mTransform->InverseTransformDirection((v - mLastVelocity) / dt - g) * 0.1f;
    mLastVelocity = v;

    // Turns seconds since the start into a calendar time for the atmosphere model, keeping the
    // fraction of a second as far as the clock's resolution allows.
    const auto when = mNavigation->mStartTime +
                      std::chrono::duration_cast<AtmosphereModel::DateTime::duration>(std::chrono::duration<double>(t));
    mAirData = AtmosphereModel::Sample(when, mNavigation->mLatitude, mNavigation->mLongitude, mRigidbody->position().y);
    const Vector3 wind = mAirData.GetWind(*mInputChannels->Wind, t, v.magnitude(), mNavigation->AltitudeFt);

    const engine::Matrix4x4& runway = mNavigation->mRunwayMatrix;
    const engine::Transform* reference = mNavigation->mReference.get();
    // Without a separate reference object the vehicle's own position serves as the reference
    // point.
    const Vector3 referencePoint = reference ? reference->position() : mTransform->position();
    // Takes a copy of the motion as it is now. The lambda below captures the job by value, since
    // it runs after this function has returned; Owner stays a plain pointer, so the task must not
    // be run once the vehicle is gone.
    AeroForcesJob job;
    job.Owner = this;
    job.RunwayPositionFt = runway.MultiplyPoint3x4(referencePoint);
    // Makes the height count from the wheels: a reference point 101.82 ft above the runway is
    // passed on as about 100 ft.
    job.RunwayPositionFt.y -= kReferenceHeightFt;
    job.RunwayVelocity = runway.MultiplyVector(v * 0.3048f);

    // Air velocity relative to the vehicle. GetWind returns the velocity of the air
    // (blowing from the set direction), so the relative airflow is wind - v; taking
    // -v - wind would make a wind from the north push the vehicle north.
    mAirflow = wind - v;
    mAirspeed = mAirflow.magnitude();
    mBodyAirflow = mTransform->InverseTransformDirection(mAirflow);

    job.BodyAngularVelocity = mTransform->InverseTransformDirection(mRigidbody->angularVelocity());
    job.LocalToWorld = mTransform->localToWorldMatrix();
    job.WorldToLocal = mTransform->worldToLocalMatrix();
    job.Rotation = mRigidbody->rotation();

    // The sum runs when the physics-step handler asks for it, on the main thread.
    // Handed to a worker it overlapped only the wheels' step and cost more in the
    // hand-over (about a third of the whole step, measured) than it saved.
    mAeroTask = engine::Task<ForceAndMoment>::Deferred([job] { return job.ComputeAeroForces(); });
}

// Second half of a step. The order is deliberate: forces and navigation first, then the flight
// control that reads them, then the actuators, and the physics step last.
void OrbiterImplementation::FixedUpdate() {
    if (mState != State::SIMULATION_RUNNING) return;
    if (!mFlightControl || !mRigidbody) return;

    // Runs the deferred task here. Beyond the force it updates navigation and wingtips, so the
    // code below sees this step's values; an exception from the task surfaces at this line.
    mAeroForces = mAeroTask.Result();

    const float dt = engine::Time::fixedDeltaTime();
    mFlightControl->ProcessInputs(*mInputChannels, *this, dt);

    // From here on the flight control's commands count, not the pilot's raw channels.
    const KORV::InputChannels& c = mFlightControl->Commands();
    if (mLandingGear) {
        // Arming comes before deploying, so both commands given in one step reach the gear in that
        // order. The chute calls follow the same pattern.
        if (c.ArmGear) mLandingGear->ArmGear();
        if (c.DeployGear) mLandingGear->DeployGear();
        if (c.ArmChute) mLandingGear->ArmChute();
        if (c.DeployChute) mLandingGear->DeployChute();
        if (c.JettisonChute) mLandingGear->JettisonChute();
    }

    // The forces for this step are already summed, so the new deflections take effect in the next
    // step's sum.
    UpdateControlSurfaces(dt);

    mRigidbody->AddRelativeForce(mAeroForces.Force);
    mRigidbody->AddRelativeTorque(mAeroForces.Moment);

    // Dynamic pressure, half the density times the speed squared: at density 1.2 and 100 m/s it is
    // 0.5 * 1.2 * 10000 = 6000.
    const float q = 0.5f * mAirData.Density() * mBodyAirflow.sqrMagnitude();
    // Base drag acts along the airflow. mBodyAirflow is the air's motion relative to the vehicle,
    // so the force points with the flow and slows the vehicle without a minus sign.
    mRigidbody->AddRelativeForce(mBodyAirflow.normalized() * q * BaseDragArea * BaseDragCoefficient);

    if (mLandingGear) mLandingGear->Simulate(mAirflow.normalized(), q, mBodyAirflow.magnitude());

    // The callouts read the previous step's outputs: they run before this step's are written.
    mAudioController->Update();

    KORV::OutputChannels& out = *mOutputChannels;
    out.AltitudeFt = mNavigation->AltitudeFt;
    out.Attitude = mNavigation->mVehicleAttitude;
    out.EquivalentAirspeedKts = mNavigation->EquivalentAirspeedKts;
    out.GlideslopeError = mNavigation->mGlideslopeError;
    const TAEM_PHASE phase = mNavigation->mGuidance.mPhase;
    // The radius error is passed on only in the heading phases; in the others the channel shows 0
    // instead of a leftover value.
    const bool onCone = phase == TAEM_PHASE::HDG || phase == TAEM_PHASE::HDG360 || phase == TAEM_PHASE::HDG270 ||
                        phase == TAEM_PHASE::HDG180 || phase == TAEM_PHASE::HDG90;
    out.HacRadiusError = onCone ? mNavigation->mGuidance.mHacRadiusError : 0.0f;
    out.TaemPhase = phase;

    if (HUD) HUD->UpdateConfig();
    UpdatePrimaryFlightDisplay();

    // One frame every mReplayInterval running steps, the first at the seventh.
    const int step = mReplayStep++;
    // With the interval of 6 that this implies, step 6 gives 1 > 0 and records the first frame,
    // steps 7 to 11 give 1 > 1 and record nothing, and step 12 gives 2 > 1. Recording comes after
    // the outputs and display are written, so a frame holds this step's values.
    if (step / mReplayInterval > mReplay.RecordedFrameCount()) {
        const HudBehaviour::HudConfig hud = HUD ? HUD->Config() : HudBehaviour::HudConfig{};
        mReplay.RecordFrame(hud, mPrimaryFlightDisplay, *mOutputChannels, *mRigidbody, mAirflow, mAirspeed,
                            mLandingGear ? mLandingGear->GetNewParticleActions()
                                         : std::vector<UniversalWheelLandingGear::ParticleAction>{},
                            mWingtips);
    }

    // Moves the body with everything added above, so a force added after this line would count
    // only in the next step.
    engine::Physics::Simulate(dt);
}

void OrbiterImplementation::UpdatePrimaryFlightDisplay() {
    mPrimaryFlightDisplay = Instruments::ComputePrimaryFlightDisplay(*this);
}

// Drives the actuators towards the commands, publishes the positions they really reached, and sets
// the aerodynamic surfaces from those.
void OrbiterImplementation::UpdateControlSurfaces(float dt) {
    const KORV::InputChannels& C = mFlightControl->Commands();
    const int n = mInputChannels->ActiveHydraulicsSystems;
    ActuatorSet& a = *mActuators;
    // Picks the trim by the speedbrake's position in whole percent, rounded down: 0.257 gives
    // entry 25. The position is read before Drive, so it dates from the previous step. The clamp
    // allows 0 to 100, so the table needs 101 entries.
    const int trimIndex = std::clamp(static_cast<int>(100.0f * a.Speedbrake.NormalizedPosition()), 0, 100);
    const float trim = FlightControlSystem::PitchTrimTable[static_cast<size_t>(trimIndex)];
    // Pitch moves both elevons together and roll moves them apart. With trim 0, pitch 0.5 and roll
    // 0.2 the base is 17.5, the left target 19.5 and the right 15.5.
    const float base = (trim + C.Pitch) * 35.0f;

    a.LeftElevon.Drive(base + 10.0f * C.Roll, n, dt);
    a.RightElevon.Drive(base - 10.0f * C.Roll, n, dt);
    a.Rudder.Drive(27.1f * C.Rudder, n, dt);
    a.Speedbrake.Drive(49.3f * C.Speedbrake, n, dt);
    a.NosewheelSteering.Drive(C.Nosewheel, n, dt);

    KORV::OutputChannels& out = *mOutputChannels;
    out.LeftElevonDeflection = a.LeftElevon.Position;
    out.RightElevonDeflection = a.RightElevon.Position;
    // The speedbrake spreads the two panels and the rudder shifts both the same way. With the
    // brake at 20 and the rudder at 5, left is 15 and right is -25: still 40 apart, and both moved
    // by -5.
    out.LeftRudderDeflection = a.Speedbrake.Position - a.Rudder.Position;
    out.RightRudderDeflection = -a.Rudder.Position - a.Speedbrake.Position;

    ControlSurfaceGroups& g = mControlSurfaceGroups;
    g.LeftInnerElevon.SetDeflection(out.LeftElevonDeflection);
    g.LeftOuterElevon.SetDeflection(out.LeftElevonDeflection);
    g.RightInnerElevon.SetDeflection(out.RightElevonDeflection);
    g.RightOuterElevon.SetDeflection(out.RightElevonDeflection);
    g.LeftRudder.SetDeflection(out.LeftRudderDeflection);
    g.RightRudder.SetDeflection(out.RightRudderDeflection);

    if (mLandingGear) {
        mLandingGear->SetNosewheelSteering(a.NosewheelSteering.Position);
        mLandingGear->SetWheelBrakes(C.WheelbrakeLeft, C.WheelbrakeRight);
    }
}

// Requests that do not fit the current state are ignored without an error. Time scale and state
// change together, so that a paused state also stands still.
void OrbiterImplementation::ChangeState(State state) {
    if (state == mState) return;
    switch (state) {
        case State::SIMULATION_RUNNING:
            if (mState != State::SIMULATION_PAUSED) return;
            engine::Time::SetTimeScale(1.0f);
            KorvTime::SetInReplay(false);
            mState = State::SIMULATION_RUNNING;
            return;
        case State::SIMULATION_PAUSED:
            if (mState != State::SIMULATION_RUNNING) return;
            engine::Time::SetTimeScale(0.0f);
            KorvTime::SetInReplay(false);
            mState = State::SIMULATION_PAUSED;
            return;
        case State::SIMULATION_ENDED:
            if (mState != State::SIMULATION_RUNNING && mState != State::SIMULATION_PAUSED) return;
            // Stops time first if the simulation still runs; when already paused, this returns at
            // once.
            ChangeState(State::SIMULATION_PAUSED);
            // A force task started by this step's Simulate still writes the wingtips
            // and the navigation: let it finish before the replay takes them over.
            FinishAeroTask();
            // Copies the recording only after the last task is done. From here on the replay works
            // on these frames, not on the recorder.
            mReplayFrames = mReplay.GetFrames();
            mReplayMetadata = GetReplayMetadata();
            mState = State::SIMULATION_ENDED;
            return;
        case State::REPLAY_RUNNING:
            // A replay asked for in mid-flight first ends the simulation, which is what fills the
            // frames to play.
            if (mState == State::SIMULATION_RUNNING || mState == State::SIMULATION_PAUSED) {
                ChangeState(State::SIMULATION_ENDED);
            }
            if (mState == State::SIMULATION_ENDED) {
                // Set before the seek, because SetReplayFrame ignores calls outside the two replay
                // states.
                mState = State::REPLAY_RUNNING;
                if (Audio) Audio->Reset();
                StopAllParticles();
                SeekReplayTime(mTouchdownTime - 10.0f);
                engine::Time::SetTimeScale(1.0f);
                KorvTime::SetInReplay(true);
                // The seek may have paused at the end: resume from there as from a pause.
                if (mState != State::REPLAY_PAUSED) return;
            }
            // With fewer than two frames there is nothing to play: stay paused.
            if (mState == State::REPLAY_PAUSED && ReplayFrames().size() >= 2) {
                mState = State::REPLAY_RUNNING;
                engine::Time::SetTimeScale(1.0f);
            }
            return;
        case State::REPLAY_PAUSED:
            if (mState != State::REPLAY_RUNNING) return;
            if (Audio) Audio->Reset();
            mState = State::REPLAY_PAUSED;
            engine::Time::SetTimeScale(0.0f);
            return;
    }
}

// Ending the simulation comes first because it stores the flight's own recording; the given frames
// and metadata then replace it before playback starts.
void OrbiterImplementation::InitWithReplay(const Replay::ReplayMetadata& metadata,
                                           std::vector<Replay::ReplayFrame> frames) {
    ChangeState(State::SIMULATION_ENDED);
    mReplayFrames = std::move(frames);
    mReplayMetadata = metadata;
    ChangeState(State::REPLAY_RUNNING);
}

// Falls back to a static empty list, so a reference can be returned even when there is no replay.
const std::vector<Replay::ReplayFrame>& OrbiterImplementation::ReplayFrames() const {
    static const std::vector<Replay::ReplayFrame> kNone;
    return mReplayFrames ? *mReplayFrames : kNone;
}

// The last position playback can reach, the same one at which SetReplayFrame pauses: ten frames at
// an interval of 6 give 6 * (10 - 2) = 48. Fewer than two frames give 0.
int OrbiterImplementation::MaxReplayFrame() const {
    if (!mReplayFrames || mReplayFrames->size() < 2) return 0;
    return mReplayInterval * (static_cast<int>(mReplayFrames->size()) - 2);
}

// Without landing gear the deployment times keep their defaults.
Replay::ReplayMetadata OrbiterImplementation::GetReplayMetadata() const {
    Replay::ReplayMetadata m;
    m.TouchdownTime = mTouchdownTime;
    if (mLandingGear) {
        m.GearDeploymentTime = mLandingGear->Gear().DeploymentTime();
        m.ChuteDeploymentTime = mLandingGear->Chute().DeploymentTime();
        m.ChuteJettisonTime = mLandingGear->Chute().JettisonTime();
    }
    return m;
}

// Goes to the first frame at or after the given time, so a time before the recording lands on
// frame 0. A time beyond the last frame also leads to position 0, not to the end.
void OrbiterImplementation::SeekReplayTime(float time) {
    const std::vector<Replay::ReplayFrame>& frames = ReplayFrames();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].time >= time) {
            SetReplayFrame(static_cast<int>(i) * mReplayInterval);
            return;
        }
    }
    SetReplayFrame(0);
}

// Shows one replay position, counted in simulation steps and not in recorded frames, by blending
// the two frames around it.
void OrbiterImplementation::SetReplayFrame(int frame) {
    if (mState != State::REPLAY_RUNNING && mState != State::REPLAY_PAUSED) return;

    // The recorded times are written back at each position, so the gear and chute update below
    // works from the replayed flight's events.
    if (mLandingGear) {
        mLandingGear->Gear().SetDeploymentTime(mReplayMetadata.GearDeploymentTime);
        mLandingGear->Chute().SetDeploymentTime(mReplayMetadata.ChuteDeploymentTime);
        mLandingGear->Chute().SetJettisonTime(mReplayMetadata.ChuteJettisonTime);
    }
    // Applies when the caller jumps about in a paused replay: sound and particles from the old
    // position would otherwise linger.
    if (mState == State::REPLAY_PAUSED) {
        if (Audio) Audio->Reset();
        StopAllParticles();
    }

    const std::vector<Replay::ReplayFrame>& frames = ReplayFrames();
    const int count = static_cast<int>(frames.size());
    // Playback interpolates two neighbouring frames: with fewer there is nothing
    // to show, so the replay rests paused at position 0.
    if (count < 2) {
        mState = State::REPLAY_PAUSED;
        mReplayStep = 0;
        return;
    }

    mReplayStep = frame;
    // With an interval of 6, position 45 lies between frames 7 and 8 at t = 3/6 = 0.5. With ten
    // frames, position 50 gives i = 8, which reaches count - 2, so the replay pauses and is pulled
    // back to 48, showing frame 8 with t = 0.
    int i = frame / mReplayInterval;
    if (i < 0 || i >= count - 2) {
        mState = State::REPLAY_PAUSED;
        i = count - 2;
        frame = mReplayStep = mReplayInterval * i;
    }
    const float t = static_cast<float>(frame - i * mReplayInterval) / static_cast<float>(mReplayInterval);
    const Replay::ReplayFrame f =
        Replay::ReplayFrame::Lerp(frames[static_cast<size_t>(i)], frames[static_cast<size_t>(i) + 1], t);

    KorvTime::SetSimulatedTime(f.time);
    if (HUD) HUD->SetConfig(f.hudConfig);
    mPrimaryFlightDisplay = f.pfdConfig;
    KORV::OutputChannels& out = *mOutputChannels;
    const Replay::VehicleConfiguration& v = f.vehicleConfig;
    out.LeftElevonDeflection = v.LeftElevonDeflection;
    out.RightElevonDeflection = v.RightElevonDeflection;
    out.LeftRudderDeflection = v.LeftRudderDeflection;
    out.RightRudderDeflection = v.RightRudderDeflection;

    // Transform and body both get the recorded pose, so the two agree without a physics step in
    // between.
    if (mTransform) mTransform->SetPositionAndRotation(v.VehiclePosition, v.VehicleRotation);
    if (mRigidbody) {
        mRigidbody->SetPosition(v.VehiclePosition);
        mRigidbody->SetRotation(v.VehicleRotation);
        mRigidbody->SetVelocity(v.VehicleVelocity);
        mRigidbody->SetAngularVelocity(v.VehicleAngularVelocity);
    }
    if (mLandingGear) mLandingGear->UpdateGearAndChutePositions(f.wind.normalized(), v.Airspeed, true);

    if (Audio) f.audioFrame.Play(*Audio);
    for (const UniversalWheelLandingGear::ParticleAction& action : f.particleActions) action.Perform();
    mWingtips = f.wingtipData;
}

// Runs while FixedUpdate or FinishAeroTask waits for it. The job's own copies supply the motion;
// airflow, density and wind are read from the owner, which still holds what Simulate stored there.
ForceAndMoment OrbiterImplementation::AeroForcesJob::ComputeAeroForces() const {
    OrbiterImplementation& o = *Owner;
    AeroForcesInput input;
    input.RunwayPositionFt = RunwayPositionFt;
    input.BodyAngularVelocity = BodyAngularVelocity;
    input.LocalToWorld = LocalToWorld;
    input.WorldToLocal = WorldToLocal;
    input.RunwayMatrix = o.mNavigation->mRunwayMatrix;
    input.BodyAirflow = o.mBodyAirflow;
    input.Density = o.mAirData.Density();
    input.Turbulence = o.mInputChannels->Wind ? o.mInputChannels->Wind->Turbulence : 0.0f;
    input.TurbulenceOffset = o.mTurbulenceOffset;
    // Besides the returned force this fills the owner's wingtip data, which the recorder saves
    // later in the same step.
    const ForceAndMoment result = KORV::ComputeAeroForces(Surfaces, input, o.mLeftWingtipSurface,
                                                          o.mRightWingtipSurface, o.mWingtips, o.mAeroBatches);
    // This is where navigation moves on, so a step whose task is dropped unrun leaves navigation
    // at its old values.
    o.mNavigation->UpdateNavigation(RunwayPositionFt, RunwayVelocity, o.mAirspeed, Rotation, o.mAirData);
    return result;
}

// Goes through the whole world, not just the vehicle's children, and does nothing when no world
// exists.
void OrbiterImplementation::StopAllParticles() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    for (engine::ParticleSystem* ps : world->FindObjectsOfType<engine::ParticleSystem>(true)) {
        ps->Stop(false);
        ps->Clear(false);
    }
}

}  // namespace KORV
