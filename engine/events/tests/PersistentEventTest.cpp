// Responses written as data: binding at load, raising in order, targets resolved at raise time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/events/PersistentEvent.h"

namespace demo {

// Every call lands in one journal, so the order across targets shows.
std::vector<std::string>& Journal() {
    // A function-local static is built on the first call and then shared by the whole process.
    // Lines from one test would leak into the next, so the fixture clears it before each test.
    static std::vector<std::string> lines;
    return lines;
}

// A target with one operation per argument kind: bool, string, int, float and none, the last one
// const. Each writes the object's name and the argument it received, so a journal line proves both
// the target and the converted value. std::to_string prints a float with six decimals, so 2
// appears as "2.000000".
struct Door : engine::Component {
    void Open(bool open) { Journal().push_back(name() + ".Open(" + (open ? "true" : "false") + ")"); }
    void Label(const std::string& text) { Journal().push_back(name() + ".Label(" + text + ")"); }
    void Count(int n) { Journal().push_back(name() + ".Count(" + std::to_string(n) + ")"); }
    void Scale(float f) { Journal().push_back(name() + ".Scale(" + std::to_string(f) + ")"); }
    void Ping() const { Journal().push_back(name() + ".Ping()"); }
};

struct Loader : engine::Component {
    // Borrowed, not owned. While it is null, LoadScene just writes its journal line; one test sets
    // it to make the operation alter the event that is calling it.
    engine::PersistentEvent<>* rebind = nullptr;
    void LoadScene(int index) {
        Journal().push_back("Loader.LoadScene(" + std::to_string(index) + ")");
        // A response that replaces the event's calls while it is being raised.
        if (rebind) rebind->SetPersistentCalls({});
    }
};

struct Mission {
    std::string name;
    engine::PersistentEvent<> OnCompleteEvent;
};
SHUTTLE_JSON_RECORD(Mission, name, OnCompleteEvent)

void RegisterAll() {
    using engine::Bindables;
    // The strings are what JSON and PersistentCall use to find an operation, so renaming the C++
    // method changes nothing for stored data, while changing a string here breaks the calls that
    // name it.
    Bindables::Register<Door>("Test.Door", "Open", &Door::Open);
    Bindables::Register<Door>("Test.Door", "Label", &Door::Label);
    Bindables::Register<Door>("Test.Door", "Count", &Door::Count);
    Bindables::Register<Door>("Test.Door", "Scale", &Door::Scale);
    Bindables::Register<Door>("Test.Door", "Ping", &Door::Ping);
    // The registered type name differs from the C++ class name. Targets and calls must use
    // "Test.SceneLoader"; "Loader" is just the object's name in the tests.
    Bindables::Register<Loader>("Test.SceneLoader", "LoadScene", &Loader::LoadScene);
}

}  // namespace demo

namespace {

using demo::Journal;
using Lines = std::vector<std::string>;

class PersistentEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before every test, so in one process the same operations are registered repeatedly.
        // Registration therefore has to accept a repeat of an identical entry.
        demo::RegisterAll();
        Journal().clear();
    }
};

// Seven calls are loaded and five reach a target. "Rig/Gone" has no object and "Plain" has no
// Door, so those two are logged and passed over without stopping the calls behind them. The second
// half raises the same event again after the world has changed.
TEST_F(PersistentEvents, CallsRunInOrderThenListenersAndMissingTargetsAreSkipped) {
    engine::World world;
    engine::Object& rig = world.CreateObject("Rig");
    engine::Object& left = world.CreateObject("Left", &rig.transform());
    left.AddComponent<demo::Door>();
    left.SetActive(false);  // an inactive target is still reached
    world.CreateObject("Hatch").AddComponent<demo::Door>();
    world.CreateObject("Plain");  // no Door
    // Lives in another scene than the doors. The call reaches it through "@Test.SceneLoader",
    // which names a type instead of an object path.
    engine::Object& loader = world.CreateObject("Loader", engine::kPersistentScene);
    loader.AddComponent<demo::Loader>();

    const auto mission = engine::ReadJsonStrict<demo::Mission>(R"({"name": "m", "OnCompleteEvent": [
        {"target": "Hatch", "type": "Test.Door", "operation": "Ping"},
        {"target": "Rig/Left", "type": "Test.Door", "operation": "Open", "argument": true},
        {"target": "Rig/Gone", "type": "Test.Door", "operation": "Open", "argument": false},
        {"target": "Plain", "type": "Test.Door", "operation": "Count", "argument": 1},
        {"target": "Hatch", "type": "Test.Door", "operation": "Scale", "argument": 2},
        {"target": "Hatch", "type": "Test.Door", "operation": "Label", "argument": "T-31"},
        {"target": "@Test.SceneLoader", "type": "Test.SceneLoader", "operation": "LoadScene", "argument": 3}]})",
                                                               "m.json");
    // The parsed mission is const, so the listener is added to a copy. The copy must bring all
    // seven calls with it, skipped ones included, because loading does not look for targets.
    auto event = mission.OnCompleteEvent;
    EXPECT_EQ(event.GetPersistentEventCount(), 7);
    event.AddListener([] { Journal().push_back("listener"); });
    // Must exist before the raise, since the two skip messages are written during Invoke.
    engine::LogCapture log;
    event.Invoke();
    // The order is that of the JSON array, not of object creation, and the listener comes last.
    // The integer literal 2 has reached Scale as a float.
    EXPECT_EQ(Journal(), (Lines{"Hatch.Ping()", "Left.Open(true)", "Hatch.Scale(2.000000)", "Hatch.Label(T-31)",
                                "Loader.LoadScene(3)", "listener"}));
    // ASSERT, not EXPECT: the next lines index entries 0 and 1, which must not happen on a shorter
    // list.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "Call skipped: no object \"Rig/Gone\" for Rig/Gone -> Test.Door.Open(false)");
    EXPECT_EQ(log.Entries()[1].text, "Call skipped: \"Plain\" has no Test.Door for Plain -> Test.Door.Count(1)");

    // Resolved at every raise: a target made later is reached, one destroyed is not.
    Journal().clear();
    world.CreateObject("Gone", &rig.transform()).AddComponent<demo::Door>();
    engine::Destroy(world.Find("Hatch")->transform().object());
    world.RunFrame();
    event.Invoke();
    // All three Hatch calls drop out with the destroyed object, and Plain still has no Door.
    // "Rig/Gone" now resolves, so the call skipped in the first raise delivers its false.
    EXPECT_EQ(Journal(), (Lines{"Left.Open(true)", "Gone.Open(false)", "Loader.LoadScene(3)", "listener"}));

    // A copy keeps the calls, not the listeners.
    Journal().clear();
    engine::PersistentEvent<> copy = event;
    EXPECT_EQ(copy.listenerCount(), 0);
    EXPECT_EQ(copy.GetPersistentEventCount(), 7);
}

