// One frame of a placeholder experience (the scale of stars) with the in-game menu open and the
// world paused: the overlay, the event system with its stick module and the laser pointer
// (aim: under 40 us).
#include <benchmark/benchmark.h>

#include "bench/HeadlessApp.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "shell/S_SceneLoader.h"
#include "shell/interaction/IngameMenuBehaviour.h"

namespace {

void BM_MenuOpenFrame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    {
        bench::HeadlessApp app(true);
        engine::World& world = app.world;
        engine::SceneManager& scenes = app.scenes;
        world.RunFrames(90 * 12);  // boot, loading, main menu and its fade
        if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance()) loader->LoadNewScene(7);
        world.RunFrames(90 * 12);  // the loading scene, the scale of stars and its fade
        VXA::UI::IngameMenuBehaviour::ToggleMenu();
        world.RunFrames(90 * 2);
        auto* menu = VXA::UI::IngameMenuBehaviour::instance();
        if (scenes.GetActiveScene().buildIndex() != 7 || menu == nullptr || !menu->menuShown ||
            engine::Time::timeScale() != 0.0f)
            state.SkipWithError("the open menu in the scale of stars was not reached");
        for (auto _ : state) world.RunFrame();
    }
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_MenuOpenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
