// The landing driver on its own, in the landing scene without a report: what
// the landing scene controller will do in its place.
#include <gtest/gtest.h>

#include "app/LandingDriver.h"
#include "app/LandingScene.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "flight/gear/ILandingGear.h"
#include "orbiter/OrbiterImplementation.h"

namespace {

using app::LandingOptions;
using app::LandingResult;

struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

TEST(LandingDriver, FliesTheLandingToTheScoreWithoutAReport) {
    QuietLog quiet;
    LandingOptions o;
    o.approach = app::ApproachKind::Short;
    LandingResult result;
    engine::World world;
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    const app::LandingScene scene = app::BuildLandingScene(world, o, result);
    ASSERT_NE(scene.driver, nullptr);
    EXPECT_EQ(scene.driver->report, nullptr);
    world.RunUntil([&] { return scene.driver->ended() || engine::Time::fixedTime() > 600.0; }, 1 << 30);
    ASSERT_TRUE(scene.driver->ended());
    EXPECT_TRUE(result.finished);
    EXPECT_TRUE(result.mainGearTouchdown);
    EXPECT_TRUE(result.wheelsStopped);
    // The score is shown 1.125 s after the wheels stop.
    EXPECT_NEAR(result.endTime, result.wheelsStopTime + 1.125f, 0.02f);
    EXPECT_GE(static_cast<int>(result.score.Grading), static_cast<int>(Score::Grade::SAFE_LANDING));
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(scene.vehicle.orbiter->state(), KORV::OrbiterImplementation::State::SIMULATION_ENDED);
    // The events are the driver's; the trace and pictures are the report's.
    ASSERT_FALSE(result.events.empty());
    EXPECT_NE(result.events.front().find("phase"), std::string::npos);
    EXPECT_TRUE(result.trace.empty());
    EXPECT_LT(engine::Time::fixedDeltaTime(), 0.01f);
}

// Pilot buttons: the gear deploys only once armed, the chute is jettisoned only
// once deployed.
TEST(LandingDriver, ScriptButtonsFollowTheGearAndChuteSequence) {
    QuietLog quiet;
    LandingOptions o;
    o.script = app::ParseInputScript(R"([
        {"time": 0, "buttons": ["Button2", "Button4"]},
        {"time": 1, "buttons": ["Button3"]},
        {"time": 2, "buttons": ["Button2"]},
        {"time": 3, "buttons": ["Button4"]}])");
    LandingResult result;
    engine::World world;
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    const app::LandingScene scene = app::BuildLandingScene(world, o, result);
    const KORV::ILandingGear* gear = nullptr;
    const auto runTo = [&](double t) {
        world.RunUntil([&] { return engine::Time::fixedTime() >= t; }, 1 << 20);
        gear = scene.vehicle.orbiter->LandingGear();
    };
    runTo(0.9);
    EXPECT_FALSE(gear->GearDeployed());
    EXPECT_FALSE(gear->ChuteJettisoned());
    runTo(1.9);
    EXPECT_FALSE(gear->GearDeployed());
    runTo(2.1);
    EXPECT_TRUE(gear->GearDeployed());
    runTo(3.5);
    EXPECT_FALSE(gear->ChuteDeployed());
    EXPECT_FALSE(gear->ChuteJettisoned());
    EXPECT_FALSE(scene.driver->ended());
}

}  // namespace
