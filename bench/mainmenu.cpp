// One frame of the main menu's widgets: the pointer navigator casting its ray over twelve
// main-menu buttons that it moves between, each button easing its width (aim: under 50 us).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/interaction/MainMenuButton.h"
#include "shell/interaction/UIManager.h"

namespace {

// Builds a pointer, twelve buttons spaced one unit apart from x = -5.5 to 5.5 and a manager, then
// times one world frame per iteration. The loop drives the scene itself: every tenth frame it
// turns the pointer to the next button and switches the highlights by hand to match. The inner
// scope destroys the world while logging to stderr is still off.
void BM_MainMenuWidgetsFrame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    {
        engine::World world;
        engine::Object& pointer = world.CreateObject("Pointer");
        engine::Object& icon = world.CreateObject("Icon");
        std::vector<VXA::UI::MainMenuButton*> buttons;
        for (int i = 0; i < 12; ++i) {
            // The batch lasts to the end of the loop body, so the button's m_colorOverlay is
            // already set when activation is released.
            auto batch = world.DeferActivation();
            engine::Object& o = world.CreateObject("Button " + std::to_string(i));
            o.transform().SetPosition(engine::Vector3{static_cast<float>(i) - 5.5f, 0.0f, 3.0f});
            o.AddComponent<engine::ui::RectTransform>();
            o.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.8f, 0.8f, 0.1f});
            o.AddComponent<VXA::UI::UIElement>();
            auto& overlay = world.CreateObject("Overlay", &o.transform()).AddComponent<engine::ui::Image>();
            auto& button = o.AddComponent<VXA::UI::MainMenuButton>();
            button.m_colorOverlay = &overlay;
            buttons.push_back(&button);
        }
        auto& manager = world.CreateObject("UIManager").AddComponent<VXA::UI::UIManager>();
        manager.pointerXForm = &pointer.transform();
        manager.navigationIcon = &icon.transform();
        // Start-up work of the new components falls in these untimed frames.
        world.RunFrames(3);
        int frame = 0;
        for (auto _ : state) {
            // The pointer sweeps across the row; the button under it grows, the others shrink.
            const int target = (frame / 10) % 12;
            if (frame % 10 == 0) {
                pointer.transform().LookAt(engine::Vector3{static_cast<float>(target) - 5.5f, 0.0f, 3.0f});
                // Only two buttons change per move: at frame 120 target wraps to 0 and (0 + 11) %
                // 12 = 11 switches off the last one. At frame 0 button 11 gets the same call
                // without having been highlighted.
                for (int i = 0; i < 12; ++i) {
                    if (i == target)
                        buttons[static_cast<std::size_t>(i)]->HighlightOn();
                    else if (i == (target + 11) % 12)
                        buttons[static_cast<std::size_t>(i)]->HighlightOff();
                }
            }
            world.RunFrame();
            ++frame;
        }
    }
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_MainMenuWidgetsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
