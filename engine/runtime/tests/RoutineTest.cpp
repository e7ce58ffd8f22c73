// Routines and delayed invocations.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Starts coroutines and delayed calls on components and checks the frame and phase at which they
// go on. StartRoutine runs a body up to its first wait, and later frames resume it once that wait
// is over. The bodies write the frame number into a Lines list, so an expected list pins down the
// timing. They hold references to the test's locals, which must stay alive while the routine can
// still run. Host's LateUpdate line marks the point between the update waits and the end-of-frame
// waits.
struct Host : Component {
    Lines t;
    int marks = 0;
    void Mark() { ++marks; }
    void Update() override {}
    void LateUpdate() override { t.push_back("LateUpdate"); }
};

// Frame at which each step of a routine ran.
Routine Steps(Host& h) {
    h.t.push_back("start f" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    h.t.push_back("next f" + std::to_string(Time::frameCount()));
    // The end of the current frame is still ahead, so this resumes in the same frame, after
    // LateUpdate.
    co_await EndOfFrame{};
    h.t.push_back("eof f" + std::to_string(Time::frameCount()));
    // Now the routine is already in the end-of-frame phase, so the wait lasts until the end of the
    // next frame: f2, not f1 again.
    co_await EndOfFrame{};
    h.t.push_back("eof f" + std::to_string(Time::frameCount()));
}

TEST(Routines, RunToFirstWaitThenOncePerFrameAtTheirPhase) {
    World world;
    auto& h = world.CreateObject("h").AddComponent<Host>();
    RoutineHandle r = h.StartRoutine(Steps(h));
    // The first line is there before any frame has run, hence frame 0.
    EXPECT_EQ(h.t, Lines{"start f0"});
    EXPECT_TRUE(r.IsRunning());
    world.RunFrame();
    EXPECT_EQ(h.t, (Lines{"start f0", "next f1", "LateUpdate", "eof f1"}));
    world.RunFrame();
    EXPECT_EQ(h.t, (Lines{"start f0", "next f1", "LateUpdate", "eof f1", "LateUpdate", "eof f2"}));
    EXPECT_FALSE(r.IsRunning());
    h.StopRoutine(r);  // finished: harmless
    RoutineHandle empty;
    h.StopRoutine(empty);
    world.StopRoutine(empty);
}

Routine Waits(Lines& t, bool real, float seconds) {
    if (real)
        co_await WaitRealSeconds{seconds};
    else
        co_await WaitSeconds{seconds};
    t.push_back(std::string(real ? "real" : "scaled") + " f" + std::to_string(Time::frameCount()));
}

// At time scale 0 scaled waits stand still and real-time waits go on.
TEST(Routines, TimeScaleZeroFreezesScaledWaitsOnly) {
    World world;
    auto& h = world.CreateObject("h").AddComponent<Host>();
    Lines t;
    h.StartRoutine(Waits(t, false, 1.0f));
    h.StartRoutine(Waits(t, true, 1.0f));
    Time::SetTimeScale(0.0f);
    // The real wait ends at frame 90, since 90 frames of 1/90 s make 1 s. The scaled clock stays
    // at 0 for all 200 frames.
    world.RunFrames(200);
    EXPECT_EQ(t, Lines{"real f90"});
    Time::SetTimeScale(1.0f);
    // The scaled wait still needs its full second, which is 90 more frames: 200 + 90 = 290.
    world.RunFrames(90);
    EXPECT_EQ(t, (Lines{"real f90", "scaled f290"}));
}

TEST(Routines, ScaledWaitFollowsTheTimeScale) {
    World world;
    auto& h = world.CreateObject("h").AddComponent<Host>();
    Lines t;
    Time::SetTimeScale(2.0f);
    h.StartRoutine(Waits(t, false, 1.0f));
    h.StartRoutine(Waits(t, true, 1.0f));
    // At scale 2 a frame adds 2/90 s of scaled time, so the scaled second is over at frame 45 and
    // the real one at 90.
    world.RunFrames(90);
    EXPECT_EQ(t, (Lines{"scaled f45", "real f90"}));
}

TEST(Routines, RealWaitsReadTheRealTimeSource) {
    World world;
    double now = 0.0;
    world.SetRealTimeSource([&] { return now; });
    auto& h = world.CreateObject("h").AddComponent<Host>();
    Lines t;
    h.StartRoutine(Waits(t, true, 0.5f));
    world.RunFrames(100);
    EXPECT_TRUE(t.empty());
    // Reaching the deadline exactly is enough to end the wait, and 0.5 has no rounding error in
    // float or double.
    now = 0.5;
    world.RunFrame();
    EXPECT_EQ(t, Lines{"real f101"});
}

TEST(Routines, WaitSecondsZeroStillWaitsAFrame) {
    World world;
    auto& h = world.CreateObject("h").AddComponent<Host>();
    Lines t;
    h.StartRoutine(Waits(t, false, 0.0f));
    // A wait of zero must still suspend, or the line would already have been written inside
    // StartRoutine.
    EXPECT_TRUE(t.empty());
    world.RunFrame();
    EXPECT_EQ(t, Lines{"scaled f1"});
}

Routine Until(Lines& t, const bool& flag) {
    // The flag is read through the reference at each poll; a copy taken at the start would stay
    // false for good.
    co_await WaitUntil{[&] { return flag; }};
    t.push_back("until f" + std::to_string(Time::frameCount()));
}

Routine Child(Lines& t) {
    t.push_back("child in");
    co_await NextFrame{};
    t.push_back("child out");
}

Routine Parent(Lines& t) {
    t.push_back("parent in");
    // The child starts at once, within this call, and the parent goes on in the same frame in
    // which the child ends.
    co_await Child(t);
    t.push_back("parent after child f" + std::to_string(Time::frameCount()));
}

Routine Thrower() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
}

