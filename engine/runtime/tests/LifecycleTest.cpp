// The order of the hooks, as a transcript per scenario.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "engine/runtime/tests/Transcript.h"

namespace engine {
namespace {

using testing::OrderedRecorder;
using testing::Recorder;
using testing::Transcript;
using Lines = std::vector<std::string>;

// Runs small scenarios against a fresh world and compares the lines the hooks write, step by step,
// with an expected list. Each step acts through the shared context, which hands on the world, the
// transcript and the objects made so far, so a later step can find them by name. The transcript is
// emptied after each step, and a line therefore counts only for the step that caused it. Tests
// after the table cover what a fixed list shows badly: creation in a batch, throwing hooks and
// hooks that change their own object.
struct Ctx {
    World& world;
    Transcript& t;
    std::map<std::string, Object*> objects;
    // The map keeps a plain pointer and is not updated on destruction, so a name must not be used
    // in a step after its object is gone.
    Object& Make(const std::string& name, Object* parent = nullptr) {
        Object& o = parent ? world.CreateObject(name, &parent->transform()) : world.CreateObject(name);
        objects[name] = &o;
        return o;
    }
    // at() throws for a name that was never made, where the map's own operator[] would insert a
    // null pointer.
    Object& operator[](const std::string& name) { return *objects.at(name); }
};

// Adds a Recorder to its own object during its first Update.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    // Must be set before the first Update, which dereferences it. The test does so right after
    // AddComponent, as that runs only Awake and OnEnable.
    Transcript* transcript = nullptr;
    void Update() override {
        Recorder::Update();
        if (!spawned_) {
            // Limits this to one new component over the object's life; without the flag each frame
            // would add another Y.
            spawned_ = true;
            object().AddComponent<Recorder>(*transcript, "Y");
        }
    }

private:
    bool spawned_ = false;
};

// One action and the exact lines it must cause. An empty list is a check as well: the step must
// write nothing.
struct Step {
    std::function<void(Ctx&)> act;
    Lines expect;
};
struct Case {
    const char* name;
    std::vector<Step> steps;
};

void Frame(Ctx& c) { c.world.RunFrame(); }
// A frame for a component that has already started; its first frame has A.Start in front.
const Lines kFrameA = {"A.FixedUpdate", "A.Update", "A.LateUpdate"};

std::vector<Case> Cases() {
    return {
        {"added to an active object",
         {{[](Ctx& c) { c.Make("a").AddComponent<Recorder>(c.t, "A"); }, {"A.Awake", "A.OnEnable"}},
          {Frame, {"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
          {Frame, kFrameA}}},
        {"added to an inactive object, then activated",
         {{[](Ctx& c) {
               Object& o = c.Make("a");
               // Switched off before the component is added, so neither Awake nor OnEnable runs
               // until the later SetActive(true).
               o.SetActive(false);
               o.AddComponent<Recorder>(c.t, "A");
           },
           {}},
          {Frame, {}},
          {[](Ctx& c) { c["a"].SetActive(true); }, {"A.Awake", "A.OnEnable"}},
          {Frame, {"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}}}},
        {"a disabled component is created but not enabled or started",
         {{[](Ctx& c) {
               Object& o = c.Make("a");
               o.SetActive(false);
               // Disabling while the object is inactive comes before the wake-up, so activation
               // writes only A.Awake. On an active object the same call would follow OnEnable and
               // write A.OnDisable too.
               o.AddComponent<Recorder>(c.t, "A").SetEnabled(false);
               o.SetActive(true);
           },
           {"A.Awake"}},
          {Frame, {}},
          {[](Ctx& c) { c["a"].GetComponent<Recorder>()->SetEnabled(true); }, {"A.OnEnable"}},
          {Frame, {"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}}}},
        {"deactivation disables; reactivation enables without a second creation or start",
         {{[](Ctx& c) { c.Make("a").AddComponent<Recorder>(c.t, "A"); }, {"A.Awake", "A.OnEnable"}},
          {Frame, {"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
          {[](Ctx& c) { c["a"].SetActive(false); }, {"A.OnDisable"}},
          {Frame, {}},
          {[](Ctx& c) { c["a"].SetActive(true); }, {"A.OnEnable"}},
          {Frame, kFrameA}}},
        {"destruction waits for the end of the frame and runs once",
         {{[](Ctx& c) { c.Make("a").AddComponent<Recorder>(c.t, "A"); }, {"A.Awake", "A.OnEnable"}},
          {[](Ctx& c) {
               Destroy(c["a"]);
               // The second call must add nothing: the frame below shows one OnDisable and one
               // OnDestroy. It also shows that the doomed object still starts and updates in that
               // frame.
               Destroy(c["a"]);
           },
           {}},
          {Frame, {"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}},
          {Frame, {}}}},
        {"a component that never woke is destroyed silently",
         {{[](Ctx& c) {
               Object& o = c.Make("a");
               o.SetActive(false);
               o.AddComponent<Recorder>(c.t, "A");
               // No A.OnDestroy is expected, since the hooks that end a component run only if its
               // Awake has run.
               Destroy(o);
           },
           {}},
          {Frame, {}}}},
        {"a disabled component is destroyed without a second disable",
         {{[](Ctx& c) {
               // The object is active, so OnEnable has run before the disable; its OnDisable comes
               // here and the frame end adds only OnDestroy.
               c.Make("a").AddComponent<Recorder>(c.t, "A").SetEnabled(false);
               Destroy(c["a"]);
           },
           {"A.Awake", "A.OnEnable", "A.OnDisable"}},
          {Frame, {"A.OnDestroy"}}}},
        {"destroying a parent destroys its children: all disables, then all destructions",
         {{[](Ctx& c) {
               c.Make("p").AddComponent<Recorder>(c.t, "P");
               // The child is made second, so P comes before C in each phase. A phase runs for
               // both components before the next begins, which is why P.Start is followed by
               // C.Start and not by P.FixedUpdate.
               c.Make("c", &c["p"]).AddComponent<Recorder>(c.t, "C");
           },
           {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}},
          {Frame,
           {"P.Start", "C.Start", "P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update", "P.LateUpdate",
            "C.LateUpdate"}},
          {[](Ctx& c) { Destroy(c["p"]); }, {}},
          {Frame,
           {"P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
            "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}}}},
        {"a parent's deactivation reaches its children; a child off by itself stays off",
         {{[](Ctx& c) {
               c.Make("p").AddComponent<Recorder>(c.t, "P");
               c.Make("c", &c["p"]).AddComponent<Recorder>(c.t, "C");
               c.Make("d", &c["p"]).AddComponent<Recorder>(c.t, "D");
               // d has its own flag off before the parent changes, so neither the parent's
               // deactivation nor its reactivation writes a line for D.
               c["d"].SetActive(false);
           },
           {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable", "D.OnDisable"}},
          {[](Ctx& c) { c["p"].SetActive(false); }, {"P.OnDisable", "C.OnDisable"}},
          {[](Ctx& c) { c["p"].SetActive(true); }, {"P.OnEnable", "C.OnEnable"}}}},
        {"a component added during the frame update starts in the next frame",
         {{[](Ctx& c) {
               // Y wakes in the middle of A.Update, yet has no LateUpdate in that frame; its Start
               // opens the next one, ahead of all updates.
               auto& s = c.Make("a").AddComponent<Spawner>(c.t, "A");
               s.transcript = &c.t;
           },
           {"A.Awake", "A.OnEnable"}},
          {Frame, {"A.Start", "A.FixedUpdate", "A.Update", "Y.Awake", "Y.OnEnable", "A.LateUpdate"}},
          {Frame,
           {"Y.Start", "A.FixedUpdate", "Y.FixedUpdate", "A.Update", "Y.Update", "A.LateUpdate", "Y.LateUpdate"}}}},
        {"immediate destruction runs the hooks at once",
         {{[](Ctx& c) { c.Make("a").AddComponent<Recorder>(c.t, "A"); }, {"A.Awake", "A.OnEnable"}},
          {[](Ctx& c) { DestroyImmediate(c["a"]); }, {"A.OnDisable", "A.OnDestroy"}},
          {Frame, {}}}},
        {"destroying one component leaves its object",
         {{[](Ctx& c) {
               Object& o = c.Make("a");
               o.AddComponent<Recorder>(c.t, "A");
               o.AddComponent<Recorder>(c.t, "B");
               // GetComponent returns the first match, which is A. B shares the object and goes on
               // updating in the last frame.
               Destroy(*o.GetComponent<Recorder>());
           },
           {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}},
          {Frame,
           {"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
            "B.LateUpdate", "A.OnDisable", "A.OnDestroy"}},
          {Frame, {"B.FixedUpdate", "B.Update", "B.LateUpdate"}}}},
        {"a deferred activation batch wakes everything when it ends, component by component",
         {{[](Ctx& c) {
               // The batch lasts as long as this variable. It ends when the lambda returns, after
               // the "batch end" line, and only then do the two components wake. Without a name
               // the batch would end on this line.
               auto batch = c.world.DeferActivation();
               c.Make("a").AddComponent<Recorder>(c.t, "A");
               c.Make("b").AddComponent<Recorder>(c.t, "B");
               c.t.Add("batch end");
           },
           {"batch end", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}}}},
        {"application end: quit notice, then disable and destruction",
         {{[](Ctx& c) { c.Make("a").AddComponent<Recorder>(c.t, "A"); }, {"A.Awake", "A.OnEnable"}},
          {Frame, {"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
          {[](Ctx& c) { c.world.Shutdown(); }, {"A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy"}},
          {Frame, {}}}},
        {"execution order first, then scene order, then creation order",
         {{[](Ctx& c) {
               // Created first but expected fourth: order -10 puts early in front, the three with
               // order 0 follow by scene, and 10 puts last at the end. Within the default scene b
               // precedes a because it was created earlier, not by name.
               c.world.CreateObject("late-scene", 2).AddComponent<OrderedRecorder>(c.t, "scene2", 0);
               c.world.CreateObject("b").AddComponent<OrderedRecorder>(c.t, "b", 0);
               c.world.CreateObject("a").AddComponent<OrderedRecorder>(c.t, "a", 0);
               c.world.CreateObject("early").AddComponent<OrderedRecorder>(c.t, "early", -10);
               c.world.CreateObject("last").AddComponent<OrderedRecorder>(c.t, "last", 10);
           },
           {}},
          {Frame, {"early", "b", "a", "scene2", "last"}}}},
    };
}

TEST(Lifecycle, TranscriptTable) {
    for (const Case& tc : Cases()) {
        SCOPED_TRACE(tc.name);
        Transcript t;  // outlives the world, which writes to it when it shuts down
        World world;
        // Set anew for each case because it is static. With another step length a frame could hold
        // no FixedUpdate or several, and the expected lists would not match.
        Time::SetFixedDeltaTime(world.frameDelta());  // exactly one physics step per frame
        Ctx ctx{world, t, {}};
        for (size_t i = 0; i < tc.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            tc.steps[i].act(ctx);
            // Take also empties the transcript, so the next step starts with no lines.
            EXPECT_EQ(t.Take(), tc.steps[i].expect);
        }
    }
}

// A creation hook can find every object of the batch, wherever it was made.
TEST(Lifecycle, DeferredActivationLetsCreationSeeTheWholeBatch) {
    struct Peer : Component {
        std::string wanted;
        bool found = false;
        // An empty result is possible only if the object named by wanted does not exist yet when
        // this runs.
        void Awake() override { found = world().Find(wanted) != nullptr; }
    };
    World world;
    Peer* first = nullptr;
    {
        auto batch = world.DeferActivation();
        first = &world.CreateObject("first").AddComponent<Peer>();
        // Set after AddComponent, which works only because the batch holds Awake back. Without it
        // Awake would run inside AddComponent, before this name is set and before "second" is
        // made.
        first->wanted = "second";
        world.CreateObject("second");
    }
    EXPECT_TRUE(first->found);
}

// A hook that throws is logged and the loop goes on, other components included.
TEST(Lifecycle, ThrowingHookIsLoggedAndTheLoopGoesOn) {
    struct Thrower : Component {
        int updates = 0;
        void Update() override {
            // Counted before the throw, so three updates in three frames show that a throwing
            // component is neither disabled nor skipped later.
            ++updates;
            throw std::runtime_error("Audio not set in Thrower");
        }
    };
    struct Counter : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    LogCapture log;
    World world;
    auto& thrower = world.CreateObject("t").AddComponent<Thrower>();
    auto& counter = world.CreateObject("c").AddComponent<Counter>();
    world.RunFrames(3);
    EXPECT_EQ(thrower.updates, 3);
    EXPECT_EQ(counter.updates, 3);
    // One entry per throw: a repeated message is not merged with the earlier ones.
    EXPECT_EQ(log.Count("Audio not set in Thrower"), 3);
}

// Hooks that disable, destroy or deactivate their own object mid-frame.
TEST(Lifecycle, SelfChangesInsideHooksAreSafe) {
    struct SelfDestroyer : Component {
        Transcript* t = nullptr;
        void Update() override {
            t->Add("Update");
            DestroyImmediate(object());
            // Still reads the member t after the component was destroyed. This works because
            // destruction runs OnDestroy at once but keeps the memory until the end of the frame.
            t->Add("after");
        }
        void OnDestroy() override { t->Add("OnDestroy"); }
    };
    struct SelfDeactivator : Component {
        Transcript* t = nullptr;
        // The object is inactive by the time OnEnable would be due, so that hook is never called.
        // Awake runs inside AddComponent, before the test assigns t, and must not use it.
        void Awake() override { object().SetActive(false); }
        void OnEnable() override { t->Add("OnEnable"); }
    };
    Transcript t;
    World world;
    world.CreateObject("a").AddComponent<SelfDestroyer>().t = &t;
    Object& b = world.CreateObject("b");
    b.AddComponent<SelfDeactivator>().t = &t;
    // The second frame shows that the destroyed component gets no further Update.
    world.RunFrames(2);
    EXPECT_EQ(t.Take(), (Lines{"Update", "OnDestroy", "after"}));
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(world.Find("a"), nullptr);
}

}  // namespace
}  // namespace engine
