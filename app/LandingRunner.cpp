// The headless landing: the landing scene (build 6) started from a held selection, watched by an
// observer while the report (LandingReport.cpp) prints, traces and takes pictures; then the card,
// the replay check and the outcome.
#include "app/LandingRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/LandingReport.h"
#include "app/scenes/LandingScenes.h"
#include "cockpit/HudBehaviour.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataFolders.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "flight/gear/ILandingGear.h"
#include "flight/records/StepOrder.h"
#include "flight/records/Units.h"
#include "flight/records/VehicleRecords.h"
#include "input/S_InputManager.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/PresetChooser.h"
#include "landing/ScoreSheet.h"
#include "landing/data/LandingSelector.h"
#include "landing/data/PersistentLandingSettings.h"
#include "orbiter/OrbiterImplementation.h"

namespace app {

namespace {

using State = KORV::OrbiterImplementation::State;

// The held selection `shuttle land` hands to the landing scene: the site's day scenery, runway 0,
// the side and turn, the wind, corridor and head-up display shown; autoland unless a script flies.
std::shared_ptr<VXA::Ground::LandingSelector::SelectionSettings> SelectionFor(const LandingOptions& o) {
    // Built from scratch for each flight and shared by pointer with the global landing settings,
    // which the Restore guard in FlyLanding clears again.
    auto s = std::make_shared<VXA::Ground::LandingSelector::SelectionSettings>();
    s->sceneryObject = std::string(GetSiteInfo(o.site).sceneryName) + " Day";
    s->runwayIndex = 0;
    s->side = o.rightSide ? KORV::ApproachPreset::HAC_SIDE::RIGHT : KORV::ApproachPreset::HAC_SIDE::LEFT;
    // A straight-in approach forces the turn to 0, whatever options.turnAngle holds; the side is
    // still passed on.
    s->turnAngle = o.approach == ApproachKind::StraightIn ? 0.0f : o.turnAngle;
    s->windParams = std::make_shared<KORV::WindParameters>();
    s->windParams->Direction = o.windDirection;
    s->windParams->Speed = o.windSpeed;
    s->windParams->Gust = o.gust;
    s->windParams->Turbulence = o.turbulence;
    s->showCorridor = true;
    s->showHUD = true;
    s->autoPilotConfig = std::make_shared<KORV::AutoPilotConfiguration>();
    // A pilot script and full autoland exclude each other: with a script present this is false, so
    // the stick values from PlayScript do the flying.
    s->autoPilotConfig->FullAutoland = !o.script.has_value();
    s->nextSceneIndex = VXA::SceneLoaderBase::SceneIndex::MainMenu;
    return s;
}

// The controls the script's held buttons are on (Button0 to Button4).
constexpr const char* kButtonControls[] = {"right.one", "right.two", "left.one", "left.two", "right.grip"};

// Watches the landing scene as `shuttle land` reports it: the phase and gear lines, the trace and
// the pictures, the end of the flight; plays the pilot script as device input on the flight's
// clock; with a replay, holds Button1 on the card and checks every recorded pose.
class LandingObserver : public engine::Component {
public:
    int executionOrder() const override { return KORV::StepOrder::Driver; }

    // Borrowed pointers that FlyLanding fills right after AddComponent. Start() and the updates
    // use them without null checks, so they must be set before the world runs its next frame.
    const LandingOptions* options = nullptr;
    OrbiterBehaviour* controller = nullptr;
    KORV::OrbiterImplementation* orbiter = nullptr;
    engine::InputTimeline* timeline = nullptr;
    LandingResult* result = nullptr;
    LandingReportSink* report = nullptr;
    ReplayFileResult replayCheck;
    bool checkReplay = false;
    bool ended = false;       // the flight is over (score due, state no longer finite)
    bool cardShown = false;   // the card shows the landing's score
    bool replayDone = false;  // the replay played to its end and the card is back

    // The handlers capture this and ignore the gear they are passed; each one reads the
    // controller's score or the simulated clock instead.
    void Start() override {
        KORV::ILandingGear* gear = orbiter->LandingGear();
        gear->MainGearTouchdown().Add([this](KORV::ILandingGear*) { OnMainGear(); });
        gear->NoseGearTouchdown().Add([this](KORV::ILandingGear*) { OnNoseGear(); });
        gear->WheelsStop().Add([this](KORV::ILandingGear*) { OnWheelsStop(); });
    }