Routine ParentOfThrower(Lines& t) {
    try {
        // An exception that leaves the child is thrown again here in the parent, so an ordinary
        // try block can catch it.
        co_await Thrower();
    } catch (const std::exception& e) {
        t.push_back(std::string("caught ") + e.what());
    }
}

TEST(Routines, WaitUntilNestedRoutinesAndExceptions) {
    World world;
    auto& h = world.CreateObject("h").AddComponent<Host>();
    Lines t;
    bool flag = false;
    h.StartRoutine(Until(t, flag));
    world.RunFrames(3);
    flag = true;
    world.RunFrame();
    EXPECT_EQ(t, Lines{"until f4"});

    t.clear();
    h.StartRoutine(Parent(t));
    EXPECT_EQ(t, (Lines{"parent in", "child in"}));
    world.RunFrame();
    EXPECT_EQ(t, (Lines{"parent in", "child in", "child out", "parent after child f5"}));

    t.clear();
    h.StartRoutine(ParentOfThrower(t));
    world.RunFrame();
    EXPECT_EQ(t, Lines{"caught routine failed"});

    LogCapture log;
    // Started directly, Thrower has no parent to catch its exception. The routine ends and the
    // message goes to the log, while RunFrame returns normally.
    RoutineHandle r = h.StartRoutine(Thrower());
    world.RunFrame();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(log.Contains("routine failed"));
}

Routine WaitFor(Lines& t, RoutineHandle other) {
    // The wait ends when the other routine is no longer running, and being stopped counts as well
    // as finishing.
    co_await other;
    t.push_back("other done f" + std::to_string(Time::frameCount()));
}

Routine Forever(int& ticks) {
    while (true) {
        // Counting comes before the wait, so the start itself counts one: after n frames the value
        // is n + 1.
        ++ticks;
        co_await NextFrame{};
    }
}

TEST(Routines, StoppingByHandleByOwnerAndByDeactivation) {
    World world;
    auto& h = world.CreateObject("h").AddComponent<Host>();
    int a = 0, b = 0, c = 0;
    RoutineHandle ra = h.StartRoutine(Forever(a));
    RoutineHandle rb = h.StartRoutine(Forever(b));
    Lines t;
    h.StartRoutine(WaitFor(t, ra));
    world.RunFrames(2);
    EXPECT_EQ(a, 3);
    h.StopRoutine(ra);
    EXPECT_FALSE(ra.IsRunning());
    EXPECT_TRUE(rb.IsRunning());
    world.RunFrame();
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    // The stop came between frames 2 and 3, so the waiting routine notices it in frame 3.
    EXPECT_EQ(t, Lines{"other done f3"});
    h.StopRoutine(ra);  // again: harmless

    h.StopAllRoutines();
    world.RunFrame();
    EXPECT_EQ(b, 4);

    // Disabling the component alone keeps its routines; deactivating the object stops them.
    RoutineHandle rc = h.StartRoutine(Forever(c));
    h.SetEnabled(false);
    world.RunFrame();
    EXPECT_EQ(c, 2);
    h.object().SetActive(false);
    // Deactivation stops the routine right away; no frame has run since.
    EXPECT_FALSE(rc.IsRunning());
    world.RunFrame();
    EXPECT_EQ(c, 2);

    // Starting on an inactive object is refused with an error.
    LogCapture log;
    RoutineHandle rd = h.StartRoutine(Forever(c));
    EXPECT_FALSE(rd.IsRunning());
    EXPECT_TRUE(log.Contains("is inactive"));

    // Destruction stops them too.
    h.object().SetActive(true);
    RoutineHandle re = h.StartRoutine(Forever(c));
    Destroy(h.object());
    world.RunFrame();
    EXPECT_FALSE(re.IsRunning());
}

