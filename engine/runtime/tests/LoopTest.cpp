// The frame loop's clocks, physics-step accumulator and services.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Runs a World frame by frame and checks what its clocks, step counts and phase order come to. The
// tests make the World first and only then call the static Time setters, because those act on the
// current world. A frame adds its scaled delta to an accumulator, and a fixed step runs for each
// whole step held there. StepCounter samples Time inside FixedUpdate, where deltaTime reports the
// step and not the frame.
struct StepCounter : Component {
    int steps = 0;
    std::vector<float> deltas;
    std::vector<double> fixedTimes;
    void FixedUpdate() override {
        ++steps;
        deltas.push_back(Time::deltaTime());
        fixedTimes.push_back(Time::fixedTime());
    }
};

TEST(Loop, TenSecondsAt90HzWithA180HzStepGiveExactly1800Steps) {
    World world;
    ASSERT_FLOAT_EQ(world.frameDelta(), 1.0f / 90.0f);
    ASSERT_TRUE(Time::SetFixedDeltaTime(1.0f / 180.0f));
    auto& counter = world.CreateObject("c").AddComponent<StepCounter>();
    int serviceTicks = 0;
    world.AddFixedStepService([&] { ++serviceTicks; });
    // A 1/90 s frame holds two 1/180 s steps, so 900 frames give 1800. Checking inside the loop
    // catches a frame that is short by one step even if a later frame makes up for it.
    for (int frame = 1; frame <= 900; ++frame) {
        world.RunFrame();
        ASSERT_EQ(counter.steps, 2 * frame) << "frame " << frame;  // never a frame with 1 or 3
    }
    EXPECT_EQ(world.physicsStepCount(), 1800);
    EXPECT_EQ(serviceTicks, 1800);
    EXPECT_NEAR(Time::timeAsDouble(), 10.0, 1e-5);
    // This can be far tighter than the line above: 1.0f / 180.0f is exactly half of 1.0f / 90.0f,
    // so two steps cover a frame with no remainder. The distance from 10.0 comes from rounding
    // 1/90 to float.
    EXPECT_NEAR(Time::fixedTime(), Time::timeAsDouble(), 1e-12);
    for (float d : counter.deltas) ASSERT_EQ(d, 1.0f / 180.0f);
}

// The fixed time is a sum of steps in double: after 1000 s at 100 Hz it is still exact.
TEST(Loop, FixedTimeAccumulatesInDouble) {
    World world;
    Time::SetFixedDeltaTime(0.01f);
    world.SetFrameDelta(0.01f);
    for (int i = 0; i < 100000; ++i) world.RunFrame();
    EXPECT_EQ(world.physicsStepCount(), 100000);
    // The expected value starts from 0.01f widened to double, not from 0.01. The two differ by
    // about 2.2e-10, which over 100000 steps grows to 2.2e-5 and would swamp the tolerance.
    EXPECT_NEAR(Time::fixedTime(), 100000.0 * static_cast<double>(0.01f), 1e-9);
}

TEST(Loop, UnevenStepsFollowTheAccumulator) {
    World world;  // 1/90 s frames and the default 0.02 s step
    // Frames are shorter than the step here, so some run no step: 0.0111 s is too little, 0.0222 s
    // gives one step and leaves 0.0022 s for later.
    for (int i = 0; i < 90; ++i) world.RunFrame();
    // 1 s of frames holds 50 steps of 0.02 s.
    EXPECT_EQ(world.physicsStepCount(), 50);
    EXPECT_LE(Time::fixedTime(), Time::timeAsDouble() + 1e-9);
    // Together with the check above, this keeps the fixed clock at or behind the frame clock by
    // less than one step.
    EXPECT_GT(Time::fixedTime() + 0.02, Time::timeAsDouble());
}

TEST(Loop, TimeScaleZeroRunsFramesButNoSteps) {
    World world;
    auto& counter = world.CreateObject("c").AddComponent<StepCounter>();
    // About 0.111 s passes, enough for 5 steps, so the values saved below are not zero when the
    // clock is frozen.
    world.RunFrames(10);
    const int before = counter.steps;
    const double scaled = Time::timeAsDouble();
    ASSERT_TRUE(Time::SetTimeScale(0.0f));
    struct FrameCounter : Component {
        int frames = 0;
        // Starts at -1 so that the 0 expected later can only have been written by Update.
        float lastDelta = -1.0f;
        void Update() override {
            ++frames;
            lastDelta = Time::deltaTime();
        }
    };
    auto& frames = world.CreateObject("f").AddComponent<FrameCounter>();
    const double unscaled = Time::unscaledTimeAsDouble();
    world.RunFrames(90);
    EXPECT_EQ(counter.steps, before);
    EXPECT_EQ(frames.frames, 90);
    EXPECT_EQ(frames.lastDelta, 0.0f);
    EXPECT_EQ(Time::timeAsDouble(), scaled);
    EXPECT_NEAR(Time::unscaledTimeAsDouble() - unscaled, 1.0, 1e-5);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 90.0f);
    // Scale 2 doubles the scaled clock.
    Time::SetTimeScale(2.0f);
    world.RunFrame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 2.0f / 90.0f);
}

