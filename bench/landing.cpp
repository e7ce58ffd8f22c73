// Full autoland landing and the vehicle's step: simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include "app/LandingRunner.h"
#include "engine/core/Log.h"

namespace {

void BM_FullAutolandLanding(benchmark::State& state) {
    engine::Log::SetStderr(false);
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        app::LandingOptions options;
        const app::LandingResult r = app::FlyLanding(options, {});
        benchmark::DoNotOptimize(r.score.NumericalScore);
        simulated += r.endTime;
        wall += r.wallSeconds;
    }
    state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["us_per_step"] = simulated > 0.0 ? wall * 1e6 / (simulated * 180.0) : 0.0;
}
BENCHMARK(BM_FullAutolandLanding)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