TEST_F(PersistentEvents, TargetsAreLookedUpInTheRaisersScene) {
    engine::World world;
    world.CreateObject("Door", 1).AddComponent<demo::Door>();
    engine::Object& raiserInTwo = world.CreateObject("Raiser", 2);
    // The call carries its own literal, 5. The value passed to Invoke goes to the listeners and
    // does not replace it, so Invoke(9) gives Count(5) but heard == 9.
    engine::PersistentEvent<int> event({engine::PersistentCall("Door", "Test.Door", "Count", 5)});
    int heard = 0;
    event.AddListener([&](int v) { heard = v; });
    // Scene 1 holds the Door. With no raiser set, making it the active scene is what lets the
    // first raise find the target.
    world.SetActiveScene(1);
    event.Invoke(9);  // no raiser: the active scene
    EXPECT_EQ(Journal(), (Lines{"Door.Count(5)"}));
    EXPECT_EQ(heard, 9);
    engine::LogCapture log;
    event.SetRaiser(&raiserInTwo);
    event.Invoke(1);  // the raiser's scene has no Door
    // The journal was not cleared, so a size of 1 means the second raise added no call. The
    // listener still ran, as heard shows: a missing target does not end the raise.
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(log.Count("no object \"Door\""), 1);
}

// The first call empties the event's list while Invoke is still going through it. Ping must run
// all the same, and the count of 0 afterwards shows that the replacement did take effect. An
// Invoke that walked the live list would lose Ping or read freed elements.
TEST_F(PersistentEvents, ARaiseGoesOnOverTheListItBeganWith) {
    engine::World world;
    auto& loader = world.CreateObject("Loader").AddComponent<demo::Loader>();
    world.CreateObject("Hatch").AddComponent<demo::Door>();
    engine::PersistentEvent<> event({engine::PersistentCall("Loader", "Test.SceneLoader", "LoadScene", 1),
                                     engine::PersistentCall("Hatch", "Test.Door", "Ping")});
    loader.rebind = &event;
    event.Invoke();
    EXPECT_EQ(Journal(), (Lines{"Loader.LoadScene(1)", "Hatch.Ping()"}));
    EXPECT_EQ(event.GetPersistentEventCount(), 0);
}

