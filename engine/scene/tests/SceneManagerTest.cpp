/*
 * Runs a SceneManager and its World one frame at a time and checks in which frame loads,
 * activations and unloads take effect. Probe components and the two scene event delegates append
 * lines to a shared log, which the fixture owns and publishes through a file-wide pointer. Take
 * drains that log, so a comparison covers just the lines written since the previous drain. A
 * request for a scene in the build list does its work in later RunFrame calls, so the number of
 * frames run between two checks is itself part of what is tested.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Files.h"
#include "engine/runtime/Time.h"

namespace {

using namespace engine;

// What the probes saw, one line per hook: "<frame> <hook> <object>".
std::vector<std::string>* gLog = nullptr;

// The frame number in front makes an expected line such as "23 Awake Menu" pin the frame as well
// as the order. Nothing is written while the pointer is null, that is, outside the life of a
// fixture.
void Note(const std::string& line) {
    if (gLog) gLog->push_back(std::to_string(Time::frameCount()) + " " + line);
}

// Writes its life cycle hooks to the log under a label. With lookFor set, Awake also records
// whether that path can be found at that moment, as in "Menu sees Menu/Button".
class Probe : public Component {
public:
    explicit Probe(std::string label, std::string lookFor = {})
        : label_(std::move(label)), lookFor_(std::move(lookFor)) {}
    void Awake() override {
        Note("Awake " + label_);
        // Every object of a scene exists before the first Awake of that scene.
        if (!lookFor_.empty()) Note(label_ + (world().Find(lookFor_) ? " sees " : " misses ") + lookFor_);
    }
    void OnEnable() override { Note("OnEnable " + label_); }
    void Start() override { Note("Start " + label_); }
    void OnDisable() override { Note("OnDisable " + label_); }
    void OnDestroy() override { Note("OnDestroy " + label_); }

private:
    std::string label_;
    std::string lookFor_;
};

// The framework loader's way of waiting: poll every frame, allow activation at exactly 0.9.
class Loader : public Component {
public:
    // Loads a scene, lets it activate and unloads it again, storing the frame number at each stage
    // for the test to compare afterwards.
    Routine LoadAdditive(int buildIndex) {
        AsyncOperation op = SceneManager::Current().LoadSceneAsync(buildIndex, LoadSceneMode::Additive);
        op.SetAllowSceneActivation(false);
        requestFrame = Time::frameCount();
        while (!op.isDone()) {
            // The exact float comparison holds because a waiting load reports precisely 0.9f. The
            // second condition keeps allowFrame at the first frame that saw 0.9, since the branch
            // is closed once activation is allowed.
            if (op.progress() == 0.9f && !op.allowSceneActivation()) {
                allowFrame = Time::frameCount();
                op.SetAllowSceneActivation(true);
            }
            // The load advances only as the world runs frames, so the loop has to give up the
            // frame here or it would never end.
            co_await NextFrame{};
        }
        doneFrame = Time::frameCount();
        AsyncOperation unload = SceneManager::Current().UnloadSceneAsync(buildIndex);
        // A named wait: GCC 12 destroys a temporary awaited operand twice when its lambda
        // captures an object with a destructor.
        WaitUntil unloaded{[unload] { return unload.isDone(); }};
        co_await unloaded;
        unloadedFrame = Time::frameCount();
    }
    // Each stays -1 until its stage is reached; the test's wait depends on that, as it ends once
    // unloadedFrame is no longer negative.
    int64_t requestFrame = -1, allowFrame = -1, doneFrame = -1, unloadedFrame = -1;
};

class SceneManagerTest : public ::testing::Test {
protected:
    // Registers scenes at 0, 1, 2 and 5. The gap at 3 and 4 is needed by the build list test, and
    // scene 5 exists to fail.
    SceneManagerTest() {
        gLog = &log_;
        scenes_.AddToBuild(0, "Boot",
                           [](World& w, Scene) { w.CreateObject("Bootstrap").AddComponent<Probe>("Bootstrap"); });
        scenes_.AddToBuild(1, "Loading", [](World& w, Scene) {
            w.CreateObject("LoaderGraphic").AddComponent<Probe>("LoaderGraphic");
        });
        scenes_.AddToBuild(2, "MainMenu", [](World& w, Scene) {
            Object& menu = w.CreateObject("Menu");
            // The button is created only after this probe is added, so an Awake run straight from
            // AddComponent would log "misses". Logging "sees" shows that Awake waits until the
            // builder has finished.
            menu.AddComponent<Probe>("Menu", "Menu/Button");
            w.CreateObject("Button", &menu.transform()).AddComponent<Probe>("Button");
        });
        scenes_.AddToBuild(5, "Broken", [](World& w, Scene) {
            // One object is made before the throw so that a test can check that a half-built scene
            // leaves nothing behind.
            w.CreateObject("HalfBuilt").AddComponent<Probe>("HalfBuilt");
            throw std::runtime_error("missing runway data");
        });
        scenes_.sceneLoaded.Add(Delegate<Scene, LoadSceneMode>([this](Scene s, LoadSceneMode m) {
            Note(std::string("sceneLoaded ") + s.name() + (m == LoadSceneMode::Single ? " single" : " additive"));
        }));
        scenes_.sceneUnloaded.Add(Delegate<Scene>([](Scene s) { Note("sceneUnloaded " + s.name()); }));
    }
    // Runs before the members are destroyed, so a hook fired while world_ goes away finds a null
    // pointer and writes nothing.
    ~SceneManagerTest() override { gLog = nullptr; }

    // The log lines since the last call.
    std::vector<std::string> Take() {
        // Swapping with an empty vector hands over the lines and empties log_ in one step, while
        // gLog keeps pointing at the same vector.
        std::vector<std::string> out;
        out.swap(log_);
        return out;
    }

    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> names;
        for (const Scene& s : scenes_.LoadedScenes()) names.push_back(s.name());
        return names;
    }

    // Loads scene 0, runs the one frame that completes it and throws away the lines this produced.
    // The frame count is then 1, which is where the literal frame numbers in the tests start from.
    void Boot() {
        scenes_.LoadScene(0);
        world_.RunFrame();
        Take();
    }

    // The order of these members matters: scenes_ is constructed from world_ and so must follow
    // it. Destruction runs the other way, so the manager goes before its world, and the log goes
    // last.
    std::vector<std::string> log_;
    World world_;
    SceneManager scenes_{world_};
};

using Lines = std::vector<std::string>;

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationThenUnloads) {
    Boot();
    ASSERT_EQ(Time::frameCount(), 1);
    AsyncOperation op = scenes_.LoadSceneAsync(2, LoadSceneMode::Additive);
    op.SetAllowSceneActivation(false);
    EXPECT_EQ(op.progress(), 0.0f);
    EXPECT_TRUE(op.scene().IsValid());
    EXPECT_FALSE(op.scene().isLoaded());

    world_.RunFrame();  // frame 2
    EXPECT_EQ(op.progress(), 0.45f);
    // Twenty waiting frames show that a held load neither creeps past 0.9 nor activates by itself.
    for (int i = 0; i < 20; ++i) {
        world_.RunFrame();  // frames 3 to 22: loaded, waiting
        EXPECT_EQ(op.progress(), 0.9f);
        EXPECT_FALSE(op.isDone());
    }
    EXPECT_EQ(world_.Find("Menu"), nullptr);  // nothing of the scene exists before activation
    EXPECT_EQ(LoadedNames(), (Lines{"Boot"}));
    EXPECT_TRUE(Take().empty());

    op.SetAllowSceneActivation(true);
    world_.RunFrame();  // frame 23: activated
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_FALSE(op.failed());
    ASSERT_NE(world_.Find("Menu/Button"), nullptr);
    // Awake and OnEnable run as a pair for each object, parent first. sceneLoaded follows, and
    // only then the Start calls, so a listener of the event runs before any Start of the new
    // scene.
    EXPECT_EQ(Take(),
              (Lines{"23 Awake Menu", "23 Menu sees Menu/Button", "23 OnEnable Menu", "23 Awake Button",
                     "23 OnEnable Button", "23 sceneLoaded MainMenu additive", "23 Start Menu", "23 Start Button"}));
    EXPECT_EQ(LoadedNames(), (Lines{"Boot", "MainMenu"}));
    EXPECT_EQ(scenes_.GetActiveScene().name(), "Boot");  // an additive load keeps the active scene
    // Kept from before the unload, so that the same value can be seen to turn invalid afterwards.
    const Scene menu = scenes_.GetSceneByBuildIndex(2);
    EXPECT_TRUE(menu == op.scene());
    EXPECT_EQ(menu.rootCount(), 1);
    EXPECT_EQ(world_.Find("Menu")->scene(), menu.handle());

    AsyncOperation unload = scenes_.UnloadSceneAsync(2);
    ASSERT_TRUE(unload.valid());
    EXPECT_FALSE(unload.isDone());
    EXPECT_TRUE(scenes_.UnloadSceneAsync("MainMenu").valid());  // the same unload, asked again
    // Asking for the unload destroys nothing yet; the objects stay until the next frame.
    EXPECT_NE(world_.Find("Menu"), nullptr);
    world_.RunFrame();  // frame 24
    EXPECT_TRUE(unload.isDone());
    EXPECT_EQ(world_.Find("Menu"), nullptr);
    EXPECT_FALSE(menu.isLoaded());
    EXPECT_FALSE(menu.IsValid());
    // Both objects are disabled before either is destroyed, and the event comes after the last
    // OnDestroy. It appears once although the unload was asked for twice.
    EXPECT_EQ(Take(), (Lines{"24 OnDisable Menu", "24 OnDisable Button", "24 OnDestroy Menu", "24 OnDestroy Button",
                             "24 sceneUnloaded MainMenu"}));
    EXPECT_EQ(LoadedNames(), (Lines{"Boot"}));

    // Unloading what is not loaded is done at once; the last loaded scene may not go.
    const AsyncOperation again = scenes_.UnloadSceneAsync(2);
    EXPECT_TRUE(again.valid());
    EXPECT_TRUE(again.isDone());
    const LogCapture capture;
    // A refused unload returns an operation that is not valid, unlike the finished one returned
    // just above for a scene that was not loaded.
    EXPECT_FALSE(scenes_.UnloadSceneAsync(0).valid());
    EXPECT_TRUE(capture.Contains("last loaded scene"));
}

// Repeats the load from inside a routine, to pin the frame in which a polling routine notices each
// step.
TEST_F(SceneManagerTest, RoutinePollingTheLoadSeesTheFrameByFrameTimeline) {
    Boot();
    Object& host = world_.CreateObject("Host");
    MarkPersistent(host);
    Loader& loader = host.AddComponent<Loader>();
    world_.RunFrame();  // frame 2
    loader.StartRoutine(loader.LoadAdditive(1));
    // StartRoutine has already run the routine up to its first wait, so requestFrame is set by
    // now. The request falls in frame 2, which puts the allowance in frame 4, the activation in 5
    // and the finished unload in 6.
    const int64_t asked = loader.requestFrame;
    ASSERT_TRUE(world_.RunUntil([&] { return loader.unloadedFrame >= 0; }, 50));
    // Frame after the request: 0.45; the next: 0.9 (the routine allows activation); the next:
    // activation, seen by the routine in the same frame; the unload asked then completes a frame later.
    EXPECT_EQ(loader.allowFrame, asked + 2);
    EXPECT_EQ(loader.doneFrame, asked + 3);
    EXPECT_EQ(loader.unloadedFrame, asked + 4);
    const Lines lines = Take();
    // Whole lines are searched for, so the frame number has to match as well as the event.
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::to_string(asked + 3) + " Awake LoaderGraphic"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::to_string(asked + 4) + " sceneUnloaded Loading"), lines.end());
}

TEST_F(SceneManagerTest, SingleLoadsReplaceEveryLoadedSceneButPersistentObjectsSurvive) {
    Boot();
    Object& keeper = world_.CreateObject("Keeper");
    keeper.AddComponent<Probe>("Keeper");
    MarkPersistent(keeper);
    // The handle can tell later whether the object still exists, which the plain reference cannot.
    const Handle<Object> keeperHandle(keeper);
    scenes_.LoadScene(1, LoadSceneMode::Additive);
    world_.RunFrame();
    EXPECT_EQ(LoadedNames(), (Lines{"Boot", "Loading"}));
    Take();

    // No mode is passed, and the checks below show that the load then replaces every loaded scene,
    // as a single load does.
    AsyncOperation op = scenes_.LoadSceneAsync("MainMenu");
    world_.RunFrames(2);
    EXPECT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());  // activation allowed: it comes one step after 0.9
    world_.RunFrame();
    ASSERT_TRUE(op.isDone());
    EXPECT_EQ(LoadedNames(), (Lines{"MainMenu"}));
    EXPECT_EQ(scenes_.GetActiveScene().name(), "MainMenu");
    EXPECT_EQ(world_.Find("Bootstrap"), nullptr);
    EXPECT_EQ(world_.Find("LoaderGraphic"), nullptr);
    const Lines lines = Take();
    // The old scenes are gone before the new scene wakes.
    const auto at = [&](const std::string& what) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(what) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    EXPECT_GE(at("OnDestroy Bootstrap"), 0);
    EXPECT_LT(at("sceneUnloaded Boot"), at("sceneUnloaded Loading"));
    EXPECT_LT(at("sceneUnloaded Loading"), at("Awake Menu"));
    EXPECT_LT(at("Awake Menu"), at("sceneLoaded MainMenu single"));

    // Objects made now go to the active scene; after more single loads the keeper is still there.
    EXPECT_EQ(world_.CreateObject("Loose").scene(), scenes_.GetActiveScene().handle());
    // MainMenu is active at the start, so with the order 0, 2, 1 each load switches to a different
    // scene. LoadScene needs one frame, where LoadSceneAsync took three above.
    for (int index : {0, 2, 1}) {
        scenes_.LoadScene(index);
        world_.RunFrame();
        EXPECT_EQ(scenes_.sceneCount(), 1);
        EXPECT_EQ(scenes_.GetActiveScene().buildIndex(), index);
    }
    // It was created while MainMenu was active, so it belonged to that scene and went with the
    // first of these loads.
    EXPECT_EQ(world_.Find("Loose"), nullptr);
    EXPECT_TRUE(keeperHandle);
    EXPECT_TRUE(keeper.activeInHierarchy());
    // Surviving means that no hook ran at all: the keeper was not disabled, destroyed or woken a
    // second time since the last drain.
    for (const std::string& line : Take()) EXPECT_EQ(line.find("Keeper"), std::string::npos) << line;
}

// Covers two kinds of failure: a request for an unknown scene fails on the spot, while a builder
// that throws fails later, when the scene is activated.
TEST_F(SceneManagerTest, UnknownScenesAndFailingBuildersAreClearErrors) {
    Boot();
    {
        const LogCapture capture;
        // The operation comes back already finished and failed without a frame being run, so a
        // caller that polls isDone does not wait forever.
        const AsyncOperation op = scenes_.LoadSceneAsync(42);
        EXPECT_TRUE(op.isDone());
        EXPECT_TRUE(op.failed());
        EXPECT_NE(op.error().find("build index 42"), std::string::npos) << op.error();
        EXPECT_NE(op.error().find("not in the build list"), std::string::npos) << op.error();
        EXPECT_TRUE(capture.Contains("build index 42"));
        EXPECT_FALSE(scenes_.LoadScene("Nowhere").IsValid());
        EXPECT_TRUE(capture.Contains("\"Nowhere\""));
        EXPECT_TRUE(scenes_.UnloadSceneAsync(-3).failed());
    }

    const LogCapture capture;
    const AsyncOperation broken = scenes_.LoadSceneAsync(5, LoadSceneMode::Additive);
    // The third frame is the activation, where the builder runs and throws. The exception does not
    // leave RunFrames; its text ends up in the operation's error.
    world_.RunFrames(3);
    EXPECT_TRUE(broken.isDone());
    EXPECT_TRUE(broken.failed());
    EXPECT_NE(broken.error().find("missing runway data"), std::string::npos);
    EXPECT_TRUE(capture.Contains("\"Broken\""));
    EXPECT_EQ(world_.Find("HalfBuilt"), nullptr);  // what the builder made is taken away again
    EXPECT_EQ(LoadedNames(), (Lines{"Boot"}));
    EXPECT_EQ(scenes_.GetActiveScene().name(), "Boot");
    // The world has to keep running normally after the failed load.
    world_.RunFrame();

    // Refused in turn: an index already taken, a name already taken although index 7 is free, a
    // negative index, and a null builder.
    EXPECT_THROW(scenes_.AddToBuild(2, "Other", [](World&, Scene) {}), std::invalid_argument);
    EXPECT_THROW(scenes_.AddToBuild(7, "Boot", [](World&, Scene) {}), std::invalid_argument);
    EXPECT_THROW(scenes_.AddToBuild(-1, "Negative", [](World&, Scene) {}), std::invalid_argument);
    EXPECT_THROW(scenes_.AddToBuild(8, "NoBuilder", nullptr), std::invalid_argument);
}

TEST_F(SceneManagerTest, ActiveSceneBuildListAndEnumeration) {
    // Before any load the world's own scene is listed.
    EXPECT_EQ(LoadedNames(), (Lines{"Untitled"}));
    EXPECT_EQ(scenes_.GetActiveScene().buildIndex(), -1);
    // The highest registered index is 5, so the count is 6 although only four scenes are
    // registered.
    EXPECT_EQ(scenes_.sceneCountInBuildSettings(), 6);
    EXPECT_TRUE(scenes_.IsInBuild(5));
    EXPECT_FALSE(scenes_.IsInBuild(3));
    EXPECT_EQ(scenes_.BuildSceneName(1), "Loading");
    EXPECT_EQ(scenes_.BuildIndexOf("MainMenu"), 2);
    EXPECT_FALSE(scenes_.BuildSceneName(4).has_value());

    const Scene boot = scenes_.LoadScene(0);
    EXPECT_TRUE(boot.IsValid());
    EXPECT_FALSE(boot.isLoaded());  // a load completes at the next step
    world_.RunFrame();
    EXPECT_TRUE(boot.isLoaded());
    scenes_.LoadScene(2, LoadSceneMode::Additive);
    scenes_.LoadScene(1, LoadSceneMode::Additive);
    world_.RunFrame();
    // The order is that of loading, not of build index, and both additive loads completed in the
    // same frame.
    EXPECT_EQ(LoadedNames(), (Lines{"Boot", "MainMenu", "Loading"}));
    EXPECT_EQ(scenes_.GetSceneAt(1).name(), "MainMenu");
    // Three scenes are loaded, so 3 is one past the end; the answer is an invalid Scene, not an
    // exception.
    EXPECT_FALSE(scenes_.GetSceneAt(3).IsValid());
    EXPECT_EQ(scenes_.GetSceneByName("Loading").buildIndex(), 1);

    ASSERT_TRUE(scenes_.SetActiveScene(scenes_.GetSceneByName("Loading")));
    // The active scene decides where new objects go, which ties the spinner to Loading and lets
    // the unload below remove it.
    EXPECT_EQ(world_.CreateObject("Spinner").scene(), scenes_.GetSceneByName("Loading").handle());
    // Unloading the active scene makes the first loaded scene active.
    scenes_.UnloadSceneAsync("Loading");
    world_.RunFrame();
    EXPECT_EQ(scenes_.GetActiveScene().name(), "Boot");
    EXPECT_EQ(world_.Find("Spinner"), nullptr);
    const LogCapture capture;
    // The scene has been unloaded, so it cannot become active; a refusal leaves the current active
    // scene in place.
    EXPECT_FALSE(scenes_.SetActiveScene(scenes_.GetSceneByName("Loading")));
    EXPECT_FALSE(scenes_.SetActiveScene(Scene()));
    EXPECT_EQ(scenes_.GetActiveScene().name(), "Boot");
}

TEST_F(SceneManagerTest, UnloadUnusedAssetsDropsWhatNobodyHolds) {
    // The process id keeps test runs that overlap on one machine out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("shuttle-scene-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    WriteFileAtomically(root / "a.txt", std::string_view("A"));
    WriteFileAtomically(root / "b.txt", std::string_view("B"));
    ::setenv("SHUTTLE_ASSETS_DIR", root.c_str(), 1);
    // The reset comes after the variable is set, so that the default store used below reads from
    // the new folder.
    AssetStore::ResetDefault();
    // This result is kept while the one for "b" is dropped at once, which leaves "b" held by
    // nothing but the cache.
    const auto held = AssetStore::Default().LoadText("a");
    (void)AssetStore::Default().LoadText("b");
    EXPECT_EQ(AssetStore::Default().CachedCount(), 2u);

    const AsyncOperation op = scenes_.UnloadUnusedAssets();
    EXPECT_FALSE(op.isDone());
    world_.RunFrame();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(AssetStore::Default().CachedCount(), 1u);
    EXPECT_EQ(AssetStore::Default().LoadText("a"), held);

    // Resetting here keeps later tests from getting a store that still caches files of the folder
    // removed below.
    AssetStore::ResetDefault();
    ::unsetenv("SHUTTLE_ASSETS_DIR");
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

TEST_F(SceneManagerTest, TimeSinceLevelLoadRestartsWhenASceneLoads) {
    // Half a second is exact in binary floating point, so three frames add up to exactly 1.5
    // without rounding.
    world_.SetFrameDelta(0.5f);
    Boot();
    world_.RunFrames(3);
    EXPECT_GE(engine::Time::timeSinceLevelLoad(), 1.5f);
    // An additive load restarts the clock too: it reads 0 in the frame that completes the load and
    // 0.5 one frame later.
    scenes_.LoadScene(2, engine::LoadSceneMode::Additive);
    world_.RunFrame();  // the load completes in this frame
    EXPECT_FLOAT_EQ(engine::Time::timeSinceLevelLoad(), 0.0f);
    world_.RunFrame();
    EXPECT_FLOAT_EQ(engine::Time::timeSinceLevelLoad(), 0.5f);
}

}  // namespace