    // The script is played only while the simulation runs, so no further step is sent once the
    // flight has ended. The pose check is switched on by StartReplay and is idle during the
    // flight.
    void FixedUpdate() override {
        if (options->script && orbiter->state() == State::SIMULATION_RUNNING) PlayScript();
        if (checkReplay) CheckPose();
    }

    // Also after the frame's routines: the replay routine puts the replay on its first frame there.
    void LateUpdate() override {
        // A position already checked in FixedUpdate is not counted twice, because CheckPose
        // remembers the last one in mLast.
        if (checkReplay) CheckPose();
    }

    // Works in two stages: until ended is set it reports the flight and returns early, and from
    // the following frame on it waits for the card and steers the replay check.
    void Update() override {
        const float t = KORV::KorvTime::SimulatedTime();
        if (!ended) {
            const KORV::OutputChannels& out = orbiter->OutputChannels();
            // mPhaseSeen forces a line for the starting phase too. Without it, a flight that
            // begins in STURN, the initial value of mPhase, would print nothing until its first
            // change.
            if (!mPhaseSeen || out.TaemPhase != mPhase) {
                mPhaseSeen = true;
                mPhase = out.TaemPhase;
                Print(engine::Format(engine::Culture::Invariant(),
                                     "{0:0.00} s  phase {1}  altitude {2:0} ft  {3:0} KEAS  glideslope error {4:0} ft",
                                     t, std::string(KORV::ToString(mPhase)), out.AltitudeFt, out.EquivalentAirspeedKts,
                                     out.GlideslopeError));
                // Queued ahead of the Frame() call below, so the picture of a new phase is taken
                // in this same update.
                report->Moment(KORV::ToString(mPhase));
            }
            // Tested before Frame(), so a state holding NaN or infinity never reaches the trace or
            // the pictures. The flight ends here without a score, and FlyLanding then does not
            // wait for the card.
            if (!Finite()) {
                ended = true;
                result->nonFinite = true;
                result->endTime = t;
                result->message = engine::Format(engine::Culture::Invariant(),
                                                 "the flight state is no longer finite at {0:0.00} s: flight ended", t);
                engine::Log::Error(result->message);
                return;
            }
            // Comes before the end check, so the frame in which the simulation ends is still
            // reported.
            report->Frame();
            if (orbiter->state() == State::SIMULATION_ENDED) {
                ended = true;
                result->endTime = t;
            }
            return;
        }
        ScoreSheet* card = Card();
        // The score is taken once, when the sheet exists, shows its score and the controller
        // reports replayStarted(). cardShown is also what FlyLanding waits for after the flight.
        if (!cardShown && card && card->ScoreIsShowing() && controller->replayStarted()) {
            cardShown = true;
            Finish();
            if (options->writeReplay && !result->nonFinite) StartReplay();
        }
        // Lets go of the button pressed in StartReplay as soon as the replay is seen running;
        // until then it stays held.
        if (checkReplay && orbiter->state() == State::REPLAY_RUNNING) Hold(kButtonControls[1], 0.0f);
        // The replay counts as done when it is paused and the card shows its score again. Clearing
        // checkReplay stops the pose checks, and replayDone ends the wait in FlyLanding.
        if (checkReplay && orbiter->state() == State::REPLAY_PAUSED && card && card->ScoreIsShowing()) {
            checkReplay = false;
            replayDone = true;
        }
    }

