// The VR start-up manager: XR set-up and deferred shutdown, the one delayed load from the boot
// scene, the single manager, the options-button hold that recentres once; and the trophies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "input/S_InputManager.h"
#include "shell/S_SceneLoader.h"
#include "shell/TrophyManager.h"
#include "shell/interaction/PSVRManager.h"

namespace {

using engine::LogCapture;
using engine::Time;
using ZELT::PSVR::PSVRManager;

// Boot (0) with a manager, loading (1), main menu (2), a mode scene (3) that carries a
// second manager. The loader and the hub are persistent, as in the application.
struct StartWorld {
    // Declared first because the scene manager and the input system are built on it and must be
    // destroyed before it.
    engine::World world;
    engine::SceneManager scenes{world};
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();
    int recentres = 0;

    // Registers the four scenes, creates the persistent objects, loads the first scene and runs
    // one frame. With the boot scene that leaves its manager in the middle of the XR set-up, which
    // ends one frame later.
    explicit StartWorld(int firstScene = 0) {
        // The time scale belongs to the whole process, not to a world, so a frozen clock left by
        // an earlier test would otherwise carry over.
        Time::SetTimeScale(1.0f);
        input.AddSource(timeline);
        scenes.AddToBuild(0, "Boot", [](engine::World& w, engine::Scene) {
            w.CreateObject("PSVRManager").AddComponent<PSVRManager>();
        });
        scenes.AddToBuild(1, "Loading", [](engine::World&, engine::Scene) {});
        scenes.AddToBuild(2, "MainMenu", [](engine::World&, engine::Scene) {});
        scenes.AddToBuild(
            3, "Mode", [](engine::World& w, engine::Scene) { w.CreateObject("Second").AddComponent<PSVRManager>(); });
        engine::Object& loader = world.CreateObject("Loader");
        world.MarkPersistent(loader);
        loader.AddComponent<ZELT::SceneManagement::S_SceneLoader>();
        loader.AddComponent<ZELT::Input::S_InputManager>();
        scenes.LoadScene(firstScene);
        world.RunFrame();
    }
    PSVRManager* Manager() const { return PSVRManager::instance(); }
    // Needs a live manager, so a test that starts without one must load a managed scene first. The
    // delegate holds a pointer to this world and counts each recentre.
    void Listen() {
        Manager()->RegisterRecentreEvent(engine::Delegate<>([this] { ++recentres; }), true);
    }
    // Ninety frames make a simulated second. Adding 0.5 rounds to the nearest frame, so 7.9 s
    // gives 711 frames even if the product falls a hair short.
    void RunSeconds(double s) { world.RunFrames(static_cast<int>(s * 90.0 + 0.5)); }
};

TEST(PSVRManager, BootSetsUpXRAndHandsOverToTheMainMenuOnce) {
    LogCapture log;
    StartWorld w;
    ASSERT_NE(w.Manager(), nullptr);
    EXPECT_TRUE(log.Contains("PSVRMGR:: SETUPVR COROUTINE STARTED"));
    EXPECT_TRUE(w.input.xr().showDeviceView());
    // The second frame of the manager's life completes the set-up: XR goes on, the set-up flag
    // drops and the delayed load starts counting.
    w.world.RunFrame();
    EXPECT_TRUE(w.input.xr().enabled());
    EXPECT_EQ(w.input.xr().loadedDeviceName(), "Oculus");
    EXPECT_FALSE(w.Manager()->isInVRSetup);
    EXPECT_EQ(log.Count("DELAYED LOAD START"), 1);

    // The two runs bracket the wait: nothing has loaded after 7.9 s, and 18 frames later the load
    // has been logged, so the delay is about eight seconds.
    w.RunSeconds(7.9);
    EXPECT_FALSE(log.Contains("LOADING NEW SCENE"));
    w.RunSeconds(0.2);
    EXPECT_EQ(log.Count("LOADING NEW SCENE"), 1);
    // The log line marks only the start of the change, so the arrival is polled, for at most 450
    // frames.
    ASSERT_TRUE(w.world.RunUntil([&] { return w.scenes.GetActiveScene().buildIndex() == 2; }, 90 * 5));
    // The manager went along to the main menu; nothing loads a second time.
    ASSERT_NE(w.Manager(), nullptr);
    // Longer than the boot wait, so a second delayed load started in the main menu would show up
    // in the counts.
    w.RunSeconds(10.0);
    EXPECT_EQ(log.Count("LOADING NEW SCENE"), 1);
    EXPECT_EQ(log.Count("DELAYED LOAD START"), 1);
}

TEST(PSVRManager, NoDelayedLoadOutsideTheBootSceneAndASecondManagerGoes) {
    LogCapture log;
    StartWorld w(3);
    // The mode scene's manager is the first one: it sets up XR, but loads nothing.
    ASSERT_NE(w.Manager(), nullptr);
    EXPECT_TRUE(log.Contains("PSVRMGR:: SETUPVR COROUTINE STARTED"));
    EXPECT_FALSE(log.Contains("DELAYED LOAD START"));
    // Nine seconds outlast the boot scene's wait, so a load that was pending without its log line
    // would have left scene 3 by now.
    w.RunSeconds(9.0);
    EXPECT_EQ(w.scenes.GetActiveScene().buildIndex(), 3);

    PSVRManager* first = w.Manager();
    // Keeps the first manager alive through the next load, so that the boot scene's manager meets
    // an existing instance.
    w.world.MarkPersistent(first->object());
    // The first manager's set-up line is already captured. Clearing it makes the two absences
    // below speak for the newcomer alone.
    log.Clear();
    w.scenes.LoadScene(0);
    w.RunSeconds(0.1);
    EXPECT_EQ(w.world.CountObjectsOfType<PSVRManager>(), 1) << "the boot scene's manager destroyed itself";
    EXPECT_EQ(w.Manager(), first);
    EXPECT_FALSE(log.Contains("DELAYED LOAD START"));
    EXPECT_FALSE(log.Contains("SETUPVR"));
    // The first keeps working.
    w.Listen();
    const double now = Time::unscaledTimeAsDouble();
    // The button is held for 1.5 s, past the one-second threshold, and released before the 2.5 s
    // run ends.
    w.timeline->Press(now + 0.5, "left.start").Release(now + 2.0, "left.start");
    w.RunSeconds(2.5);
    EXPECT_EQ(w.recentres, 1);
}

// A shutdown requested while the set-up is running is only remembered as a flag; the manager
// starts it itself once the set-up has ended.
TEST(PSVRManager, ShutdownDuringSetUpRunsWhenXRIsOn) {
    LogCapture log;
    StartWorld w(2);
    w.scenes.LoadScene(0);
    w.world.RunFrame();
    PSVRManager* m = w.Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->isInVRSetup);
    // Still inside the set-up, so this raises the flag and logs no shutdown yet.
    m->BeginShutdownVR();
    EXPECT_TRUE(m->hasRequestedDelayedShutdown);
    EXPECT_FALSE(log.Contains("SHUTDOWNVR"));
    // This frame ends the set-up, clears the flag and starts the shutdown routine. The routine
    // needs further frames before XR is off and the device name is empty.
    w.world.RunFrame();
    EXPECT_FALSE(m->hasRequestedDelayedShutdown);
    EXPECT_TRUE(log.Contains("PSVRMGR:: SHUTDOWNVR COROUTINE STARTED"));
    w.world.RunFrame();
    w.world.RunFrame();
    EXPECT_FALSE(w.input.xr().enabled());
    EXPECT_EQ(w.input.xr().loadedDeviceName(), "");
    EXPECT_TRUE(log.Contains("#### SHUTDOWN EVENT FINISHED"));
    // A shutdown asked for outside the set-up starts at once.
    log.Clear();
    m->BeginShutdownVR();
    EXPECT_TRUE(log.Contains("PSVRMGR:: SHUTDOWNVR COROUTINE STARTED"));
    m->SetupHmdDevice();
    EXPECT_TRUE(log.Contains("PSVRMGR:: SETUPHMDDEVICE CALLED"));
}

