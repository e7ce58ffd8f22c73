// Cost of one scene change through the loading scene (fade to black, loading scene, wait, hold,
// fade to clear: about 12 s of application time), of a play on a grown audio pool (allocations
// counted), and of joining ten 3 s clips.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "shell/AudioPool.h"
#include "shell/tests/LoaderWorld.h"

namespace {

using engine::AudioClip;
using ZELT::Audio::AudioPool;

void BM_SceneChangeWithFades(benchmark::State& state) {
    // Logging is a global switch, so it is turned back on after the loop for whatever runs next.
    engine::Log::SetEnabled(false);
    double appSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets its own world, and the plain change to scene 2 runs while timing is
        // paused, so only the faded change to scene 3 is measured.
        auto w = std::make_unique<shelltest::LoaderWorld>();
        w->loader->LoadNewScene(2);
        w->RunChange();
        const double t0 = engine::Time::timeAsDouble();
        state.ResumeTiming();

        w->loader->LoadNewSceneWithFade(3);
        // The faded load has a fade to get through before the change itself, so frames run until
        // the load coroutine reports running and RunChange has something to follow.
        w->world.RunUntil([&] { return w->loader->BeginNewSceneLoadCoroutine.IsRunning(); });
        w->RunChange();
        // The exact comparison with zero waits for the overlay to be fully clear, which keeps the
        // last fade inside the measured time.
        w->world.RunUntil([&] { return w->overlay->SkyboxAlpha() == 0.0f; });
        // Overwritten by each iteration, so the counter reports the last change and not a mean.
        appSeconds = engine::Time::timeAsDouble() - t0;

        state.PauseTiming();
        // The world is torn down while timing is paused and before the next one is built.
        w.reset();
        state.ResumeTiming();
    }
    engine::Log::SetEnabled(true);
    state.counters["app_seconds"] = appSeconds;
}
BENCHMARK(BM_SceneChangeWithFades)->Unit(benchmark::kMillisecond);

void BM_PoolPlayOnGrownPool(benchmark::State& state) {
    engine::World world;
    engine::AudioSystem audio{world};
    engine::Object& templ = world.CreateObject("Pooled", engine::kTemplateScene);
    templ.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    auto& pool = world.CreateObject("Pool").AddComponent<AudioPool>();
    pool.sourceTemplate = &templ;
    const auto longClip = AudioClip::WithLength("hum", 3600.0);
    const auto blip = AudioClip::WithLength("blip", 0.2);
    // Hour-long clips occupy the pool's sources up to maxSources, so none of them runs out while
    // the loop is timed.
    for (int i = 0; i < pool.maxSources; ++i) AudioPool::PlayAtPosition(longClip, {}, 1.0f, 1.0f, 1.0f);
    engine::AudioSource* last = pool.sourcePool().back().get();
    // Frees one source, which leaves the plays below a single idle one to find in a full pool.
    last->Stop();
    // Read after the set-up, so the growth of the pool is not charged to the plays.
    const long before = bench::gAllocations.load();
    long plays = 0;
    for (auto _ : state) {
        AudioPool::PlayAtPosition(blip, {1.0f, 2.0f, 3.0f}, 0.8f, 1.1f, 1.0f);
        // Without this stop the next play would find every source busy, as no frame runs here to
        // let the blip end.
        last->Stop();
        ++plays;
    }
    state.counters["allocations_per_play"] =
        plays > 0 ? static_cast<double>(bench::gAllocations.load() - before) / static_cast<double>(plays) : 0.0;
    state.counters["pool"] = static_cast<double>(pool.sourcePool().size());
}
BENCHMARK(BM_PoolPlayOnGrownPool);

void BM_CombineTenClips(benchmark::State& state) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 10; ++i) {
        auto clip = AudioClip::Create("line" + std::to_string(i), 3 * 44100, 1, 44100);
        std::vector<float> data(3 * 44100, 0.25f);
        clip->SetData(data, 0);
        clips.push_back(clip);
    }
    // CombineClips takes the first clip on its own, so the list starts at the second; together
    // they hold 10 * 132300 = 1323000 samples.
    const std::vector<std::shared_ptr<AudioClip>> rest(clips.begin() + 1, clips.end());
    for (auto _ : state) {
        auto joined = AudioPool::CombineClips(clips.front(), &rest);
        benchmark::DoNotOptimize(joined);
    }
}
BENCHMARK(BM_CombineTenClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
