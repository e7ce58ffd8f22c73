// The orbiter's state machine, running-step recorder and replay playback, in a
// scene built as the landing runner builds it.
#include "app/OrbiterVehicle.h"
#include "app/tests/VehicleFixture.h"
#include "orbiter/OrbiterImplementation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cockpit/AudioSourcesBehaviour.h"
#include "cockpit/HudBehaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Navigation.h"
#include "flight/records/Airframe.h"
#include "flight/records/StepOrder.h"

using engine::Quaternion;
using engine::Vector3;
using KORV::OrbiterImplementation;
using KORV::Replay;
using State = OrbiterImplementation::State;

namespace {

using vehicle_test::kDt;
using OrbiterScene = vehicle_test::VehicleScene;

// Frames k = 0..n-1 at time k seconds, at height 1000 + 10 k, turning 10 degrees
// of yaw per frame, with a marker in the head-up display and the elevon.
std::vector<Replay::ReplayFrame> MakeFrames(int n) {
    std::vector<Replay::ReplayFrame> frames(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // For k = 3 the frame has time 3, height 1030, yaw 30 degrees, airspeed 203 and left
        // elevon -3. Everything that varies is linear in k, so a pose half-way between two frames
        // can be predicted exactly.
        const float f = static_cast<float>(k);
        Replay::ReplayFrame& r = frames[static_cast<size_t>(k)];
        r.time = f;
        r.wind = {0.0f, 0.0f, -100.0f};
        r.hudConfig.airspeed = 200.0f + f;
        r.pfdConfig.KEAS = 200.0f + f;
        r.vehicleConfig.LeftElevonDeflection = -f;
        r.vehicleConfig.VehiclePosition = {0.0f, 1000.0f + 10.0f * f, 0.0f};
        r.vehicleConfig.VehicleRotation = Quaternion::Euler(0.0f, 10.0f * f, 0.0f);
        // The same in all frames, so a blend of two frames must return it unchanged.
        r.vehicleConfig.VehicleVelocity = {0.0f, -10.0f, 100.0f};
        r.wingtipData.leftAoa = f;
    }
    return frames;
}

// Brings a fresh orbiter into the given state by the calls a real caller would use. It expects the
// orbiter to be in SIMULATION_RUNNING, as it is after construction.
void EnterState(OrbiterImplementation& o, State s) {
    switch (s) {
        case State::SIMULATION_RUNNING: break;
        case State::SIMULATION_PAUSED: o.ChangeState(State::SIMULATION_PAUSED); break;
        case State::SIMULATION_ENDED:
            o.ChangeState(State::SIMULATION_ENDED);
            // No flight was flown here, so the recorder is empty. Frames are supplied by hand so
            // that a replay started from the ended state has something to play.
            o.SetReplayFrames(MakeFrames(10));
            break;
        // Loading a replay enters the running replay by itself; no ChangeState is needed.
        case State::REPLAY_RUNNING: o.InitWithReplay({}, MakeFrames(10)); break;
        case State::REPLAY_PAUSED:
            o.InitWithReplay({}, MakeFrames(10));
            o.ChangeState(State::REPLAY_PAUSED);
            break;
    }
    // This form of assertion needs a function returning void, and a failure leaves only this
    // helper, not the test that called it.
    ASSERT_EQ(o.state(), s);
}

}  // namespace

TEST(Orbiter, ConstructionAndWakeDefaults) {
    OrbiterScene scene(false);
    OrbiterImplementation& o = *scene.orbiter;
    EXPECT_EQ(o.state(), State::SIMULATION_RUNNING);
    EXPECT_EQ(o.InputChannels().ActiveHydraulicsSystems, 3);
    EXPECT_EQ(o.InputChannels().Speedbrake, 0.5f);
    // Autopilot and wind have no default; a flight must be given both before Simulate will run.
    EXPECT_EQ(o.InputChannels().AutoPilot, nullptr);
    EXPECT_EQ(o.InputChannels().Wind, nullptr);
    EXPECT_EQ(o.OutputChannels().AltitudeFt, 0.0f);
    EXPECT_EQ(o.TouchdownTime(), 0.0f);
    EXPECT_EQ(o.Recorder().Capacity(), 10000);
    EXPECT_EQ(o.Recorder().RecordedFrameCount(), 0);
    EXPECT_TRUE(o.ReplayFrames().empty());
    EXPECT_EQ(o.ReplayFrame(), 0);
    EXPECT_EQ(o.MaxReplayFrame(), 0);
    EXPECT_EQ(OrbiterImplementation::Surfaces.size(), 57u);
    EXPECT_FLOAT_EQ(scene.body->mass(), KORV::Airframe::Mass);
    EXPECT_FALSE(KORV::KorvTime::InReplay());
}

