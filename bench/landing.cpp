// Full autoland landing as `shuttle land` flies it (through the landing scene, to the score card):
// simulated seconds per wall second and the process's peak resident memory; the same for the
// landing scene (build 6) loaded by build index and flown from a held selection to wheel stop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "app/LandingRunner.h"
#include "app/scenes/LandingScenes.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "flight/gear/ILandingGear.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/data/PersistentLandingSettings.h"
#include "orbiter/OrbiterImplementation.h"

namespace {

// The process's peak resident set so far, in megabytes.
double PeakRssMb() {
    // ru_maxrss is a high-water mark for the whole process and never falls. A benchmark that runs
    // later in the same process therefore reports at least the peak of those before it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_FullAutolandLanding(benchmark::State& state) {
    engine::Log::SetStderr(false);
    double simulated = 0.0;
    double wall = 0.0;
    // The landing's best score goes to a folder of its own, removed afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "bench-landing-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so afterwards the string holds the real path. On
    // failure the benchmark must return before its loop, as SkipWithError does not leave the
    // function.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    for (auto _ : state) {
        app::LandingOptions options;
        // All iterations share the one folder, which is removed only after the last.
        options.persistentDir = folder;
        const app::LandingResult r = app::FlyLanding(options, {});
        benchmark::DoNotOptimize(r.score.NumericalScore);
        // Both sums come from the runner's own result, not from the benchmark's clock.
        simulated += r.endTime;
        wall += r.wallSeconds;
    }
    state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
    // There are 180 physics steps in a simulated second. For example, 300 simulated seconds flown
    // in 2 s make 54,000 steps at about 37 us each, and 150 times real time.
    state.counters["us_per_step"] = simulated > 0.0 ? wall * 1e6 / (simulated * 180.0) : 0.0;
    state.counters["peak_rss_mb"] = PeakRssMb();
    // With an error code remove_all reports failure instead of throwing, so a failed clean-up does
    // not spoil the results.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_FullAutolandLanding)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LandingSceneToWheelStop(benchmark::State& state) {
    engine::Log::SetStderr(false);
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        auto selection = std::make_shared<VXA::Ground::LandingSelector::SelectionSettings>();
        selection->sceneryObject = "KennedySpaceCenter Day";
        selection->turnAngle = 180.0f;
        selection->showCorridor = true;
        selection->windParams = std::make_shared<KORV::WindParameters>();
        selection->autoPilotConfig = std::make_shared<KORV::AutoPilotConfiguration>();
        selection->autoPilotConfig->FullAutoland = true;
        // The selection has to be in place before the scene is loaded, since it is handed over
        // through this static holder and not as an argument.
        VXA::Ground::PersistentLandingSettings::SetLandingSettings(selection);
        // The inner block ends before the clock is read again, so the wall time covers building
        // the world, loading, flying and tearing everything down.
        const auto start = std::chrono::steady_clock::now();
        {
            engine::World world;
            engine::InputSystem input(world);
            engine::SceneManager scenes(world);
            app::AddLandingScenesToBuild(scenes, 1);
            scenes.LoadScene(app::kLandingDayBuildIndex);
            bool stopped = false;
            // Looks the orbiter up afresh on each call, because it may not exist until the scene
            // has loaded. A missing object and a missing component both give null.
            auto controller = [&]() -> OrbiterBehaviour* {
                engine::Object* o = world.Find("Orbiter");
                return o ? o->GetComponent<OrbiterBehaviour>() : nullptr;
            };
            world.RunUntil([&] { return controller() && controller()->Scenery(); }, 20);
            KORV::OrbiterImplementation* orbiter = controller() ? controller()->Orbiter() : nullptr;
            if (orbiter) {
                // The event only sets a flag; the RunUntil below tests it and ends the flight.
                orbiter->LandingGear()->WheelsStop().Add([&](KORV::ILandingGear*) { stopped = true; });
                world.RunUntil([&] { return stopped; }, 90 * 900);
            }
            simulated += KORV::KorvTime::SimulatedTime();
            benchmark::DoNotOptimize(stopped);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Drops the held selection, so that it does not outlast the iteration that made it.
        VXA::Ground::PersistentLandingSettings::SetLandingSettings(nullptr);
    }
    state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_LandingSceneToWheelStop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
