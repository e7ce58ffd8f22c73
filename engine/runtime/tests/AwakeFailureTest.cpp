// A component whose Awake throws keeps its whole object from starting, and the
// world says which component failed and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "engine/runtime/tests/Transcript.h"

namespace engine {
namespace {

using testing::Recorder;
using testing::Transcript;
using Lines = std::vector<std::string>;

class FailingAwake : public Recorder {
public:
    using Recorder::Recorder;
    void Awake() override {
        Recorder::Awake();
        throw std::runtime_error("table PanelTable does not have 721 rows");
    }
};

TEST(AwakeFailure, ObjectDoesNotStartInABatchAndTheReasonIsKept) {
    LogCapture log;
    Transcript t;  // outlives the world, whose end still writes into it
    World world;
    {
        auto batch = world.DeferActivation();
        Object& vehicle = world.CreateObject("Vehicle");
        vehicle.AddComponent<Recorder>(t, "Before");
        vehicle.AddComponent<FailingAwake>(t, "Bad");
        vehicle.AddComponent<Recorder>(t, "After");
        Object& other = world.CreateObject("Other");
        other.AddComponent<Recorder>(t, "Ok");
    }
    world.RunFrame();
    world.RunFrame();
    const Lines lines = t.Take();
    // The failed object's components never start or update; the earlier one is disabled again.
    for (const std::string id : {"Before", "Bad", "After"}) {
        for (const char* hook : {".Start", ".Update", ".FixedUpdate", ".LateUpdate"})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), id + hook), 0) << id << hook;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Before.OnDisable"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "After.OnEnable"), lines.end());
    // Another object goes on as usual.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ok.Start"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ok.Update"), lines.end());

    ASSERT_EQ(world.awakeFailures().size(), 1u);
    EXPECT_NE(world.awakeFailures()[0].find("FailingAwake"), std::string::npos);
    EXPECT_NE(world.awakeFailures()[0].find("'Vehicle'"), std::string::npos);
    EXPECT_NE(world.awakeFailures()[0].find("721 rows"), std::string::npos);
    EXPECT_TRUE(log.Contains("721 rows"));
}

TEST(AwakeFailure, ImmediateAddAndReenableDoNotStartIt) {
    LogCapture log;
    Transcript t;  // outlives the world, whose end still writes into it
    World world;
    Object& o = world.CreateObject("Lone");
    o.AddComponent<FailingAwake>(t, "Bad");
    o.SetActive(false);
    o.SetActive(true);
    world.RunFrame();
    const Lines lines = t.Take();
    EXPECT_EQ(lines, (Lines{"Bad.Awake"}));
    EXPECT_EQ(world.awakeFailures().size(), 1u);
}

}  // namespace
}  // namespace engine
