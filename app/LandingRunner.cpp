// The headless landing: the scene (LandingScene.cpp), flown by the driver
// (LandingDriver.cpp) while the report (LandingReport.cpp) prints, traces and
// takes pictures; then the replay check and the outcome.
#include "app/LandingRunner.h"

#include <chrono>
#include <exception>
#include <string>

#include "app/LandingDriver.h"
#include "app/LandingReport.h"
#include "app/LandingScene.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "flight/records/VehicleRecords.h"
#include "orbiter/OrbiterImplementation.h"

namespace app {

LandingResult FlyLanding(const LandingOptions& options, const std::function<void(const std::string&)>& print) {
    const auto wallStart = std::chrono::steady_clock::now();
    LandingResult result;
    engine::Random::InitState(static_cast<int>(options.randomStart));

    engine::World world;
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    const LandingScene scene = BuildLandingScene(world, options, result);
    if (!world.awakeFailures().empty()) {
        result.setupError = world.awakeFailures().front();
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        return result;
    }
    LandingDriver* driver = scene.driver;
    LandingReport report(options, *scene.vehicle.orbiter, *scene.runway, scene.vehicle.hud, result, print);
    driver->report = &report;

    const double limit = options.maxSeconds;
    world.RunUntil([&] { return driver->ended() || engine::Time::fixedTime() > limit; }, 1 << 30);
    // The flight alone: the replay check and the pictures are not part of it.
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.timedOut = !driver->ended();
    if (!result.finished) result.endTime = KORV::KorvTime::SimulatedTime();

    if (options.writeReplay && (!driver->ended() || result.nonFinite)) {
        result.replayError = "the flight did not finish: no replay written";
        if (print) print("no replay: the flight did not finish");
    } else if (options.writeReplay) {
        driver->PlayReplay(world);
        result.replayFrames = driver->orbiter->ReplayFrames();
        result.replayMetadata = driver->orbiter->ReplayMetadata();
        if (!options.outputDir.empty()) {
            try {
                WriteReplay(options.outputDir, options, result.replayMetadata, result.replayFrames);
            } catch (const std::exception& e) {
                result.replayError = e.what();
                if (print) print(std::string("cannot write the replay: ") + e.what());
            }
        }
    }

    report.PrintOutcome();
    return result;
}

}  // namespace app