TEST(Orbiter, TransitionTable) {
    // Short names keep one row of the table per starting state.
    constexpr State R = State::SIMULATION_RUNNING, P = State::SIMULATION_PAUSED, E = State::SIMULATION_ENDED,
                    RR = State::REPLAY_RUNNING, RP = State::REPLAY_PAUSED;
    struct Case {
        State from, requested, expected;
        float timeScale;  // after the call; negative: not checked
    };
    // The rows show two one-way doors. An ended flight accepts only a running replay, and once in
    // a replay only the two replay states are accepted. Refused requests leave the state as it
    // was.
    const Case cases[] = {
        // Without a flight the recorder holds no frames: the replay has nothing to
        // play and rests paused (playing a flown replay is tested below).
        {R, R, R, 1},   {R, P, P, 0},   {R, E, E, 0},   {R, RR, RP, 1},  {R, RP, R, 1},
        {P, R, R, 1},   {P, P, P, 0},   {P, E, E, 0},   {P, RR, RP, 1},  {P, RP, P, 0},
        {E, R, E, 0},   {E, P, E, 0},   {E, E, E, 0},   {E, RR, RR, 1},  {E, RP, E, 0},
        {RR, R, RR, 1}, {RR, P, RR, 1}, {RR, E, RR, 1}, {RR, RR, RR, 1}, {RR, RP, RP, 0},
        {RP, R, RP, 0}, {RP, P, RP, 0}, {RP, E, RP, 0}, {RP, RR, RR, 1}, {RP, RP, RP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(c.from) << " to "
                                        << static_cast<int>(c.requested));
        // A new scene for each row, so no row starts from the state another one left.
        OrbiterScene scene(false);
        OrbiterImplementation& o = *scene.orbiter;
        EnterState(o, c.from);
        o.ChangeState(c.requested);
        EXPECT_EQ(o.state(), c.expected);
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
        // The global replay flag is set in both replay states, paused or not.
        EXPECT_EQ(KORV::KorvTime::InReplay(), c.expected == RR || c.expected == RP);
        // A value outside the five states changes nothing.
        o.ChangeState(static_cast<State>(7));
        EXPECT_EQ(o.state(), c.expected);
    }
    // Time scale and replay flag are global, so they are put back for the tests that run later in
    // this process.
    engine::Time::SetTimeScale(1.0f);
    KORV::KorvTime::SetInReplay(false);
}