// The hold timer runs on scaled time, fires once when it passes one second, and is armed again by
// the release.
TEST(PSVRManager, AHoldRecentresOncePastOneSecond) {
    struct Case {
        double hold;
        float timeScale;
        int recentres;
    };
    // Half a second is too short; 1.5 s and 3 s both give one recentre, so a long hold does not
    // repeat; 3 s with time frozen gives none, because the timer never advances.
    const Case cases[] = {{0.5, 1.0f, 0}, {1.5, 1.0f, 1}, {3.0, 1.0f, 1}, {3.0, 0.0f, 0}};
    for (const Case& c : cases) {
        StartWorld w(2);
        w.scenes.LoadScene(0);
        w.world.RunFrame();
        w.Listen();
        // Set only after the world is built, since its constructor puts the scale back to 1.
        Time::SetTimeScale(c.timeScale);
        const double start = w.timeline->duration();
        w.timeline->Press(start + 0.1, "left.start").Release(start + 0.1 + c.hold, "left.start");
        double raisedAt = -1.0;
        const double t0 = Time::unscaledTimeAsDouble();
        // Runs 0.5 s beyond the hold. The press comes 0.1 s in, which leaves about 0.4 s for the
        // release to be seen.
        for (int i = 0; i < static_cast<int>((c.hold + 0.5) * 90.0); ++i) {
            const int before = w.recentres;
            w.world.RunFrame();
            // Measured on the unscaled clock to the frame: 0.1 s before the press plus the
            // one-second hold gives the 1.1 s expected below.
            if (w.recentres != before) raisedAt = Time::unscaledTimeAsDouble() - t0;
        }
        Time::SetTimeScale(1.0f);
        EXPECT_EQ(w.recentres, c.recentres) << "hold " << c.hold << " at time scale " << c.timeScale;
        if (c.recentres == 1) {
            EXPECT_NEAR(raisedAt, 1.1, 0.05) << c.hold;
        }
        // Holds in all four cases, including the hold that never fired.
        EXPECT_TRUE(w.Manager()->canRecentre);
        EXPECT_EQ(w.Manager()->recentreTimer, 0.0f);
    }
}