    // A contact of the airframe: printed as the flight's crash line.
    void OnCollisionEnter(const engine::Collision& c) override {
        // One crash line per flight: an airframe scraping along the ground makes many contacts,
        // and those after the end are no longer part of the flight.
        if (mCrashPrinted || ended) return;
        mCrashPrinted = true;
        // Prefers the object that owns the collider that was hit and falls back to the collision's
        // own object; the result may be null, which the tag test below allows for.
        engine::Object* other = c.collider ? &c.collider.get()->object() : c.object();
        const bool terrain = other && other->CompareTag("Terrain");
        std::string part;
        // The first contact that knows its own collider names the part. A terrain contact of a
        // part called RightWing prints "Crash (terrain): RightWing"; with neither known, the line
        // is just "Crash".
        for (const engine::ContactPoint& p : c.contacts)
            if (p.thisCollider) {
                part = p.thisCollider.get()->object().name();
                break;
            }
        Print("Crash" + std::string(terrain ? " (terrain)" : "") + (part.empty() ? "" : ": " + part));
    }

private:
    // Looked up afresh on each call, since the sheet may not exist yet; callers must expect null.
    ScoreSheet* Card() const {
        engine::Object* o = controller->scoreSheet.get();
        return o ? o->GetComponent<ScoreSheet>() : nullptr;
    }
    // Each line goes both into the result's events and to the report, so the two hold the same
    // text in the same order.
    void Print(const std::string& line) {
        result->events.push_back(line);
        report->Event(line);
    }
    // Input is stamped with unscaled real time, although the script step is chosen by simulated
    // time. A control keeps its value until a later call changes it, hence the explicit releases
    // with 0.
    void Hold(const char* control, float value) {
        const double now = engine::Time::unscaledTimeAsDouble();
        timeline->At(now, control, value);
    }
    // One NaN or infinity in position, airspeed, altitude, attitude or the simulated clock is
    // enough to end the flight.
    bool Finite() const {
        const KORV::OutputChannels& out = orbiter->OutputChannels();
        const engine::Vector3 p = orbiter->transform().position();
        const auto finite = [](float v) { return std::isfinite(v); };
        return finite(p.x) && finite(p.y) && finite(p.z) && finite(out.EquivalentAirspeedKts) &&
               finite(out.AltitudeFt) && finite(out.Attitude.roll) && finite(out.Attitude.pitch) &&
               finite(out.Attitude.heading) && finite(KORV::KorvTime::SimulatedTime());
    }

    // The script step in force becomes the left stick, the left trigger and the held buttons.
    void PlayScript() {
        // Steps are told apart by address, so At() has to return a reference to the same stored
        // step for as long as it is in force. Input is then sent only on a change, and the null
        // mStep makes the first step count as one.
        const InputStep& s = options->script->At(KORV::KorvTime::SimulatedTime());
        if (&s == mStep) return;
        mStep = &s;
        Hold("left.stick.x", s.stickX);
        Hold("left.stick.y", s.stickY);
        Hold("left.trigger", s.trigger);
        // All five buttons are written on every change, so those missing from the new step are
        // released. A step with buttons 1 and 3 sends 0, 1, 0, 1, 0.
        for (int b = 0; b < 5; ++b)
            Hold(kButtonControls[b], std::find(s.buttons.begin(), s.buttons.end(), b) != s.buttons.end() ? 1.0f : 0.0f);
    }

    void OnMainGear() {
        // Read from the controller's score while the event is being delivered, so the controller
        // must have filled in the touchdown details before this handler runs.
        const Score::MaingearTouchdown& m = controller->mScore.MaingearTouchdownDetails;
        const float t = KORV::KorvTime::SimulatedTime();
        result->mainGearTouchdown = true;
        result->touchdownTime = t;
        report->Moment("touchdown");
        Print(engine::Format(engine::Culture::Invariant(),
                             "{0:0.00} s  main gear touchdown: sink {1:0.0} ft/s, {2:0} KEAS, {3:0} ft from the zone, "
                             "{4:0.0} ft off the centre line",
                             t, m.VerticalSpeed, m.Airspeed, m.DistanceToTouchdownZone, m.DistanceToCenterline));
    }
    void OnNoseGear() {
        // Depends, like the main gear line, on the controller having stored these details before
        // the event reaches this handler.
        const Score::NosegearTouchdown& n = controller->mScore.NosegearTouchdownDetails;
        Print(engine::Format(engine::Culture::Invariant(),
                             "{0:0.00} s  nose gear touchdown: {1:0} KEAS, slapdown {2:0.0} deg/s",
                             KORV::KorvTime::SimulatedTime(), n.Airsped, n.SlapdownPitchRate));
    }
    void OnWheelsStop() {
        const float t = KORV::KorvTime::SimulatedTime();
        result->wheelsStopped = true;
        result->wheelsStopTime = t;
        Print(engine::Format(engine::Culture::Invariant(), "{0:0.00} s  wheels stop", t));
        report->Moment("wheels_stop");
    }

