/*
 * Flies the vehicle in steps split over two calls: Simulate samples air and motion and starts the
 * aerodynamic sum as a task, and FixedUpdate collects that sum, moves the controls, applies the
 * forces and steps the physics. Awake must run first, then InitializeFlight, which supplies
 * navigation and flight control. The task also reads and writes members through its Owner pointer,
 * so airflow, air data, surfaces and navigation must stay untouched from its start until its
 * result is taken.
 */
#include "flight/OrbiterImplementation.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "cockpit/AudioController.h"
#include "cockpit/HudBehaviour.h"
#include "flight/AtmosphereModel.h"
#include "flight/FlightControlSystem.h"
#include "flight/Navigation.h"
#include "flight/SurfaceActuator.h"
#include "flight/UniversalWheelLandingGear.h"

using engine::Vector3;

namespace KORV {

// One list for the whole class, refilled by each Awake. The wingtip pointers refer to its
// elements, and the aerodynamic task walks it.
std::vector<std::shared_ptr<AeroSurface>> OrbiterImplementation::Surfaces;

namespace {
// Height of the navigation reference point above the wheels' contact plane, feet.
constexpr float kReferenceHeightFt = 1.8208662f;
}  // namespace

// The task starts out as a finished one holding zero, so a FixedUpdate that comes before the first
// Simulate gets a valid result and adds no force or moment from it.
OrbiterImplementation::OrbiterImplementation()
    : mInputChannels(std::make_unique<KORV::InputChannels>()),
      mOutputChannels(std::make_unique<KORV::OutputChannels>()),
      mAeroTask(engine::Task<ForceAndMoment>::FromResult(ForceAndMoment::Zero)),
      mAeroForces(ForceAndMoment::Zero),
      mActuators(std::make_unique<ActuatorSet>()) {}

OrbiterImplementation::~OrbiterImplementation() {
    // A task still running reads this vehicle: let it finish first.
    if (mAeroTask.Valid()) {
        try {
            mAeroTask.Wait();
        } catch (...) {
        }
    }
}

ILandingGear* OrbiterImplementation::LandingGear() const { return mLandingGear; }

void OrbiterImplementation::Awake() {
    // FixedUpdate makes the physics step itself, after the forces of the step are added; automatic
    // stepping would advance the world a second time. OnDestroy turns it back on.
    engine::Physics::SetAutoSimulation(false);
    if (!Audio) throw std::invalid_argument("Audio not set in OrbiterImplementation");
    mAudioController = std::make_unique<AudioController>(*this);

    Surfaces = AeroModel(AeroModel::DefaultPath(engine::DataFolders::AssetsRoot())).CreateSurfaces();
    mControlSurfaceGroups = ControlSurfaceGroups(Surfaces);

    engine::Log::Message("Orbiter vehicle ready: 57 aerodynamic surfaces, 180 physics steps a second");

    mRigidbody = object().GetComponent<engine::Rigidbody>();
    if (mRigidbody) {
        mRigidbody->SetMass(VehicleMass);
        mRigidbody->SetInertiaTensor(mInertiaPerMass * VehicleMass);
        // The body's built-in damping is off because FixedUpdate adds the aerodynamic forces and
        // the base drag explicitly; damping would slow the vehicle on top of them.
        mRigidbody->SetDrag(0.0f);
        mRigidbody->SetAngularDrag(0.0f);
        mRigidbody->SetUseGravity(true);
    }
    mTransform = &transform();
    mLandingGear = object().GetComponent<UniversalWheelLandingGear>();
    mInputChannels->Speedbrake = 0.5f;
    if (HUD) HUD->SetOrbiter(this);

    // Picks the outermost surface on either side. With a start at zero and strict comparisons, a
    // surface on the centre line is not picked and the first of equals wins: x values -3, -9, -9,
    // 9 give the second as left and the fourth as right.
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
    if (mAeroTask.Valid()) {
        try {
            mAeroTask.Wait();
        } catch (...) {
        }
    }
    engine::Physics::SetAutoSimulation(true);
}

void OrbiterImplementation::InitializeFlight(std::shared_ptr<Navigation> navigation) {
    if (!navigation) throw std::invalid_argument("InitializeFlight: no navigation");
    mFlightControl = std::make_unique<FlightControlSystem>();
    mNavigation = std::move(navigation);
    if (mRigidbody) mNavigation->PlaceAtApproachStart(*mRigidbody);
    mSpecificForce = mTransform->InverseTransformDirection(engine::Physics::gravity()).normalized() *
                     engine::Physics::gravity().magnitude();
    // Read after the placement, so that the first Simulate takes its difference from the starting
    // velocity; a stale value divided by the short dt would show as a large false acceleration.
    if (mRigidbody) mLastVelocity = mRigidbody->velocity();
}

void OrbiterImplementation::Simulate() {
    if (mState != State::SIMULATION_RUNNING) return;
    if (!mInputChannels->AutoPilot)
        throw std::logic_error("OrbiterImplementation.Simulate: InputChannels.AutoPilot is not set");
    if (!mInputChannels->Wind)
        throw std::logic_error("OrbiterImplementation.Simulate: InputChannels.Wind is not set");
    if (!mNavigation || !mRigidbody)
        throw std::logic_error("OrbiterImplementation.Simulate: InitializeFlight has not been called");

    const float t = static_cast<float>(engine::Time::fixedTime());
    KorvTime::SetSimulatedTime(t);
    const float dt = engine::Time::fixedDeltaTime();

    const Vector3 v = mRigidbody->velocity();
    const Vector3 g = engine::Physics::gravity();
    // Body-frame acceleration less gravity, as an accelerometer shows it: at rest, 0 - g points
    // up. Each step takes 10 % of the new sample and keeps 90 % of the old value, so a jump from 0
    // to 1 reads 0.1, then 0.19. dt must not be zero.
    mSpecificForce = mSpecificForce * 0.9f +
                     mTransform->InverseTransformDirection((v - mLastVelocity) / dt - g) * 0.1f;
    mLastVelocity = v;

    const auto when = mNavigation->mStartTime +
                      std::chrono::duration_cast<AtmosphereModel::DateTime::duration>(std::chrono::duration<double>(t));
    mAirData = AtmosphereModel::Sample(when, mNavigation->mLatitude, mNavigation->mLongitude,
                                       mRigidbody->position().y);
    const Vector3 wind = mAirData.GetWind(*mInputChannels->Wind, t, v.magnitude(), mNavigation->AltitudeFt);

    const engine::Matrix4x4& runway = mNavigation->mRunwayMatrix;
    const engine::Transform* reference = mNavigation->mReference.get();
    const Vector3 referencePoint = reference ? reference->position() : mTransform->position();
    mJob.Owner = this;
    mJob.RunwayPositionFt = runway.MultiplyPoint3x4(referencePoint);
    mJob.RunwayPositionFt.y -= kReferenceHeightFt;
    mJob.RunwayVelocity = runway.MultiplyVector(v * 0.3048f);

    // Air velocity relative to the vehicle. GetWind returns the velocity of the air
    // (blowing from the set direction), so the relative airflow is wind - v; taking
    // -v - wind would make a wind from the north push the vehicle north.
    mAirflow = wind - v;
    mAirspeed = mAirflow.magnitude();
    mBodyAirflow = mTransform->InverseTransformDirection(mAirflow);

    mJob.BodyAngularVelocity = mTransform->InverseTransformDirection(mRigidbody->angularVelocity());
    mJob.LocalToWorld = mTransform->localToWorldMatrix();
    mJob.WorldToLocal = mTransform->worldToLocalMatrix();
    mJob.Rotation = mRigidbody->rotation();

    // The lambda holds its own copy, so rewriting mJob cannot disturb a running task. Owner is
    // still a pointer: mBodyAirflow, mAirspeed and mAirData are read through it, which is why they
    // are set above, before Run.
    const AeroForcesJob job = mJob;
    mAeroTask = engine::Task<ForceAndMoment>::Run([job] { return job.ComputeAeroForces(); });
}

void OrbiterImplementation::FixedUpdate() {
    if (mState != State::SIMULATION_RUNNING) return;
    if (!mFlightControl || !mRigidbody) return;

    // Taken before anything else: the task also updates mNavigation and reads the surfaces, and
    // the code below reads the one and changes the deflections of the other.
    mAeroForces = mAeroTask.Result();

    const float dt = engine::Time::fixedDeltaTime();
    mFlightControl->ProcessInputs(*mInputChannels, *this, dt);

    const KORV::InputChannels& c = mFlightControl->Commands();
    if (mLandingGear) {
        if (c.ArmGear) mLandingGear->ArmGear();
        if (c.DeployGear) mLandingGear->DeployGear();
        if (c.ArmChute) mLandingGear->ArmChute();
        if (c.DeployChute) mLandingGear->DeployChute();
        if (c.JettisonChute) mLandingGear->JettisonChute();
    }

    UpdateControlSurfaces(dt);

    // These forces were worked out with the surfaces as they stood when the task ran; the
    // deflections just set count from the next task on.
    mRigidbody->AddRelativeForce(mAeroForces.Force);
    mRigidbody->AddRelativeTorque(mAeroForces.Moment);

    // Dynamic pressure: a density of 1.2 and an airflow of 100 give q = 0.5 * 1.2 * 10000 = 6000.
    // The airflow is the air's motion past the vehicle, so a force along it pushes backwards in
    // forward flight.
    const float q = 0.5f * mAirData.Density() * mBodyAirflow.sqrMagnitude();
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
    const bool onCone = phase == TAEM_PHASE::HDG || phase == TAEM_PHASE::HDG360 || phase == TAEM_PHASE::HDG270 ||
                        phase == TAEM_PHASE::HDG180 || phase == TAEM_PHASE::HDG90;
    out.HacRadiusError = onCone ? mNavigation->mGuidance.mHacRadiusError : 0.0f;
    out.TaemPhase = phase;

    if (HUD) HUD->UpdateConfig();
    UpdatePrimaryFlightDisplay();

    ++mReplayStep;
    // Comes last, so that the forces added above act in this very step.
    engine::Physics::Simulate(dt);
}

void OrbiterImplementation::UpdatePrimaryFlightDisplay() {
    mPrimaryFlightDisplay = Instruments::ComputePrimaryFlightDisplay(*this);
}

void OrbiterImplementation::UpdateControlSurfaces(float dt) {
    const KORV::InputChannels& C = mFlightControl->Commands();
    const int n = mInputChannels->ActiveHydraulicsSystems;
    ActuatorSet& a = *mActuators;
    // The speedbrake's normalised position picks the pitch trim: 0.5 gives entry 50, and the clamp
    // holds the index within 0..100. It is the position from before this step's Drive.
    const int trimIndex = std::clamp(static_cast<int>(100.0f * a.Speedbrake.NormalizedPosition()), 0, 100);
    const float trim = FlightControlSystem::PitchTrimTable[static_cast<size_t>(trimIndex)];
    const float base = (trim + C.Pitch) * 35.0f;

    // Pitch moves both elevons together and roll splits them: trim 0.1, pitch 0.2 and roll 0.5
    // give a base of 10.5, hence 15.5 left and 5.5 right.
    a.LeftElevon.Drive(base + 10.0f * C.Roll, n, dt);
    a.RightElevon.Drive(base - 10.0f * C.Roll, n, dt);
    a.Rudder.Drive(27.1f * C.Rudder, n, dt);
    a.Speedbrake.Drive(49.3f * C.Speedbrake, n, dt);
    a.NosewheelSteering.Drive(C.Nosewheel, n, dt);

    KORV::OutputChannels& out = *mOutputChannels;
    out.LeftElevonDeflection = a.LeftElevon.Position;
    out.RightElevonDeflection = a.RightElevon.Position;
    // The two rudder panels open against each other for the speedbrake and shift together for the
    // rudder: speedbrake 20 and rudder 5 give 15 left and -25 right.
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

// Running and paused can follow each other; ended is entered from either and not left again, since
// neither of the other cases accepts it as the current state. A refused change returns silently.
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
            // Pausing first sets the time scale to zero; if the state is already paused, this
            // inner call returns at once.
            ChangeState(State::SIMULATION_PAUSED);
            mState = State::SIMULATION_ENDED;
            return;
        default:
            return;
    }
}

// Runs inside the task. It is const, yet it writes through Owner: mWingtips during the force sum,
// and the navigation after it.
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
    const ForceAndMoment result =
        KORV::ComputeAeroForces(Surfaces, input, o.mLeftWingtipSurface, o.mRightWingtipSurface, o.mWingtips);
    // Navigation advances once per task, from the position, velocity and rotation captured in the
    // job, so it belongs to the same moment as the forces returned.
    o.mNavigation->UpdateNavigation(RunwayPositionFt, RunwayVelocity, o.mAirspeed, Rotation, o.mAirData);
    return result;
}

void OrbiterImplementation::StopAllParticles() {}

}  // namespace KORV
