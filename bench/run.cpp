// The application run: the tour (boot, main menu, a placeholder and back, quit) without pictures,
// as times real time (aim: 300); and one frame of the main menu with the headset still (aim: under
// 50 us).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/RunCommand.h"
#include "bench/HeadlessApp.h"
#include "engine/core/Log.h"
#include "engine/input/InputTimeline.h"

namespace {

std::filesystem::path Runs() { return std::filesystem::path(SHUTTLE_SOURCE_DIR) / "app" / "tests" / "runs"; }

void BM_RunTour(benchmark::State& state) {
    engine::Log::SetStderr(false);
    app::RunOptions options;
    options.maxSeconds = 60.0;
    app::RunInputs inputs;
    inputs.script = engine::InputTimeline::LoadTrace(Runs() / "tour.json");
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const app::RunResult result = app::RunApplication(options, inputs);
        simulated += result.endTime;
        wall += result.wallSeconds;
        benchmark::DoNotOptimize(result.lines.size());
    }
    state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_RunTour)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    {
        bench::HeadlessApp app(false);
        engine::World& world = app.world;
        engine::SceneManager& scenes = app.scenes;
        world.RunFrames(90 * 12);  // boot, loading, main menu and its fade
        if (scenes.GetActiveScene().buildIndex() != 2) state.SkipWithError("the main menu was not reached");
        for (auto _ : state) world.RunFrame();
    }
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
