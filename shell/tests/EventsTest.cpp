// Event assets and their listeners, activation events and the keyed event table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "shell/EventListener.h"
#include "shell/EventOnDisable.h"
#include "shell/EventTable.h"
#include "shell/InvokeEventActivation.h"
#include "shell/ScriptableEvent.h"
#include "shell/TriggerEventOnActivation.h"

namespace {

using engine::LogCapture;
using engine::World;
using Strings = std::vector<std::string>;
using VXA::Events::EventListener;
using VXA::Events::ScriptableEvent;

// Gives a test one event, a world for its listeners and the record of who answered. The responses
// capture the fixture's address, so it must stay in place for as long as the event can be raised.
struct Fixture {
    World world;
    std::shared_ptr<ScriptableEvent> event = std::make_shared<ScriptableEvent>("MenuOpened");
    Strings answered;

    // A listener on its own object answering with its name.
    EventListener& Listener(const std::string& name) {
        engine::Object& o = world.CreateObject(name);
        // The object is inactive while the component is set up, so the listener is first enabled
        // when its event and response are in place. Added to an active object, it would be enabled
        // without an event and would not register.
        o.SetActive(false);
        auto& l = o.AddComponent<EventListener>();
        l._event = event;
        l.response.Add([this, name] { answered.push_back(name); });
        o.SetActive(true);
        return l;
    }
};

// Listeners join in the order A, B, C and answer in the order C, B, A. The log lines are compared
// word for word, colour tags included, so a change to their wording breaks this test.
TEST(ScriptableEvent, AnswersFromTheLastRegisteredToTheFirst) {
    Fixture f;
    LogCapture log;
    EventListener& a = f.Listener("A");
    f.Listener("B");
    f.Listener("C");
    EXPECT_TRUE(
        log.Contains("<color=green> GameObject B has REGISTERED to event: MenuOpened "
                     "(VXA.Events.ScriptableEvent) </color>"));
    // A is already registered from being enabled, so this second call must leave the list at
    // three. A duplicate entry would make A answer twice in one raise.
    f.event->RegisterListener(a);
    EXPECT_EQ(f.event->eventListeners().size(), 3u) << "each listener once";

    f.event->InvokeEvent();
    EXPECT_EQ(f.answered, (Strings{"C", "B", "A"}));
    EXPECT_TRUE(log.Contains("Event: MenuOpened (VXA.Events.ScriptableEvent) invoked from A"));

    // Disabling unregisters; enabling registers again at the end.
    a.SetEnabled(false);
    EXPECT_TRUE(
        log.Contains("<color=red> GameObject A has UNREGISTERED from event: MenuOpened "
                     "(VXA.Events.ScriptableEvent) </color>"));
    f.answered.clear();
    f.event->InvokeEvent();
    EXPECT_EQ(f.answered, (Strings{"C", "B"}));
    // A returns at the end of the list and not to its old place. The list is now B, C, A, which
    // read backwards gives A, C, B.
    a.SetEnabled(true);
    f.answered.clear();
    f.event->InvokeEvent();
    EXPECT_EQ(f.answered, (Strings{"A", "C", "B"}));
}

// In each case C answers first and changes the list while the raise is still running. The expected
// names show who is still reached: a listener that is gone or disabled by its turn is skipped, and
// the others answer once.
TEST(ScriptableEvent, ResponsesThatChangeTheListenersDuringARaise) {
    struct Case {
        const char* name;
        // What C's response does (C answers first).
        void (*act)(Fixture&, EventListener& a, EventListener& b, EventListener& c);
        Strings answered;
    };
    const Case cases[] = {
        {"removes the listeners after it",
         [](Fixture& f, EventListener& a, EventListener& b, EventListener&) {
             // B and A have not had their turn yet, so removing them now keeps both silent in this
             // same raise.
             f.event->UnRegisterListener(b);
             f.event->UnRegisterListener(a);
         },
         {"C"}},
        {"removes itself and every other",
         [](Fixture& f, EventListener& a, EventListener& b, EventListener& c) {
             // C removes itself while its own response is running, so the raise must cope with
             // losing the current listener as well as those still to come.
             f.event->UnRegisterListener(c);
             f.event->UnRegisterListener(b);
             f.event->UnRegisterListener(a);
         },
         {"C"}},
        {"disables the object of the next",
         [](Fixture&, EventListener&, EventListener& b, EventListener&) { b.object().SetActive(false); },
         {"C", "A"}},
        {"destroys the next at once",
         [](Fixture& f, EventListener&, EventListener& b, EventListener&) { f.world.DestroyImmediate(b.object()); },
         {"C", "A"}},
        {"removes the next and registers it again",
         [](Fixture& f, EventListener&, EventListener& b, EventListener&) {
             // The removal and return turn the list A, B, C into A, C, B in mid-raise. C must not
             // answer a second time, and B and A still answer once, in the old order.
             f.event->UnRegisterListener(b);
             f.event->RegisterListener(b);
         },
         {"C", "B", "A"}},
        {"adds a new listener (heard from the next raise on)",
         [](Fixture& f, EventListener&, EventListener&, EventListener&) {
             // D registers at the end of the list, behind the position the raise has already
             // reached, so it stays out of this raise's answers. The size is 3 before D joins,
             // which limits the case to one new listener.
             if (f.event->eventListeners().size() == 3) f.Listener("D");
         },
         {"C", "B", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        EventListener& a = f.Listener("A");
        EventListener& b = f.Listener("B");
        EventListener& cl = f.Listener("C");
        // Limits the change to one run, so a second answer from C would appear in the record
        // without altering the list again.
        bool once = false;
        cl.response.Add([&] {
            if (once) return;
            once = true;
            c.act(f, a, b, cl);
        });
        f.event->InvokeEvent();
        EXPECT_EQ(f.answered, c.answered);
    }
}

TEST(ScriptableEvent, AListenerWithoutAnEventNeitherRegistersNorLogs) {
    World world;
    LogCapture log;
    engine::Object& o = world.CreateObject("Loose");
    // The object is active, so the component is enabled at once with no event set. The two calls
    // below then take it through disabling and enabling, and all of these must pass silently.
    auto& l = o.AddComponent<EventListener>();
    l.SetEnabled(false);
    l.SetEnabled(true);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(InvokeEventActivation, CallsOnTheChosenHookEveryTime) {
    using VXA::Events::InvokeEventActivation;
    using Type = InvokeEventActivation::ActicationType;
    struct Case {
        Type type;
        int afterStart;   // calls after creation and the first frame
        int afterToggle;  // after disabling and enabling again
    };
    // The counts are running totals. ON_ENABLE goes from 1 to 2 because the toggle enables it
    // again, while ON_START stays at 1 because starting happens once in a component's life.
    // ON_DISABLE gets its first call from the toggle.
    const Case cases[] = {
        {Type::ON_START, 1, 1},
        {Type::ON_ENABLE, 1, 2},
        {Type::ON_DISABLE, 0, 1},
        {Type::NONE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        World world;
        engine::Object& o = world.CreateObject("Activation");
        // Type and callback must be set before the first enable. On an active object the enable
        // hook would run before the counter was attached, and ON_ENABLE would miss its first call.
        o.SetActive(false);
        auto& act = o.AddComponent<InvokeEventActivation>();
        int calls = 0;
        act.activatonType = c.type;
        act.call.Add([&] { ++calls; });
        o.SetActive(true);
        world.RunFrame();
        EXPECT_EQ(calls, c.afterStart);
        o.SetActive(false);
        o.SetActive(true);
        world.RunFrame();
        EXPECT_EQ(calls, c.afterToggle);
    }
}

TEST(TriggerEventOnActivation, RaisesOnEnableDisableOrBoth) {
    using ZELT::Utility::TriggerEventOnActivation;
    using Type = TriggerEventOnActivation::ActivationType;
    struct Case {
        Type type;
        int afterEnable;
        int afterDisable;
    };
    // Totals again: Both counts 1 on enabling and 2 after disabling. No frame is run in the loop,
    // so the event must be raised within the enabling or disabling call itself.
    for (const Case& c : {Case{Type::OnEnable, 1, 1}, Case{Type::OnDisable, 0, 1}, Case{Type::Both, 1, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        World world;
        engine::Object& o = world.CreateObject("Trigger");
        o.SetActive(false);
        auto& t = o.AddComponent<TriggerEventOnActivation>();
        int raised = 0;
        t.m_activationType = c.type;
        t.eventToTrigger.Add([&] { ++raised; });
        o.SetActive(true);
        EXPECT_EQ(raised, c.afterEnable);
        t.SetEnabled(false);
        EXPECT_EQ(raised, c.afterDisable);
    }

    World world;
    // The component starts enabled and is disabled twice with one enable between, so the total of
    // 2 shows that enabling raises nothing.
    auto& d = world.CreateObject("Disable").AddComponent<EventOnDisable>();
    int raised = 0;
    d.OnDisableEvent.Add([&] { ++raised; });
    d.SetEnabled(false);
    d.SetEnabled(true);
    d.SetEnabled(false);
    EXPECT_EQ(raised, 2);
}

TEST(EventTable, FindsByExactKeyAndAddsOnRequest) {
    World world;
    auto& table = world.CreateObject("Table").AddComponent<EventTable>();
    auto first = std::make_shared<engine::Event<>>();
    auto shadowed = std::make_shared<engine::Event<>>();
    // Two entries share a key on purpose. The lookup by key stops at the first, so the second can
    // be reached by its position or its pointer but not by name.
    table.m_Entries = {{"Open", first}, {"Open", shadowed}};

    EXPECT_EQ(table.GetEvent("Open", false), first) << "the first entry wins";
    EXPECT_EQ(table.GetEvent("open", false), nullptr) << "keys match exactly";
    EXPECT_EQ(table.m_Entries.size(), 2u);

    // With true, a missing key gets a new entry at the end and its event is returned. Asking again
    // must give that same event, or callers using one key would listen to different events.
    auto added = table.GetEvent("Close", true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(table.m_Entries.size(), 3u);
    EXPECT_EQ(table.GetEvent("Close", true), added);
    EXPECT_EQ(table.m_Entries.size(), 3u) << "added once";

    // The index is found by the event's identity and not by its key, so the shadowed entry still
    // reports 1. An event outside the table and a null pointer both give -1.
    EXPECT_EQ(table.IndexOf(first.get()), 0);
    EXPECT_EQ(table.IndexOf(shadowed.get()), 1);
    EXPECT_EQ(table.IndexOf(added.get()), 2);
    engine::Event<> elsewhere;
    EXPECT_EQ(table.IndexOf(&elsewhere), -1);
    EXPECT_EQ(table.IndexOf(nullptr), -1);
}

}  // namespace
