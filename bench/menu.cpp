// One frame of a placeholder experience (the scale of stars) with the in-game menu open and the
// world paused: the overlay, the event system with its stick module and the laser pointer
// (aim: under 40 us).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/scenes/BuildList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "shell/S_SceneLoader.h"
#include "shell/interaction/IngameMenuBehaviour.h"

namespace {

void BM_MenuOpenFrame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    {
        engine::World world;
        engine::SceneManager scenes(world);
        engine::InputSystem input(world);
        engine::AudioSystem audio(world);
        engine::RenderSystem render(world);
        render.SetRenderEveryFrame(false);
        auto script = std::make_shared<engine::InputTimeline>();
        script->At(0.0, "head.presence", 1).At(0.0, "head.tracking", 2).At(0.0, "right.tracking", 2);
        script->At(0.0, "left.tracking", 2);
        input.AddSource(script);
        app::AddBuildList(scenes);
        scenes.LoadScene(0);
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