TEST(PSVRManager, LoadVROnStartLoadsTheDeviceAgain) {
    LogCapture log;
    StartWorld w(2);
    w.scenes.LoadScene(0);
    // Nine frames are enough for the set-up to end, so the shutdown below starts at once and is
    // not deferred.
    w.RunSeconds(0.1);
    w.Manager()->BeginShutdownVR();
    w.RunSeconds(0.1);
    ASSERT_FALSE(w.input.xr().enabled());
    log.Clear();
    // The test does not call the manager here; the new component asks for the set-up by itself
    // when it starts.
    w.world.CreateObject("Reload").AddComponent<ZELT::PSVR::LoadVROnStart>();
    w.RunSeconds(0.1);
    EXPECT_TRUE(log.Contains("PSVRMGR:: SETUPVR COROUTINE STARTED"));
    EXPECT_TRUE(w.input.xr().enabled());
}

// The static unlock call works only between the manager's first frame and its destruction. Outside
// that span it returns without logging and without failing.
TEST(Trophies, UnlockNeedsALiveManagerFromItsFirstFrame) {
    LogCapture log;
    engine::World world;
    ZELT::PSVR::TrophyManager::TryUnlock(3);
    EXPECT_FALSE(log.Contains("TrophyID Unlocked"));

    engine::Object& o = world.CreateObject("Trophies");
    o.AddComponent<ZELT::PSVR::TrophyManager>();
    engine::Object& trigger = world.CreateObject("Trigger");
    auto& onEnable = trigger.AddComponent<ZELT::PSVR::TriggerTrophyOnEnable>();
    onEnable.trophyId = 7;
    EXPECT_FALSE(log.Contains("TrophyID Unlocked: 7")) << "before the manager's first frame";
    world.RunFrame();
    // Each off and on pair fires the trigger again. Two pairs give exactly two log lines, so an id
    // already unlocked is not filtered out.
    trigger.SetActive(false);
    trigger.SetActive(true);
    trigger.SetActive(false);
    trigger.SetActive(true);
    EXPECT_EQ(log.Count("TrophyID Unlocked: 7"), 2);
    ZELT::PSVR::TrophyManager::TryUnlock(11);
    EXPECT_TRUE(log.Contains("TrophyID Unlocked: 11"));

    // The frame after the request completes the destruction, and the static instance must be null
    // again by then.
    world.Destroy(o);
    world.RunFrame();
    EXPECT_EQ(ZELT::PSVR::TrophyManager::Instance(), nullptr);
    ZELT::PSVR::TrophyManager::TryUnlock(5);
    EXPECT_FALSE(log.Contains("TrophyID Unlocked: 5"));
}

}  // namespace