    // The card's score: the final one, and the base before bonuses and penalty.
    void Finish() {
        result->score = controller->mScore;
        // Works on a copy: ComputeScore() rewrites NumericalScore, and doing that on the
        // controller's own score would replace the final value the card shows.
        Score base = controller->mScore;
        base.ComputeScore();
        result->baseScore = base.NumericalScore;
        result->message = result->score.Message();
        result->finished = true;
    }

    // Clears the earlier check, then presses Button1 on the card; Update() releases it once the
    // replay runs. Resetting mLast to -1 lets position 0 count as a new frame.
    void StartReplay() {
        replayCheck = {};
        replayCheck.frames = orbiter->ReplayFrames().size();
        mLast = -1;
        checkReplay = true;
        Hold(kButtonControls[1], 1.0f);
    }

    // Compares the orbiter with the recorded frame the replay stands on. It is called from both
    // FixedUpdate and LateUpdate, and does nothing outside the two replay states.
    void CheckPose() {
        if (orbiter->state() != State::REPLAY_RUNNING && orbiter->state() != State::REPLAY_PAUSED) return;
        const int position = orbiter->ReplayFrame();
        // Recorded poses exist only at multiples of the interval. With an interval of 5, position
        // 10 is compared with frame 2, while position 12 is skipped.
        if (position % orbiter->ReplayInterval() != 0 || position == mLast) return;
        const auto& frames = orbiter->ReplayFrames();
        const size_t index = static_cast<size_t>(position / orbiter->ReplayInterval());
        // The sign test is needed as well: with an interval of 5, position -5 passes the modulo
        // test above. A position past the last recorded frame is ignored too.
        if (position < 0 || index >= frames.size()) return;
        mLast = position;
        ++replayCheck.checked;
        const auto& v = frames[index].vehicleConfig;
        // The position must compare equal, while the rotation may differ by an angle below 0.01.
        const bool same = orbiter->Rigidbody()->position() == v.VehiclePosition &&
                          engine::Quaternion::Angle(orbiter->transform().rotation(), v.VehicleRotation) < 0.01f;
        // Keeps the first frame that is off. Checking goes on afterwards, so checked still counts
        // every frame compared.
        if (!same && replayCheck.mismatch < 0) replayCheck.mismatch = static_cast<int>(index);
    }