TEST_F(PersistentEvents, OnlyRegisteredOperationsWithTheirLiteralKindLoad) {
    struct Case {
        const char* call;
        const char* error;
    };
    // Kinds are matched strictly: 1 is not a bool, and 1.5 is not cut down to an int. An array, or
    // 3000000000 (above the 32-bit int maximum of 2147483647), is refused at the argument itself,
    // so those paths end in ".argument".
    const Case cases[] = {
        {R"({"target": "@Test.SceneLoader", "type": "Test.SceneLoader", "operation": "LoadScen", "argument": 3})",
         "m.json: at $.OnCompleteEvent[1]: Test.SceneLoader has no bindable LoadScen(int)"},
        {R"({"target": "Hatch", "type": "Test.Door", "operation": "Open", "argument": 1})",
         "m.json: at $.OnCompleteEvent[1]: Test.Door has no bindable Open(int)"},
        {R"({"target": "Hatch", "type": "Test.Door", "operation": "Count", "argument": 1.5})",
         "m.json: at $.OnCompleteEvent[1]: Test.Door has no bindable Count(float)"},
        {R"({"target": "Hatch", "type": "Test.Door", "operation": "Label"})",
         "m.json: at $.OnCompleteEvent[1]: Test.Door has no bindable Label()"},
        {R"({"target": "Hatch", "type": "Test.Door", "operation": "Ping", "argument": "x"})",
         "m.json: at $.OnCompleteEvent[1]: Test.Door has no bindable Ping(string)"},
        {R"({"target": "Hatch", "type": "Test.Window", "operation": "Ping"})",
         "m.json: at $.OnCompleteEvent[1]: Test.Window has no bindable Ping()"},
        {R"({"target": "Hatch", "type": "Test.Door", "operation": "Open", "argument": [true]})",
         "m.json: at $.OnCompleteEvent[1].argument: expected an int, float, bool or string literal, found array"},
        {R"({"target": "Hatch", "type": "Test.Door", "operation": "Count", "argument": 3000000000})",
         "m.json: at $.OnCompleteEvent[1].argument: integer 3000000000 is out of range"},
        {R"({"type": "Test.Door", "operation": "Ping"})", "m.json: at $.OnCompleteEvent[1]: the call names no target"},
        {R"({"target": "", "type": "Test.Door", "operation": "Ping"})",
         "m.json: at $.OnCompleteEvent[1].target: the target is empty"},
        {R"({"target": "@Test.SceneLoader", "type": "Test.Door", "operation": "Ping"})",
         "m.json: at $.OnCompleteEvent[1].target: a live target must name the call's type (\"@Test.Door\")"},
        {R"({"target": "Hatch", "type": "Test.Door", "operation": "Ping", "arg": 1})",
         "m.json: at $.OnCompleteEvent[1].arg: unknown member"},
    };
    for (const Case& c : cases) {
        // A valid call is placed first, so the faulty one has index 1. That is why the expected
        // paths say [1], and it shows that the index is really counted.
        const std::string text = std::string(R"({"OnCompleteEvent": [{"target": "Hatch", "type": "Test.Door",
            "operation": "Ping"}, )") +
                                 c.call + "]}";
        // Stays empty if nothing is thrown. No expected text is empty, so a call that loads by
        // mistake fails the comparison.
        std::string error;
        try {
            (void)engine::ReadJson<demo::Mission>(text, "m.json");  // calls are strict in any read
        } catch (const engine::JsonError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.call;
    }
    // An int literal reaches a float operation; calls made in code are checked the same way.
    const auto ok = engine::ReadJsonStrict<demo::Mission>(
        R"({"OnCompleteEvent": [{"target": "H", "type": "Test.Door", "operation": "Scale", "argument": 2}]})");
    // The binding records the operation's kind, Float, not the kind of the literal 2. Widening
    // works in this direction alone; Count with 1.5 is refused above.
    EXPECT_EQ(ok.OnCompleteEvent.calls()[0].bindable()->argument, engine::BindableArgument::Float);
    // The text is wrapped in std::string because a bare character literal converts to bool by a
    // standard conversion, and Open takes a bool.
    EXPECT_THROW(engine::PersistentCall("H", "Test.Door", "Open", std::string("yes")), engine::DataError);
    EXPECT_THROW(engine::PersistentCall("", "Test.Door", "Ping"), engine::DataError);
}

// Covers the argument kinds and both target forms. The written texts are compared, so the record
// needs no equality operator: write, read, write again must give identical text.
TEST_F(PersistentEvents, EventsRoundTripThroughJson) {
    demo::Mission m;
    m.name = "dock";
    m.OnCompleteEvent.AddPersistentCall(engine::PersistentCall("Rig/Left", "Test.Door", "Open", true));
    m.OnCompleteEvent.AddPersistentCall(engine::PersistentCall("Rig/Left", "Test.Door", "Scale", 0.5f));
    m.OnCompleteEvent.AddPersistentCall(engine::PersistentCall("Rig/Left", "Test.Door", "Label", std::string("a\"b")));
    m.OnCompleteEvent.AddPersistentCall(
        engine::PersistentCall("@Test.SceneLoader", "Test.SceneLoader", "LoadScene", 2));
    m.OnCompleteEvent.AddPersistentCall(engine::PersistentCall("Rig/Left", "Test.Door", "Ping"));
    const std::string text = engine::WriteJson(m);
    const auto back = engine::ReadJsonStrict<demo::Mission>(text);
    EXPECT_EQ(engine::WriteJson(back), text);
    ASSERT_EQ(back.OnCompleteEvent.GetPersistentEventCount(), 5);
    EXPECT_EQ(back.OnCompleteEvent.calls()[1].Describe(), "Rig/Left -> Test.Door.Scale(0.5)");
    // The quote inside the text has to survive JSON escaping, and Describe escapes it again,
    // printing a backslash before it.
    EXPECT_EQ(back.OnCompleteEvent.calls()[2].Describe(), "Rig/Left -> Test.Door.Label(\"a\\\"b\")");
    EXPECT_EQ(back.OnCompleteEvent.calls()[4].Describe(), "Rig/Left -> Test.Door.Ping()");
}

}  // namespace
