// Cost of one air sample as the flight takes it every physics step (180 a
// second): NRLMSISE-00 when $SHUTTLE_DATA_DIR holds its coefficients,
// otherwise the 1976 standard atmosphere; plus the wind and the noise.
#include <benchmark/benchmark.h>

#include <chrono>

#include "flight/atmosphere/AirData.h"
#include "flight/atmosphere/AtmosphereModel.h"
#include "flight/atmosphere/SimplexNoise.h"
#include "flight/atmosphere/StandardAtmosphere.h"
#include "flight/records/VehicleRecords.h"

namespace {

// 15:00 UTC on a fixed date, so that every run samples the same moments instead of depending on
// the day it is started.
AtmosphereModel::DateTime Start() {
    using namespace std::chrono;
    return sys_days{year{2024} / June / 21} + hours{15};
}

// A descent from 15 km at 180 steps a second.
void BM_Sample(benchmark::State& state) {
    const auto t0 = Start();
    // The cast to whole clock ticks keeps t0 + step * i a system_clock time. It truncates: with
    // nanosecond ticks a step is 5,555,555 ns.
    const auto step =
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(1.0 / 180.0));
    // The label records which model was timed; figures with different labels do not measure the
    // same work.
    state.SetLabel(AtmosphereModel::UsesNrlmsise00() ? "NRLMSISE-00" : "1976 standard atmosphere");
    long i = 0;
    for (auto _ : state) {
        // Each iteration drops 0.3 m, which is 54 m/s at 180 steps a second. Iteration 49,999 is
        // at 0.3 m and the next starts again at 15 km, while the time runs on.
        const float h = 15000.0f - static_cast<float>(i % 50000) * 0.3f;
        benchmark::DoNotOptimize(AtmosphereModel::Sample(t0 + step * i, 28.6f, -80.6f, h));
        ++i;
    }
}
BENCHMARK(BM_Sample);

void BM_Sample_High(benchmark::State& state) {
    const auto t0 = Start();
    long i = 0;
    for (auto _ : state) {
        // Climbs from 120,000 m to 129,990 m in 10 m steps, then repeats; the time moves a whole
        // second per sample.
        const float h = 120000.0f + static_cast<float>(i % 1000) * 10.0f;
        benchmark::DoNotOptimize(AtmosphereModel::Sample(t0 + std::chrono::seconds(i), 28.6f, -80.6f, h));
        ++i;
    }
}
BENCHMARK(BM_Sample_High);

void BM_StandardAtmosphere(benchmark::State& state) {
    long i = 0;
    for (auto _ : state) {
        // The same heights as BM_Sample, so the two costs can be set side by side.
        benchmark::DoNotOptimize(StandardAtmosphere::Sample(15000.0f - static_cast<float>(i % 50000) * 0.3f));
        ++i;
    }
}
BENCHMARK(BM_StandardAtmosphere);

void BM_GetWind(benchmark::State& state) {
    const AirData air(1.0f, 90000.0f, 280.0f);
    KORV::WindParameters wind;
    wind.Direction = 240.0f;
    wind.Speed = 15.0f;
    wind.Gust = 10.0f;
    float t = 0.0f;
    for (auto _ : state) {
        // Only the time differs between calls, by one physics step.
        benchmark::DoNotOptimize(air.GetWind(wind, t, 150.0f, 3000.0f));
        t += 1.0f / 180.0f;
    }
}
BENCHMARK(BM_GetWind);

void BM_Noise3WithDerivatives(benchmark::State& state) {
    float x = 0.1f, dx = 0.0f, dy = 0.0f, dz = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SimplexNoise::Noise3WithDerivatives(x, 0.7f * x, 1.3f - x, dx, dy, dz));
        x += 0.013f;
    }
}
BENCHMARK(BM_Noise3WithDerivatives);

}  // namespace

BENCHMARK_MAIN();