    // Points into the script owned by the caller's options; null until the first step is played.
    const InputStep* mStep = nullptr;
    bool mPhaseSeen = false;
    // Meaningless until mPhaseSeen is true.
    KORV::TAEM_PHASE mPhase = KORV::TAEM_PHASE::STURN;
    bool mCrashPrinted = false;
    // The last replay position checked, in playback steps and not in recorded frames; -1 before
    // the first.
    int mLast = -1;
};

}  // namespace

LandingResult FlyLanding(const LandingOptions& options, const std::function<void(const std::string&)>& print) {
    const auto wallStart = std::chrono::steady_clock::now();
    LandingResult result;
    // Seeds the generator before anything is created, so the same start value gives the same
    // random sequence.
    engine::Random::InitState(static_cast<int>(options.randomStart));

    engine::World world;
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    engine::InputSystem input{world};
    auto timeline = std::make_shared<engine::InputTimeline>();
    input.AddSource(timeline);
    timeline->At(0, "left.tracking", 2).At(0, "right.tracking", 2);
    engine::SceneManager scenes{world};
    // Created before the scene is loaded and marked persistent, because the input manager has to
    // outlive that load.
    engine::Object& hubObject = world.CreateObject("InputManager");
    hubObject.AddComponent<ZELT::Input::S_InputManager>();
    world.MarkPersistent(hubObject);

    // An empty option leaves the current folder in place. The Restore guard below does not cover
    // this path, so a new one stays in force after the flight.
    if (!options.persistentDir.empty()) engine::DataFolders::SetPersistentDataPath(options.persistentDir);
    // The script's stick is a thumbstick: the hand's attitude flies nothing then.
    const bool heldGyro = VXA::Ground::PersistentLandingSettings::usingGyro;
    // Puts the process-wide settings back on each way out, including the early return for a failed
    // start and an exception. It must take the old gyro value before the script branch changes it.
    struct Restore {
        bool gyro;
        ~Restore() {
            VXA::Ground::PersistentLandingSettings::usingGyro = gyro;
            VXA::Ground::PersistentLandingSettings::SetLandingSettings(nullptr);
            SetLandingSceneStart({});
        }
    } restore{heldGyro};
    if (options.script) VXA::Ground::PersistentLandingSettings::usingGyro = false;
    // The selection, the scene start and the build list must all be in place before LoadScene,
    // since the scene takes its setup from them as it starts.
    VXA::Ground::PersistentLandingSettings::SetLandingSettings(SelectionFor(options));
    SetLandingSceneStart({options.approach == ApproachKind::Short, {}});
    AddLandingScenesToBuild(scenes, options.randomStart);
    scenes.LoadScene(kLandingDayBuildIndex);

    // Gives null until the Orbiter object, its behaviour, the scenery and the vehicle all exist,
    // so a non-null result can be used without further tests.
    auto controllerOf = [&]() -> OrbiterBehaviour* {
        engine::Object* o = world.Find("Orbiter");
        OrbiterBehaviour* c = o ? o->GetComponent<OrbiterBehaviour>() : nullptr;
        return c && c->Scenery() && c->Orbiter() ? c : nullptr;
    };
    // Gives the scene at most 20 frames to come up.
    const bool started = world.RunUntil([&] { return controllerOf() != nullptr; }, 20);
    // A component that failed to set up stops the flight even if the controller was found. Its
    // message, the first one recorded, takes precedence over the general text.
    if (!started || !world.awakeFailures().empty()) {
        result.setupError =
            !world.awakeFailures().empty() ? world.awakeFailures().front() : "the landing scene did not start";
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        world.Shutdown();
        return result;
    }
    OrbiterBehaviour* controller = controllerOf();
    KORV::OrbiterImplementation* orbiter = controller->Orbiter();
    // The start value picks where in the turbulence field the flight is flown (the scene started
    // the random generator with it).
    if (options.randomStart != 1) {
        // The declarators are evaluated in order, so x, y and z take the next three random numbers
        // in a fixed sequence and a start value always gives the same offset. Start value 1 draws
        // none and keeps the default offset.
        const float x = engine::Random::Range(0.0f, 256.0f), y = engine::Random::Range(0.0f, 256.0f),
                    z = engine::Random::Range(0.0f, 256.0f);
        orbiter->SetTurbulenceOffset({x, y, z});
    }
    engine::Object& orbiterObject = *world.Find("Orbiter");
    // The report keeps references to options and result, and the observer a pointer to the report.
    // These must stay alive until world.Shutdown() has run at the end of this function.
    LandingReport report(options, *orbiter, *controller->RunwayCenterAndOrientation(),
                         orbiterObject.GetComponentInChildren<KORV::HudBehaviour>(), result, print);
    LandingObserver& observer = orbiterObject.AddComponent<LandingObserver>();
    observer.options = &options;
    observer.controller = controller;
    observer.orbiter = orbiter;
    observer.timeline = timeline.get();
    observer.result = &result;
    observer.report = &report;

    const double limit = options.maxSeconds;
    // The frame cap of 1 << 30, about a thousand million, is practically out of reach: the flight
    // stops on observer.ended or on the simulated time limit.
    world.RunUntil([&] { return observer.ended || KORV::KorvTime::SimulatedTime() > limit; }, 1 << 30);
    // The flight alone: the card, the replay check and the pictures are not part of it.
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.timedOut = !observer.ended;
    if (observer.ended && !result.nonFinite) {
        // The card follows the flight's end by the fade (1.6 s of real time) and the score routine.
        world.RunUntil([&] { return observer.cardShown; }, 100000);
    }
    // An endTime of 0 means the observer never set one, as after a time-out; the clock's present
    // value is used then.
    if (!result.finished && result.endTime == 0.0f) result.endTime = KORV::KorvTime::SimulatedTime();

    // Covers a time-out, a state that is no longer finite and a card that never appeared.
    if (options.writeReplay && !result.finished) {
        result.replayError = "the flight did not finish: no replay written";
        if (print) print("no replay: the flight did not finish");
    } else if (options.writeReplay) {
        // Room for every playback step plus a margin for the fades and the card: 3000 frames at an
        // interval of 5 allow 15000 + 100000 = 115000 frames.
        const int maxFrames = static_cast<int>(orbiter->ReplayFrames().size()) * orbiter->ReplayInterval() + 100000;
        world.RunUntil([&] { return observer.replayDone; }, maxFrames);
        const ReplayFileResult& check = observer.replayCheck;
        // The last recorded frame need not be checked: 100 frames require 99. The test for fewer
        // than 2 also keeps the unsigned subtraction from wrapping round at 0.
        const size_t playable = check.frames < 2 ? 0 : check.frames - 1;
        // A replay that hit the frame cap, or skipped poses without a mismatch, counts as not
        // reproduced. In that case neither line below is printed, and replayReproduced alone tells
        // the caller.
        result.replayReproduced = observer.replayDone && check.mismatch < 0 && check.checked >= playable;
        if (check.mismatch >= 0 && print)
            print(engine::Format(engine::Culture::Invariant(),
                                 "the replay does not reproduce the recorded pose of frame {0}", check.mismatch));
        if (check.mismatch < 0 && result.replayReproduced && print)
            print(engine::Format(engine::Culture::Invariant(), "replay: {0} frames played back on their recorded poses",
                                 static_cast<int>(check.frames)));
        // Copied into the result before the world is shut down, and regardless of whether the
        // check succeeded.
        result.replayFrames = orbiter->ReplayFrames();
        result.replayMetadata = orbiter->ReplayMetadata();
        if (!options.outputDir.empty()) {
            // A failed write is recorded and printed but does not end the function, so the replay
            // is still stored below and the outcome still printed.
            try {
                WriteReplay(options.outputDir, options, result.replayMetadata, result.replayFrames);
            } catch (const std::exception& e) {
                result.replayError = e.what();
                if (print) print(std::string("cannot write the replay: ") + e.what());
            }
        }
        const std::string name = std::string(GetSiteInfo(options.site).key) + " " + std::to_string(options.randomStart);
        // An empty path signals that storing failed. An error already left by the write above is
        // kept in preference to this one.
        result.savedReplay = OrbiterBehaviour::SaveReplay(*orbiter, *controller, name).string();
        if (result.savedReplay.empty()) {
            if (result.replayError.empty()) result.replayError = "the replay could not be stored in Replays/";
        } else if (print) {
            print("replay stored: " + result.savedReplay);
        }
    }

    // Called last, once the score, the times and the replay fields of the result are settled.
    report.PrintOutcome();
    world.Shutdown();
    return result;
}

namespace {

// Checks, before each physics step, the pose the replay put the orbiter on in the step before.
class ReplayPoseCheck : public engine::Component {
public:
    int executionOrder() const override { return KORV::StepOrder::Driver; }
    KORV::OrbiterImplementation* orbiter = nullptr;
    ReplayFileResult* result = nullptr;
    int last = -1;