TEST(Orbiter, ErrorsBeforeTheFlightIsSetUp) {
    OrbiterScene scene(true);
    OrbiterImplementation& o = *scene.orbiter;
    // Returns the text of the error that Simulate throws. The text for a call that succeeds
    // contains none of the words searched for below, so a missing error fails the check.
    auto message = [&] {
        try {
            o.Simulate();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The requirements are checked in a fixed order: autopilot, wind, then the initialized flight.
    // Supplying one makes the next message appear.
    EXPECT_NE(message().find("AutoPilot"), std::string::npos);
    o.InputChannels().AutoPilot = std::make_shared<KORV::AutoPilotConfiguration>();
    EXPECT_NE(message().find("Wind"), std::string::npos);
    o.InputChannels().Wind = std::make_shared<KORV::WindParameters>();
    EXPECT_NE(message().find("InitializeFlight"), std::string::npos);
    EXPECT_THROW(o.InitializeFlight(nullptr), std::invalid_argument);
}

TEST(Orbiter, StepBeforeTheFirstSimulateAppliesNoAeroForce) {
    OrbiterScene scene(true);
    scene.StartFlight();
    // The scene's driver leaves out Simulate, so the physics step runs without any airflow having
    // been computed.
    scene.driver->simulate = false;
    OrbiterImplementation& o = *scene.orbiter;
    const Vector3 v0 = scene.body->velocity();
    scene.RunSteps(1);
    EXPECT_EQ(o.aeroForces().Force, Vector3::zero());
    EXPECT_EQ(o.aeroForces().Moment, Vector3::zero());
    // Only gravity acted: the airflow is still zero, so there is no base drag either.
    const Vector3 dv = scene.body->velocity() - v0;
    EXPECT_NEAR(dv.x, 0.0f, 1e-4f);
    // One step of free fall changes the vertical speed by gravity times the step length and
    // nothing else.
    EXPECT_NEAR(dv.y, -9.81f * kDt, 1e-4f);
    EXPECT_NEAR(dv.z, 0.0f, 1e-4f);
    // With Simulate first, the same step carries forces.
    scene.driver->simulate = true;
    scene.RunSteps(1);
    EXPECT_GT(o.aeroForces().Force.magnitude(), 1000.0f);
}

// Running steps are counted from 1, and frame n, counted from 0, is taken at step 7 + 6n.
TEST(Orbiter, FirstFrameAtTheSeventhRunningStepThenEverySixth) {
    OrbiterScene scene(true);
    scene.StartFlight();
    OrbiterImplementation& o = *scene.orbiter;
    std::vector<int> counts;
    for (int step = 1; step <= 20; ++step) {
        scene.RunSteps(1);
        counts.push_back(o.Recorder().RecordedFrameCount());
    }
    // Entry 0 is the count after step 1, so the first 1 at index 6 belongs to step 7. The count
    // rises again at steps 13 and 19.
    const std::vector<int> expected{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3};
    EXPECT_EQ(counts, expected);
    const auto frames = o.Recorder().GetFrames();
    ASSERT_EQ(frames.size(), 3u);
    // A frame's time is the number of steps simulated up to it, so the first one carries 7 steps
    // and not 0.
    EXPECT_NEAR(frames[0].time, 7 * kDt, 1e-5f);
    EXPECT_NEAR(frames[1].time, 13 * kDt, 1e-5f);
    EXPECT_NEAR(frames[2].time, 19 * kDt, 1e-5f);
    EXPECT_GT(frames[0].vehicleConfig.Airspeed, 100.0f);
}

TEST(Orbiter, FlightEndedEarlyHasNoFrames) {
    OrbiterScene scene(true);
    scene.StartFlight();
    // One step short of the seventh, at which the first frame would be recorded.
    scene.RunSteps(6);
    // Set before the flight ends, so that the metadata read after the change contains it.
    scene.orbiter->SetTouchdownTime(3.0f);
    scene.orbiter->ChangeState(State::SIMULATION_ENDED);
    EXPECT_TRUE(scene.orbiter->ReplayFrames().empty());
    EXPECT_EQ(scene.orbiter->ReplayMetadata().TouchdownTime, 3.0f);
    EXPECT_EQ(scene.orbiter->ReplayMetadata().GearDeploymentTime, 1e9f);
    engine::Time::SetTimeScale(1.0f);
}

TEST(Orbiter, NoPhysicsStepOutsideTheRunningState) {
    OrbiterScene scene(true);
    scene.StartFlight();
    OrbiterImplementation& o = *scene.orbiter;
    scene.RunSteps(30);
    // Thirty steps give frames at steps 7, 13, 19 and 25; the next is due at step 31.
    const int recorded = o.Recorder().RecordedFrameCount();
    ASSERT_EQ(recorded, 4);

    // Calls the orbiter directly instead of through the world. The world runs no steps at time
    // scale 0, so only a direct call shows that the orbiter itself refuses to move.
    auto stepByHand = [&] {
        o.Simulate();
        o.FixedUpdate();
    };
    auto expectFrozen = [&](const char* what) {
        SCOPED_TRACE(what);
        const Vector3 p = scene.body->position();
        const Vector3 v = scene.body->velocity();
        // Taken anew on each call, since the count grows from 4 to 5 between the paused and the
        // ended check.
        const int recorded = o.Recorder().RecordedFrameCount();
        for (int i = 0; i < 5; ++i) stepByHand();
        EXPECT_EQ(scene.body->position(), p);
        EXPECT_EQ(scene.body->velocity(), v);
        EXPECT_EQ(o.Recorder().RecordedFrameCount(), recorded);
    };

    o.ChangeState(State::SIMULATION_PAUSED);
    expectFrozen("paused");
    // The world runs no physics step at time scale 0 either.
    scene.RunSteps(10);
    EXPECT_EQ(o.Recorder().RecordedFrameCount(), recorded);

    // Resuming continues the step count where it stopped: 30 steps so far, the
    // fifth frame comes at the 31st step.
    o.ChangeState(State::SIMULATION_RUNNING);
    scene.RunSteps(1);
    EXPECT_EQ(o.Recorder().RecordedFrameCount(), 5);

    o.ChangeState(State::SIMULATION_ENDED);
    expectFrozen("ended");
    // The frame recorded after resuming is part of the replay, so the pause did not split the
    // recording.
    EXPECT_EQ(o.ReplayFrames().size(), 5u);
    o.ChangeState(State::REPLAY_RUNNING);
    // A paused replay can be entered only from a running one; from the ended state the request
    // would be ignored.
    o.ChangeState(State::REPLAY_PAUSED);
    expectFrozen("replay paused");
    engine::Time::SetTimeScale(1.0f);
    KORV::KorvTime::SetInReplay(false);
}

TEST(Orbiter, ReplayStartsTenSecondsBeforeTouchdown) {
    struct Case {
        float touchdown;
        // In replay positions, six to each recorded frame. A touchdown at 15 s asks for 5 s, which
        // is frame 5 and so position 5 * 6 = 30.
        int expectedPosition;
    };
    // Frames at 0, 1, ..., 9 s.
    const Case cases[] = {
        {0.0f, 0},                 // never set: the first frame
        {15.0f, 30},               // 5 s: frame 5
        {14.5f, 30},               // 4.5 s: the first frame at or after it
        {10.0f, 0},  {100.0f, 0},  // later than every frame: frame 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touchdown);
        OrbiterScene scene(false);
        // Must come before the replay is loaded, because loading already picks the starting
        // position from it.
        scene.orbiter->SetTouchdownTime(c.touchdown);
        scene.orbiter->InitWithReplay({}, MakeFrames(10));
        EXPECT_EQ(scene.orbiter->state(), State::REPLAY_RUNNING);
        EXPECT_EQ(scene.orbiter->ReplayFrame(), c.expectedPosition);
    }

    // The loaded metadata does not set TouchdownTime: a fresh vehicle starts at 0.
    OrbiterScene scene(false);
    Replay::ReplayMetadata meta{5.0f, 2.0f, 6.0f, 8.0f};
    scene.orbiter->InitWithReplay(meta, MakeFrames(10));
    EXPECT_EQ(scene.orbiter->ReplayFrame(), 0);
    EXPECT_EQ(scene.orbiter->ReplayMetadata(), meta);
    EXPECT_EQ(scene.orbiter->TouchdownTime(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    KORV::KorvTime::SetInReplay(false);
}

TEST(Orbiter, PositionsPastTheEndPauseOnTheLastPlayableOne) {
    OrbiterScene scene(false);
    OrbiterImplementation& o = *scene.orbiter;
    o.InitWithReplay({}, MakeFrames(10));
    // Six positions per frame, up to the last frame that still has a successor: (10 - 2) * 6 = 48.
    EXPECT_EQ(o.MaxReplayFrame(), 48);
    struct Case {
        int position;
        State state;
        // The position reported after the seek, which differs from the requested one when the seek
        // runs past the end.
        int shown;
    };
    // Negative positions follow integer division by six: -5 / 6 is still frame 0 and plays on,
    // while -6 / 6 is -1 and ends on the last playable position like a seek past the end.
    const Case cases[] = {
        {0, State::REPLAY_RUNNING, 0},    {47, State::REPLAY_RUNNING, 47}, {48, State::REPLAY_PAUSED, 48},
        {1000, State::REPLAY_PAUSED, 48}, {-5, State::REPLAY_RUNNING, -5}, {-6, State::REPLAY_PAUSED, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The previous row may have paused the replay, so it is set running again before each
        // seek.
        o.ChangeState(State::REPLAY_RUNNING);
        o.SetReplayFrame(c.position);
        EXPECT_EQ(o.state(), c.state);
        EXPECT_EQ(o.ReplayFrame(), c.shown);
    }

    // Position 48 shows frame 8 exactly; frame 9 never shows by itself.
    EXPECT_NEAR(KORV::KorvTime::SimulatedTime(), 8.0f, 1e-5f);
    // Frame 8 has height 1000 + 10 * 8 = 1080.
    EXPECT_NEAR(scene.body->position().y, 1080.0f, 1e-3f);

    // Between frames: position 9 is half-way from frame 1 to frame 2.
    o.ChangeState(State::REPLAY_RUNNING);
    // Position 9 divided by 6 is 1.5, so each blended value is the frame formula at 1.5: height
    // 1015, yaw 15 degrees, airspeed 201.5, left elevon -1.5.
    o.SetReplayFrame(9);
    EXPECT_NEAR(KORV::KorvTime::SimulatedTime(), 1.5f, 1e-5f);
    // The transform and the physics body are both checked, since a seek has to move the two
    // together.
    EXPECT_NEAR(o.transform().position().y, 1015.0f, 1e-3f);
    EXPECT_NEAR(scene.body->position().y, 1015.0f, 1e-3f);
    EXPECT_LT(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(0, 15, 0)), 0.1f);
    EXPECT_NEAR(scene.hud->Config().airspeed, 201.5f, 1e-3f);
    EXPECT_NEAR(o.PrimaryFlightDisplayRecord().KEAS, 201.5f, 1e-3f);
    EXPECT_NEAR(o.OutputChannels().LeftElevonDeflection, -1.5f, 1e-4f);
    EXPECT_NEAR(o.Wingtips().leftAoa, 1.5f, 1e-4f);
    EXPECT_EQ(scene.body->velocity(), Vector3(0, -10, 100));

    // Simulate advances one position per step and pauses at the end.
    o.SetReplayFrame(46);
    // The first call goes from 46 to 47 and keeps running. The second reaches 48 and pauses, and
    // the third finds the replay paused and leaves the position alone.
    o.Simulate();
    EXPECT_EQ(o.ReplayFrame(), 47);
    EXPECT_EQ(o.state(), State::REPLAY_RUNNING);
    o.Simulate();
    EXPECT_EQ(o.state(), State::REPLAY_PAUSED);
    o.Simulate();
    EXPECT_EQ(o.ReplayFrame(), 48);

    // Outside the replay states SetReplayFrame does nothing.
    OrbiterScene flying(false);
    flying.orbiter->SetReplayFrame(12);
    // The position stays 0 and the flight keeps running, so a stray seek cannot turn a flight into
    // a replay.
    EXPECT_EQ(flying.orbiter->ReplayFrame(), 0);
    EXPECT_EQ(flying.orbiter->state(), State::SIMULATION_RUNNING);
    engine::Time::SetTimeScale(1.0f);
    KORV::KorvTime::SetInReplay(false);
}

TEST(Orbiter, ReplayOfFewerThanTwoFramesStaysPaused) {
    for (int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        OrbiterScene scene(false);
        OrbiterImplementation& o = *scene.orbiter;
        const Vector3 start = scene.body->position();
        o.InitWithReplay({}, MakeFrames(n));
        if (n < 2) {
            EXPECT_EQ(o.state(), State::REPLAY_PAUSED);
            // Asking a paused replay to run is normally accepted; with nothing to play it goes
            // back to paused.
            o.ChangeState(State::REPLAY_RUNNING);
            EXPECT_EQ(o.state(), State::REPLAY_PAUSED);
            // Neither stepping nor seeking may read a frame here, because a blend needs a frame
            // and its successor.
            for (int i = 0; i < 3; ++i) o.Simulate();
            o.SetReplayFrame(100);
            EXPECT_EQ(o.ReplayFrame(), 0);
            // The rule (n - 2) * 6 would give -12 or -6 for these sizes; the limit stays at 0
            // instead.
            EXPECT_EQ(o.MaxReplayFrame(), 0);
            // No pose was applied at all, not even that of the single frame when n is 1.
            EXPECT_EQ(scene.body->position(), start);
        } else {
            // Two frames: only frame 0 is playable; the seek pauses there and resumes,
            // and the next step pauses again.
            EXPECT_EQ(o.MaxReplayFrame(), 0);
            EXPECT_EQ(o.state(), State::REPLAY_RUNNING);
            o.Simulate();
            EXPECT_EQ(o.state(), State::REPLAY_PAUSED);
            EXPECT_EQ(o.ReplayFrame(), 0);
            EXPECT_NEAR(scene.body->position().y, 1000.0f, 1e-3f);
        }
    }
    engine::Time::SetTimeScale(1.0f);
    KORV::KorvTime::SetInReplay(false);
}

TEST(Orbiter, ReplayAfterFlightReproducesTheRecordedPoses) {
    OrbiterScene scene(true);
    scene.StartFlight();
    OrbiterImplementation& o = *scene.orbiter;
    scene.RunSteps(100);
    // With touchdown at 0 the playback starts at the first recorded frame, so the loop below
    // covers the whole recording.
    o.SetTouchdownTime(0.0f);
    // Goes from the running flight straight to the replay, which also hands the recorder's frames
    // over.
    o.ChangeState(State::REPLAY_RUNNING);
    EXPECT_TRUE(KORV::KorvTime::InReplay());
    const std::vector<Replay::ReplayFrame> frames = o.ReplayFrames();
    ASSERT_EQ(frames.size(), 16u);  // steps 7, 13, ..., 97
    const auto recorded = o.Recorder().GetFrames();
    // Comparing the JSON text covers all the serialized fields of all frames at once.
    EXPECT_EQ(engine::ToJson(frames), engine::ToJson(recorded));
    EXPECT_EQ(o.ReplayMetadata(), o.GetReplayMetadata());

    int checked = 0;
    // The guard ends the loop if the replay never pauses; the playback itself needs only 84 steps.
    for (int guard = 0; guard < 1000 && o.state() == State::REPLAY_RUNNING; ++guard) {
        const int position = o.ReplayFrame();
        // Only multiples of six fall exactly on a recorded frame; the positions between them show
        // blends that have no recorded pose to compare with.
        if (position % 6 == 0) {
            const Replay::VehicleConfiguration& v = frames[static_cast<size_t>(position / 6)].vehicleConfig;
            // Positions must match exactly, while the rotation is given a small tolerance.
            EXPECT_EQ(o.transform().position(), v.VehiclePosition) << position;
            EXPECT_EQ(scene.body->position(), v.VehiclePosition) << position;
            EXPECT_LT(Quaternion::Angle(scene.body->rotation(), v.VehicleRotation), 0.01f) << position;
            ++checked;
        }
        scene.RunSteps(1);
    }
    EXPECT_EQ(o.state(), State::REPLAY_PAUSED);
    EXPECT_EQ(o.ReplayFrame(), o.MaxReplayFrame());
    // Sixteen frames give (16 - 2) * 6 = 84, which is frame 14; the last frame, 15, serves only as
    // the end of a blend.
    EXPECT_EQ(o.ReplayFrame(), 84);
    EXPECT_EQ(scene.body->position(), frames[14].vehicleConfig.VehiclePosition);
    // The loop checks positions 0, 6, ..., 78, which are 14 frames. At 84 the replay has paused
    // and the loop is over, so frame 14 is compared separately above.
    EXPECT_EQ(checked, 14);
    KORV::KorvTime::SetInReplay(false);
}