TEST(Loop, BadClockValuesAreRejected) {
    World world;
    LogCapture log;
    const float step = Time::fixedDeltaTime();
    // NAN fails every ordered comparison and INFINITY is greater than zero, so a bare "value <= 0"
    // check would accept both.
    for (float bad : {0.0f, -0.01f, NAN, INFINITY}) {
        EXPECT_FALSE(Time::SetFixedDeltaTime(bad));
        EXPECT_EQ(Time::fixedDeltaTime(), step);
        EXPECT_FALSE(world.SetFrameDelta(bad));
    }
    EXPECT_FALSE(Time::SetTimeScale(-1.0f));
    EXPECT_FALSE(Time::SetTimeScale(NAN));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Time::SetTimeScale(0.0f));
    // Four bad values refused by two setters make 8 entries, and the two bad time scales make 10.
    EXPECT_GE(log.Entries().size(), 10u);
    world.RunFrames(3);  // still runs
    EXPECT_EQ(Time::frameCount(), 3);
}

// A step change takes effect on the running accumulator (the landing scene sets 1/180 s).
TEST(Loop, ChangingTheStepMidRun) {
    World world;
    Time::SetFixedDeltaTime(1.0f / 90.0f);
    world.RunFrames(90);
    EXPECT_EQ(world.physicsStepCount(), 90);
    Time::SetFixedDeltaTime(1.0f / 180.0f);
    world.RunFrames(90);
    EXPECT_EQ(world.physicsStepCount(), 90 + 180);
}

TEST(Loop, PhaseOrderServicesAndRenderHook) {
    std::vector<std::string> t;
    World world;
    // With the step equal to the frame delta, the frame runs one fixed step, so each FixedStep
    // entry appears once in the expected list.
    Time::SetFixedDeltaTime(world.frameDelta());
    struct Probe : Component {
        // A local struct cannot use the test's own variables, so the list comes in by pointer. It
        // must be set before the first frame, since the hooks use it unchecked.
        std::vector<std::string>* t = nullptr;
        std::string id;
        void FixedUpdate() override {
            t->push_back(id + ".FixedUpdate dt=" + (Time::inFixedTimeStep() ? "fixed" : "?"));
        }
        void Update() override { t->push_back(id + ".Update"); }
        void LateUpdate() override { t->push_back(id + ".LateUpdate"); }
        void OnPostRender(Camera* camera) override { t->push_back(id + ".OnPostRender " + (camera ? "cam" : "null")); }
    };
    auto& a = world.CreateObject("a").AddComponent<Probe>();
    a.t = &t;
    a.id = "A";
    // Registered before the physics service but expected after it: the order value 100 decides,
    // not the order of registration.
    world.AddService(
        LoopPhase::FixedStep, [&] { t.push_back("contacts"); }, 100);
    world.AddService(LoopPhase::FixedStep, [&] {
        t.push_back(std::string("physics dt=") + (Time::deltaTime() == Time::fixedDeltaTime() ? "fixed" : "?"));
    });
    world.AddService(LoopPhase::FrameStart, [&] { t.push_back("input"); });
    auto* fakeCamera = reinterpret_cast<Camera*>(&t);  // opaque: only passed through
    world.AddService(LoopPhase::Render, [&] {
        t.push_back("render");
        world.RaisePostRender(fakeCamera);
    });
    const auto eof = world.AddService(LoopPhase::EndOfFrame, [&] { t.push_back("eof"); });
    world.RunFrame();
    const std::vector<std::string> want = {
        "input",    "A.FixedUpdate dt=fixed", "physics dt=fixed", "contacts",
        "A.Update", "A.LateUpdate",           "render",           "A.OnPostRender cam",
        "eof"};
    EXPECT_EQ(t, want);
    t.clear();
    world.RemoveService(eof);
    world.RunFrame();
    EXPECT_EQ(t.back(), "A.OnPostRender cam");
}

TEST(Loop, RunUntilAndQuit) {
    World world;
    EXPECT_TRUE(world.RunUntil([] { return Time::frameCount() == 7; }));
    EXPECT_EQ(Time::frameCount(), 7);
    // The second argument caps the wait at 5 frames, so the count goes from 7 to 12 and the result
    // is false.
    EXPECT_FALSE(world.RunUntil([] { return false; }, 5));
    EXPECT_EQ(Time::frameCount(), 12);
    struct Quitter : Component {
        void Update() override {
            if (Time::frameCount() == 20) world().Quit();
        }
    };
    world.CreateObject("q").AddComponent<Quitter>();
    world.Run();
    EXPECT_EQ(Time::frameCount(), 20);
    // Once Quit has been called, RunFrames runs nothing and returns 0 as its number of frames.
    EXPECT_EQ(world.RunFrames(5), 0);
}

TEST(Loop, RealTimePacingKeepsFramesToTheWallClock) {
    World world;
    world.SetFrameDelta(0.01f);
    world.SetRealTimePacing(true);
    const auto start = std::chrono::steady_clock::now();
    world.RunFrames(11);  // the first frame sets the reference
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Eleven frames span ten gaps of 0.01 s, about 0.1 s. Only a lower bound is checked, so a slow
    // machine cannot fail the test.
    EXPECT_GE(elapsed, 0.095);
}

TEST(Loop, RealTimeSourceFeedsRealtimeSinceStartup) {
    World world;
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 0.0);
    world.RunFrames(9);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 0.1, 1e-6);  // the unscaled clock by default
    double now = 42.0;
    world.SetRealTimeSource([&] { return now; });
    // The new source is read at once, with no frame run after it was set.
    EXPECT_EQ(Time::realtimeSinceStartup(), 42.0f);
}

}  // namespace
}  // namespace engine