    // The same comparison as LandingObserver::CheckPose, but made once per physics step and
    // counted straight into the caller's result. The paused state is accepted so that a pose
    // reached as the replay stops can still be checked.
    void FixedUpdate() override {
        if (orbiter->state() != KORV::OrbiterImplementation::State::REPLAY_RUNNING &&
            orbiter->state() != KORV::OrbiterImplementation::State::REPLAY_PAUSED)
            return;
        const int position = orbiter->ReplayFrame();
        if (position % orbiter->ReplayInterval() != 0 || position == last) return;
        const auto& frames = orbiter->ReplayFrames();
        const size_t index = static_cast<size_t>(position / orbiter->ReplayInterval());
        if (position < 0 || index >= frames.size()) return;
        last = position;
        ++result->checked;
        const auto& v = frames[index].vehicleConfig;
        const bool same = orbiter->Rigidbody()->position() == v.VehiclePosition &&
                          engine::Quaternion::Angle(orbiter->transform().rotation(), v.VehicleRotation) < 0.01f;
        if (!same && result->mismatch < 0) result->mismatch = static_cast<int>(index);
    }
};

}  // namespace

ReplayFileResult PlayReplayFile(const std::string& file, unsigned startValue,
                                const std::function<void(const std::string&)>& print) {
    ReplayFileResult result;
    // Calling an empty std::function throws, so silence is handled here once for all messages.
    auto say = [&](const std::string& line) {
        if (print) print(line);
    };
    engine::World world;
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    engine::InputSystem input{world};
    engine::SceneManager scenes{world};
    engine::Object& hubObject = world.CreateObject("InputManager");
    hubObject.AddComponent<ZELT::Input::S_InputManager>();
    world.MarkPersistent(hubObject);
    AddLandingScenesToBuild(scenes, startValue);

    // The file is read and checked before the scene: a file that cannot be played stops here.
    {
        // A throwaway object to carry the chooser, whose ReadReplay does the checking. It is
        // destroyed before the landing scene is loaded.
        engine::Object& probe = world.CreateObject("ReplayProbe");
        PresetChooser& chooser = probe.AddComponent<PresetChooser>();
        std::string error;
        if (!chooser.ReadReplay(std::nullopt, file, error)) {
            result.exitCode = 2;
            result.error = error;
            return result;
        }
        world.Destroy(probe);
    }

    // The second field names the replay file, which makes the scene start in replay instead of in
    // flight; no pilot input source is needed here.
    SetLandingSceneStart({false, file});
    scenes.LoadScene(kLandingDayBuildIndex);
    auto orbiterOf = [&]() -> KORV::OrbiterImplementation* {
        engine::Object* o = world.Find("Orbiter");
        OrbiterBehaviour* c = o ? o->GetComponent<OrbiterBehaviour>() : nullptr;
        return c && c->Scenery() ? c->Orbiter() : nullptr;
    };
    const bool started = world.RunUntil([&] { return orbiterOf() != nullptr; }, 20);
    // Cleared whether or not the scene came up, so that a later landing in the same process does
    // not start from this file.
    SetLandingSceneStart({});
    KORV::OrbiterImplementation* orbiter = started ? orbiterOf() : nullptr;
    // A scene that came up without running the replay is treated like a file that cannot be
    // played: exit code 2.
    if (!orbiter || orbiter->state() != KORV::OrbiterImplementation::State::REPLAY_RUNNING) {
        result.exitCode = 2;
        result.error = "replay file " + file + ": the landing scene did not start the replay";
        return result;
    }
    ReplayPoseCheck& check = world.Find("Orbiter")->AddComponent<ReplayPoseCheck>();
    check.orbiter = orbiter;
    check.result = &result;
    result.frames = orbiter->ReplayFrames().size();
    // From its first frame: the scene's start has already run a few steps of it.
    orbiter->SetReplayFrame(0);
    // Called by hand so that frame 0 is checked before the world runs on and the replay leaves it.
    check.FixedUpdate();
    const int maxFrames = static_cast<int>(result.frames) * orbiter->ReplayInterval() + 1000;
    world.RunUntil([&] { return orbiter->state() == KORV::OrbiterImplementation::State::REPLAY_PAUSED; }, maxFrames);
    // The wait above ends as soon as the replay is paused, which may be before another physics
    // step checks the last pose, so one frame fewer is enough.
    const size_t playable = result.frames < 2 ? 0 : result.frames - 1;
    // The paused state is required too: a replay cut off by the frame cap gives exit code 1 even
    // if no pose was wrong.
    const bool reproduced = result.mismatch < 0 && result.checked >= playable &&
                            orbiter->state() == KORV::OrbiterImplementation::State::REPLAY_PAUSED;
    result.exitCode = reproduced ? 0 : 1;
    // A mismatch is reported ahead of an incomplete replay, because it names the frame where
    // playback first went astray.
    if (result.mismatch >= 0)
        say(engine::Format(engine::Culture::Invariant(), "the replay does not reproduce the recorded pose of frame {0}",
                           result.mismatch));
    else if (reproduced)
        say(engine::Format(engine::Culture::Invariant(), "replay: {0} frames played back on their recorded poses",
                           static_cast<int>(result.frames)));
    else
        say(engine::Format(engine::Culture::Invariant(),
                           "the replay did not play to its end: {0} of {1} frames checked",
                           static_cast<int>(result.checked), static_cast<int>(result.frames)));
    world.Shutdown();
    return result;
}

}  // namespace app
