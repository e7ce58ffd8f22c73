// Delayed and repeating invocations named by a component's registered messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

struct Wing : Component {
    std::vector<int64_t> steps;
    int polls = 0;
    void Step() { steps.push_back(Time::frameCount()); }
    void Poll() { ++polls; }
    void Awake() override {
        RegisterMessage("Step", &Wing::Step);
        RegisterMessage("Poll", &Wing::Poll);
    }
};

TEST(InvokeByName, DelayRepeatAndCancelShareTheMembersInvocations) {
    World world;  // 1/90 s frames
    auto& w = world.CreateObject("wing").AddComponent<Wing>();
    ASSERT_TRUE(w.Invoke("Step", 0.1f));
    EXPECT_TRUE(w.IsInvoking("Step"));
    EXPECT_TRUE(w.IsInvoking(&Wing::Step));  // the same invocation through the member
    EXPECT_FALSE(w.IsInvoking("Poll"));
    world.RunFrames(20);
    EXPECT_EQ(w.steps, (std::vector<int64_t>{9}));
    EXPECT_FALSE(w.IsInvoking("Step"));

    w.InvokeRepeating("Poll", 0.0f, 0.5f);
    world.RunFrames(91);  // about 1.01 s: at 0, 0.5 and 1.0 s
    EXPECT_EQ(w.polls, 3);
    w.CancelInvoke(&Wing::Poll);  // cancelling by member stops the named one
    EXPECT_FALSE(w.IsInvoking("Poll"));
    w.InvokeRepeating(&Wing::Poll, 0.0f, 0.5f);
    w.Invoke("Step", 5.0f);
    w.CancelInvoke("Poll");  // and by name the member's; the other name is left alone
    EXPECT_FALSE(w.IsInvoking(&Wing::Poll));
    EXPECT_TRUE(w.IsInvoking("Step"));
    const int polls = w.polls;
    world.RunFrames(90);
    EXPECT_EQ(w.polls, polls);
}

TEST(InvokeByName, UnknownNameLogsTypeAndNameAndSchedulesNothing) {
    World world;
    auto& w = world.CreateObject("wing").AddComponent<Wing>();
    LogCapture log;
    EXPECT_FALSE(w.Invoke("Stpe", 0.1f));
    EXPECT_FALSE(w.InvokeRepeating("Nope", 0.0f, 1.0f));
    EXPECT_FALSE(w.IsInvoking());
    EXPECT_FALSE(w.IsInvoking("Stpe"));
    w.CancelInvoke("Stpe");  // harmless
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_NE(log.Entries()[0].text.find("Wing"), std::string::npos);
    EXPECT_NE(log.Entries()[0].text.find("\"Stpe\""), std::string::npos);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    // A bad repeat interval is refused by name too.
    EXPECT_FALSE(w.InvokeRepeating("Poll", 0.0f, 0.0f));
    world.RunFrames(10);
    EXPECT_TRUE(w.steps.empty());
    EXPECT_EQ(w.polls, 0);
}

TEST(InvokeByName, CopiesInvokeOnThemselvesAndDestructionCancels) {
    World world;
    auto& w = world.CreateObject("wing").AddComponent<Wing>();
    auto& copy = world.Instantiate(w);
    copy.Invoke("Poll", 0.0f);
    world.RunFrames(2);
    EXPECT_EQ(copy.polls, 1);
    EXPECT_EQ(w.polls, 0);
    copy.InvokeRepeating("Poll", 0.0f, 0.1f);
    Destroy(copy.object());
    world.RunFrames(30);  // no call reaches the destroyed copy (sanitizers watch this)
    EXPECT_EQ(world.FindObjectsOfType<Wing>().size(), 1u);
}

}  // namespace
}  // namespace engine
