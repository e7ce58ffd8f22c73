/*
 * Flies one landing inside the engine's world and records it in result. Start connects navigation,
 * autopilot, wind and gear events to the orbiter; each fixed step then feeds the inputs and
 * advances the simulation, while Update watches for phase changes, a broken state and the time to
 * score. Touchdown, wheel stop and crash handlers do not end the flight themselves: they fill in
 * result, and a crash or stop schedules the ending, which EndFlight carries out. PlayReplay runs
 * the same world again afterwards and compares each recorded pose that it reaches.
 */
#include "app/LandingDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/gear/ILandingGear.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Navigation.h"
#include "flight/records/Units.h"
#include "orbiter/OrbiterImplementation.h"

namespace app {

namespace {
using engine::Vector3;
using KORV::OrbiterImplementation;

constexpr float kM2Ft = KORV::Units::FeetPerMetre;
constexpr float kMs2Kts = KORV::Units::KnotsPerMetrePerSecond;
constexpr float kNewtonsToLbs = KORV::Units::PoundsPerNewton;
// A time beyond the reach of a flight, so the comparison in Update stays false until ShowScoreIn
// lowers the value.
constexpr float kNotScheduled = 1e9f;
}  // namespace

// The fixed step is an engine-wide setting, so the previous value is saved here and put back in
// OnDestroy.
void LandingDriver::Awake() {
    mCachedFixedDelta = engine::Time::fixedDeltaTime();
    engine::Time::SetFixedDeltaTime(KORV::StepOrder::FixedDeltaTime);
}

void LandingDriver::OnDestroy() { engine::Time::SetFixedDeltaTime(mCachedFixedDelta); }

// Needs options, result, orbiter, runway and radarReference to be set beforehand; none of them is
// tested for null here.
void LandingDriver::Start() {
    const SiteInfo& site = GetSiteInfo(options.site);
    // The score is reset before navigation is built, because navigation is handed this score's
    // Data below.
    result->score = Score();
    result->score.Data->hacTurnAngle = TurnAngle();

    std::tm start{};
    start.tm_year = 2011 - 1900;
    start.tm_mon = 6;
    start.tm_mday = 21;
    start.tm_hour = 12;
    // tm_mon counts from 0, so 6 is July. timegm reads the fields as UTC, so the start moment
    // depends neither on the machine's clock nor on its time zone.
    const auto startTime = std::chrono::system_clock::from_time_t(timegm(&start));

    const KORV::HAC& hac = options.rightSide ? KORV::HAC::NominalRight : KORV::HAC::NominalLeft;
    auto nav = std::make_shared<KORV::Navigation>(hac, TurnAngle(), engine::Handle<engine::Transform>(radarReference),
                                                  runway->worldToLocalMatrix(), startTime, site.latitude,
                                                  site.longitude, result->score.Data);
    nav->shortApproach = options.approach == ApproachKind::Short;
    orbiter->InitializeFlight(nav);
    // The start value picks where in the turbulence field the flight is flown (the
    // random generator was started with it before the scene was built).
    if (options.randomStart != 1) {
        // Separate declarators fix the order of the draws as x, y, z, so one start value gives one
        // offset. A start value of 1 makes no draws and leaves the offset alone.
        const float x = engine::Random::Range(0.0f, 256.0f), y = engine::Random::Range(0.0f, 256.0f),
                    z = engine::Random::Range(0.0f, 256.0f);
        orbiter->SetTurbulenceOffset({x, y, z});
    }

    auto autopilot = std::make_shared<KORV::AutoPilotConfiguration>();
    // With a script the autopilot does not fly the whole landing, and WritePilotChannels supplies
    // the stick, trigger and buttons.
    autopilot->FullAutoland = !options.script.has_value();
    orbiter->InputChannels().AutoPilot = autopilot;
    mWind = std::make_shared<KORV::WindParameters>();
    mWind->Direction = options.windDirection;
    mWind->Speed = options.windSpeed;
    mWind->Gust = options.gust;
    mWind->Turbulence = options.turbulence;
    orbiter->InputChannels().Wind = mWind;

    KORV::ILandingGear* gear = orbiter->LandingGear();
    gear->SetRunwayCenterline(runway);
    // The three handlers capture a bare this, so the driver has to live for as long as the gear
    // can raise these events.
    gear->MainGearTouchdown().Add([this](KORV::ILandingGear*) { OnMainGearTouchdown(); });
    gear->NoseGearTouchdown().Add([this](KORV::ILandingGear*) { OnNoseGearTouchdown(); });
    gear->WheelsStop().Add([this](KORV::ILandingGear*) { OnWheelsStop(); });

    // The first wheel's friction stands for all of them: OnNoseGearTouchdown gives this one value
    // back to every wheel.
    if (!wheels.empty() && wheels[0]) mRememberedFriction = wheels[0]->forwardFrictionCoef;
    for (KORV::UniversalWheel* w : wheels)
        if (w) w->forwardFrictionCoef = 0.0f;
}

// Inputs are written before Simulate so that they act in the same step, and the replay check
// follows it so that it sees the pose this step produced. Scripted input stops as soon as the
// simulation is no longer running, as during a replay.
void LandingDriver::FixedUpdate() {
    if (orbiter->state() == OrbiterImplementation::State::SIMULATION_RUNNING) WritePilotChannels();
    orbiter->InputChannels().Wind = mWind;
    orbiter->Simulate();
    if (mCheckingReplay) CheckReplayPosition();
}

// Call this once the flight has been recorded. It runs the world until the orbiter leaves the
// replay state or the frame limit is reached.
void LandingDriver::PlayReplay(engine::World& world) {
    orbiter->ChangeState(OrbiterImplementation::State::REPLAY_RUNNING);
    orbiter->SetReplayFrame(0);
    const std::vector<KORV::Replay::ReplayFrame>& frames = orbiter->ReplayFrames();
    mCheckingReplay = true;
    // Frame 0 is checked by hand, because the first world step may already move past it.
    CheckReplayPosition();
    // The limit guarantees a return even if playback stalls. For example, 200 frames at an
    // interval of 5 allow 2000 world frames.
    const int maxFrames = static_cast<int>(frames.size()) * orbiter->ReplayInterval() + 1000;
    world.RunUntil([&] { return orbiter->state() != OrbiterImplementation::State::REPLAY_RUNNING; }, maxFrames);
    mCheckingReplay = false;
    // The last recorded frame is not expected to be checked: 10 frames need 9 matching checks.
    const size_t playable = frames.size() < 2 ? 0 : frames.size() - 1;
    result->replayReproduced = mReplayMismatch < 0 && mReplayChecked == playable &&
                               orbiter->state() == OrbiterImplementation::State::REPLAY_PAUSED;
    // If the poses matched but the count or the final state did not, neither line is printed and
    // replayReproduced is false.
    if (mReplayMismatch >= 0)
        Print(engine::Format(engine::Culture::Invariant(),
                             "the replay does not reproduce the recorded pose of frame {0}", mReplayMismatch));
    else if (result->replayReproduced)
        Print(engine::Format(engine::Culture::Invariant(), "replay: {0} frames played back on their recorded poses",
                             static_cast<int>(frames.size())));
}

void LandingDriver::Update() {
    if (mEnded) return;
    const float t = KORV::KorvTime::SimulatedTime();
    const KORV::OutputChannels& out = orbiter->OutputChannels();
    // mPhaseSeen makes the first update report its phase even if that equals the initial value of
    // mPhase.
    if (!mPhaseSeen || out.TaemPhase != mPhase) {
        mPhaseSeen = true;
        mPhase = out.TaemPhase;
        Print(engine::Format(engine::Culture::Invariant(),
                             "{0:0.00} s  phase {1}  altitude {2:0} ft  {3:0} KEAS  glideslope error {4:0} ft", t,
                             std::string(KORV::ToString(mPhase)), out.AltitudeFt, out.EquivalentAirspeedKts,
                             out.GlideslopeError));
        if (report) report->Moment(KORV::ToString(mPhase));
    }
    if (!FlightStateFinite()) {
        // Nothing sensible follows from a state that is not a number: end here, with
        // no trace row of it.
        mEnded = true;
        result->nonFinite = true;
        result->endTime = t;
        result->message = engine::Format(engine::Culture::Invariant(),
                                         "the flight state is no longer finite at {0:0.00} s: flight ended", t);
        engine::Log::Error(result->message);
        return;
    }
    // Comes after the finite check, so the report gets no frame from a broken state.
    if (report) report->Frame();
    if (mShowScoreTime < t) {
        mShowScoreTime = kNotScheduled;
        EndFlight();
    }
}

// Tests for infinity as well as NaN, in the position, the main flight readings and the clock
// itself.
bool LandingDriver::FlightStateFinite() const {
    const KORV::OutputChannels& out = orbiter->OutputChannels();
    const engine::Vector3 p = orbiter->transform().position();
    const auto finite = [](float v) { return std::isfinite(v); };
    return finite(p.x) && finite(p.y) && finite(p.z) && finite(out.EquivalentAirspeedKts) && finite(out.AltitudeFt) &&
           finite(out.Attitude.roll) && finite(out.Attitude.pitch) && finite(out.Attitude.heading) &&
           finite(KORV::KorvTime::SimulatedTime());
}

// Only the first contact counts; later ones would otherwise overwrite the cause and repeat the
// event.
void LandingDriver::OnStructureContact(const engine::Collision& c) {
    if (mCrashed) return;
    mCrashed = true;
    // Falls back to the collision's own object when there is no collider. If that is null too, the
    // contact counts as an object collision, not as terrain.
    engine::Object* other = c.collider ? &c.collider.get()->object() : c.object();
    const bool terrain = other && other->CompareTag("Terrain");
    std::string part;
    // Takes the name from the first contact whose own collider still exists; without one, the
    // event line leaves the part out.
    for (const engine::ContactPoint& p : c.contacts)
        if (p.thisCollider) {
            part = p.thisCollider.get()->object().name();
            break;
        }
    Print("Crash" + std::string(terrain ? " (terrain)" : "") + (part.empty() ? "" : ": " + part));
    if (terrain) {
        result->score.Data->groundCollision = true;
        ShowScoreIn(2.0f);
    } else {
        result->score.Data->objectCollision = true;
        ShowScoreIn(0.5f);
    }
    // Zero means that no touchdown has been recorded, so the crash time stands in for it. An
    // earlier touchdown time is kept.
    if (orbiter->TouchdownTime() == 0.0f) orbiter->SetTouchdownTime(KORV::KorvTime::SimulatedTime());
    if (engine::Rigidbody* body = orbiter->Rigidbody()) body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}

// Poses exist only at multiples of the replay interval. With an interval of 5, position 10 is
// compared with frame 2 and position 12 is skipped. Remembering the last position keeps a frame
// from being counted twice when playback stays on it.
void LandingDriver::CheckReplayPosition() {
    const int position = orbiter->ReplayFrame();
    if (position % orbiter->ReplayInterval() != 0 || position == mLastReplayChecked) return;
    const std::vector<KORV::Replay::ReplayFrame>& frames = orbiter->ReplayFrames();
    const size_t index = static_cast<size_t>(position / orbiter->ReplayInterval());
    if (position < 0 || index >= frames.size()) return;
    mLastReplayChecked = position;
    ++mReplayChecked;
    const KORV::Replay::VehicleConfiguration& v = frames[index].vehicleConfig;
    // The transform and the physics body have to agree with the record separately, while the
    // rotation is allowed a small difference.
    const bool same = orbiter->transform().position() == v.VehiclePosition &&
                      orbiter->Rigidbody()->position() == v.VehiclePosition &&
                      engine::Quaternion::Angle(orbiter->transform().rotation(), v.VehicleRotation) < 0.01f;
    // Keeps the first mismatch only, since that is the frame PlayReplay reports.
    if (!same && mReplayMismatch < 0) mReplayMismatch = static_cast<int>(index);
}

// Used for both the score data and navigation, so the two agree. A straight-in approach has no
// turn, whatever --turn says.
float LandingDriver::TurnAngle() const {
    return options.approach == ApproachKind::StraightIn ? 0.0f : options.turnAngle;
}

void LandingDriver::Print(const std::string& line) {
    result->events.push_back(line);
    if (report) report->Event(line);
}

// The earliest ending wins. A stop at 100 s schedules 101.125 s; hitting an object at 100.25 s
// moves that forward to 100.75 s.
void LandingDriver::ShowScoreIn(float seconds) {
    mShowScoreTime = std::min(mShowScoreTime, KORV::KorvTime::SimulatedTime() + seconds);
}

void LandingDriver::WritePilotChannels() {
    KORV::InputChannels& in = orbiter->InputChannels();
    // Stays at zero without a script, so the main wheels then keep their remembered friction.
    float trigger = 0.0f;
    if (options.script) {
        const InputStep& s = options.script->At(KORV::KorvTime::SimulatedTime());
        // Stick forward is nose down: the invert-Y user setting is on by default.
        in.Pitch = -s.stickY;
        in.Roll = s.stickX;
        // The script has no rudder of its own, so yaw follows roll.
        in.Yaw = in.Roll;
        // One trigger serves two purposes: the speedbrake here and the main wheels' friction
        // below.
        in.Speedbrake = s.trigger;
        trigger = s.trigger;
        PressButtons(s.buttons);
    }
    // Wheel brakes: full command, friction from the trigger on the main wheels.
    KORV::ILandingGear* gear = orbiter->LandingGear();
    gear->SetWheelBrakes(1.0f, 1.0f);
    const float eas = orbiter->OutputChannels().EquivalentAirspeedKts;
    // The multiplier grows as the craft slows: 6 at 100 knots, 10 at 60 knots. Above 100 knots it
    // keeps its last value.
    if (eas <= 100.0f) mFrictionMultiplier = 6.0f + (100.0f - eas) * 0.1f;
    // Wheels 0 and 1 are the main wheels. At 60 knots with the trigger at 1 the braking term is 10
    // * 0.75 = 7.5, and the remembered friction is the lower bound.
    for (size_t i = 0; i < 2 && i < wheels.size(); ++i)
        if (wheels[i])
            wheels[i]->forwardFrictionCoef = std::max(mRememberedFriction, mFrictionMultiplier * trigger * 0.75f);
}

// Receives the buttons held in this step, so the flags make each action happen once however long a
// button is held. Arming is tested before deploying, so holding both buttons does both in one
// call.
void LandingDriver::PressButtons(const std::vector<int>& held) {
    auto isHeld = [&](int b) { return std::find(held.begin(), held.end(), b) != held.end(); };
    KORV::ILandingGear* gear = orbiter->LandingGear();
    if (isHeld(3) && !mGearArmed) {
        mGearArmed = true;
        gear->ArmGear();
    }
    // Holding the button above 350 knots is not lost: the gear deploys in the first step below
    // that speed if it is still held.
    if (isHeld(2) && mGearArmed && !mGearDeployed && orbiter->OutputChannels().EquivalentAirspeedKts < 350.0f) {
        mGearDeployed = true;
        gear->DeployGear();
    }
    if (isHeld(1) && !mChuteArmed) {
        mChuteArmed = true;
        gear->ArmChute();
    }
    if (isHeld(0) && mChuteArmed && !mChuteDeployed) {
        mChuteDeployed = true;
        gear->DeployChute();
    }
    // Jettison depends on mChuteDeployed, so this button does nothing before the chute has been
    // deployed.
    if (isHeld(4) && mChuteDeployed && !mChuteJettisoned) {
        mChuteJettisoned = true;
        gear->JettisonChute();
    }
}

void LandingDriver::OnMainGearTouchdown() {
    const engine::Rigidbody* body = orbiter->Rigidbody();
    const Vector3 v = body->velocity();
    // In the runway's own frame z runs along it and x across it, which gives the two distances
    // below.
    const Vector3 p = runway->InverseTransformPoint(body->position());
    Score::MaingearTouchdown& m = result->score.MaingearTouchdownDetails;
    // The sign is turned so that sinking is positive: a velocity of -1 m/s in y becomes about 3.3
    // ft/s.
    m.VerticalSpeed = -v.y * kM2Ft;
    m.Airspeed = orbiter->OutputChannels().EquivalentAirspeedKts;
    m.Groundspeed = std::sqrt(v.x * v.x + v.z * v.z) * kMs2Kts;
    // The result is zero at 4900 ft on the negative z side of the runway's origin; positions
    // further along z are positive.
    m.DistanceToTouchdownZone = p.z * kM2Ft + 4900.0f;
    m.DistanceToCenterline = p.x * kM2Ft;
    const float t = KORV::KorvTime::SimulatedTime();
    orbiter->SetTouchdownTime(t);
    result->mainGearTouchdown = true;
    result->touchdownTime = t;
    if (report) report->Moment("touchdown");
    Print(engine::Format(engine::Culture::Invariant(),
                         "{0:0.00} s  main gear touchdown: sink {1:0.0} ft/s, {2:0} KEAS, {3:0} ft from the zone, "
                         "{4:0.0} ft off the centre line",
                         t, m.VerticalSpeed, m.Airspeed, m.DistanceToTouchdownZone, m.DistanceToCenterline));
}

void LandingDriver::OnNoseGearTouchdown() {
    // Ends the zero friction set in Start. The two main wheels are recomputed in the next running
    // step.
    for (KORV::UniversalWheel* w : wheels)
        if (w) w->forwardFrictionCoef = mRememberedFriction;
    Score::NosegearTouchdown& n = result->score.NosegearTouchdownDetails;
    n.Airsped = orbiter->OutputChannels().EquivalentAirspeedKts;
    n.SlapdownPitchRate = -orbiter->Rigidbody()->angularVelocity().x * KORV::Units::DegreesPerRadian;
    // Read at this moment, so any drift after the nose gear touches down is not part of this
    // figure.
    n.MaximumDistanceToCenterline = orbiter->LandingGear()->MaxDistanceToCenterline() * kM2Ft;
    Print(engine::Format(engine::Culture::Invariant(),
                         "{0:0.00} s  nose gear touchdown: {1:0} KEAS, slapdown {2:0.0} deg/s",
                         KORV::KorvTime::SimulatedTime(), n.Airsped, n.SlapdownPitchRate));
}

void LandingDriver::OnWheelsStop() {
    const float t = KORV::KorvTime::SimulatedTime();
    result->wheelsStopped = true;
    result->wheelsStopTime = t;
    Print(engine::Format(engine::Culture::Invariant(), "{0:0.00} s  wheels stop", t));
    if (report) report->Moment("wheels_stop");
    // After a crash the ending is already scheduled by OnStructureContact, so a stop adds none.
    if (!result->score.Data->groundCollision && !result->score.Data->objectCollision) ShowScoreIn(1.125f);
}

// Called from Update once the scheduled time has passed. Setting mEnded makes later updates return
// at once, so the flight is scored a single time.
void LandingDriver::EndFlight() {
    mEnded = true;
    orbiter->ChangeState(OrbiterImplementation::State::SIMULATION_ENDED);
    float left = 0.0f, right = 0.0f, nose = 0.0f;
    orbiter->LandingGear()->GetMaxGearLoad(left, right, nose);
    result->score.MaximumGearLoad.MainLeft = left * kNewtonsToLbs;
    result->score.MaximumGearLoad.MainRight = right * kNewtonsToLbs;
    result->score.MaximumGearLoad.Nose = nose * kNewtonsToLbs;
    // The gear loads have to be in place before the score is computed, and the message is read
    // only after that.
    result->score.ComputeScore();
    result->message = result->score.Message();
    // RunLand turns this flag into exit code 0; a flight that never gets here counts as not
    // finished.
    result->finished = true;
    result->endTime = KORV::KorvTime::SimulatedTime();
}

}  // namespace app