struct SelfStopper : Component {
    RoutineHandle mine;
    int after = 0;
    Routine Run() {
        // This wait must come first: mine is assigned only after StartRoutine returns, and the
        // body up to here runs inside that call.
        co_await NextFrame{};
        StopRoutine(mine);  // takes effect at the next wait
        ++after;
        co_await NextFrame{};
        ++after;
    }
};

TEST(Routines, ARoutineMayStopItself) {
    World world;
    auto& s = world.CreateObject("s").AddComponent<SelfStopper>();
    s.mine = s.StartRoutine(s.Run());
    world.RunFrames(3);
    // The increment after StopRoutine still runs, but the second wait never resumes, so the count
    // stays at 1.
    EXPECT_EQ(s.after, 1);
    EXPECT_FALSE(s.mine.IsRunning());
}

// A routine frame is destroyed when stopped, so its locals are cleaned up.
TEST(Routines, StoppedRoutineReleasesItsLocals) {
    World world;
    auto& h = world.CreateObject("h").AddComponent<Host>();
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    // The pointer is passed as a parameter so that it lives in the coroutine frame. A capture
    // would live in the lambda object instead and say nothing about the frame.
    auto holder = [](std::shared_ptr<int> held) -> Routine {
        while (true) co_await WaitSeconds{100.0f};
        (void)held;
    };
    // Moving the token leaves the routine with the only owning reference, so watch expires exactly
    // when the frame lets go of it.
    RoutineHandle r = h.StartRoutine(holder(std::move(token)));
    EXPECT_FALSE(watch.expired());
    h.StopRoutine(r);
    EXPECT_TRUE(watch.expired());
}

TEST(Invocations, DelayedRepeatingAndCancelled) {
    World world;
    auto& h = world.CreateObject("h").AddComponent<Host>();
    std::vector<int64_t> frames;
    // First 0.1 s later, then every 0.5 s (scaled time).
    InvokeHandle rep = h.InvokeRepeating([&] { frames.push_back(Time::frameCount()); }, 0.1f, 0.5f);
    int once = 0;
    InvokeHandle one = h.Invoke([&] { ++once; }, 1.0f);
    InvokeHandle cancelled = h.Invoke([&] { ++once; }, 0.5f);
    h.CancelInvoke(cancelled);
    EXPECT_TRUE(h.IsInvoking(rep));
    EXPECT_FALSE(h.IsInvoking(cancelled));
    world.RunFrames(100);  // 1.11 s
    // Calls fall due at 0.1, 0.6 and 1.1 s, and multiplying by 90 gives frames 9, 54 and 99.
    EXPECT_EQ(frames, (std::vector<int64_t>{9, 54, 99}));
    // Only the 1 s call at frame 90 counted. The cancelled one would have made this 2.
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(h.IsInvoking(one));
    h.CancelInvoke(rep);
    h.CancelInvoke(rep);  // harmless
    world.RunFrames(100);
    EXPECT_EQ(frames.size(), 3u);

    // Scaled time: nothing while the time scale is 0.
    Time::SetTimeScale(0.0f);
    h.Invoke(&Host::Mark, 0.1f);
    EXPECT_TRUE(h.IsInvoking(&Host::Mark));
    world.RunFrames(100);
    EXPECT_EQ(h.marks, 0);
    Time::SetTimeScale(1.0f);
    world.RunFrames(10);
    EXPECT_EQ(h.marks, 1);

    // Cancel by member; a bad repeat interval is refused.
    h.InvokeRepeating(&Host::Mark, 0.0f, 0.1f);
    world.RunFrames(2);
    // With no delay the first call comes within these two frames, and the next is due 0.1 s, or 9
    // frames, later.
    EXPECT_EQ(h.marks, 2);
    h.CancelInvoke(&Host::Mark);
    EXPECT_FALSE(h.IsInvoking(&Host::Mark));
    world.RunFrames(20);
    EXPECT_EQ(h.marks, 2);
    LogCapture log;
    EXPECT_FALSE(h.InvokeRepeating([] {}, 0.0f, 0.0f));
    EXPECT_FALSE(h.InvokeRepeating(&Host::Mark, 0.0f, -1.0f));
    EXPECT_EQ(log.Count("repeat interval must be positive"), 2);

    // Destruction cancels.
    h.InvokeRepeating(&Host::Mark, 0.0f, 0.1f);
    Destroy(h.object());
    world.RunFrames(20);
    EXPECT_EQ(world.FindObjectOfType<Host>(), nullptr);
}

TEST(Invocations, DelayedDestruction) {
    World world;
    Object& o = world.CreateObject("o");
    Handle<Object> h = o;
    Destroy(o, 0.5f);
    // The 0.5 s delay is 45 frames: the object is still there after 44 and gone after 46. The
    // handle then tests false, whereas the reference o must no longer be used.
    world.RunFrames(44);
    EXPECT_TRUE(h);
    world.RunFrames(2);
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace engine
