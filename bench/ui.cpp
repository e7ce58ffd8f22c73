// Interface costs: one event-system frame over a menu of 100 selectables
// (aim: under 20 us), rebuilding a 20-line, 40-column text (aim: under
// 0.2 ms), and a frame of 200 world-space text meshes through the recording
// backend (aim: under 100 us), with and without a changed text in each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Each frame: the update-selected event, then a move that alternates between
// right and left, so that every frame navigates.
class NavigatingModule : public BaseInputModule {
public:
    void Process() override {
        EventSystem* es = eventSystem();
        BaseEventData& base = GetBaseEventData();
        ExecuteEvents::Execute(es->currentSelectedGameObject(), base, ExecuteEvents::updateSelectedHandler);
        right_ = !right_;
        AxisEventData& axis = GetAxisEventData(right_ ? 1.0f : -1.0f, 0.0f, 0.6f);
        ExecuteEvents::Execute(es->currentSelectedGameObject(), axis, ExecuteEvents::moveHandler);
    }

private:
    bool right_ = false;
};

void BM_EventSystemFrame100Selectables(benchmark::State& state) {
    World world;
    Object& cv = world.CreateObject("Canvas");
    cv.AddComponent<Canvas>().SetMetresPerUnit(0.001f);
    cv.AddComponent<CanvasGroup>();  // menus fade through a group
    Button* first = nullptr;
    for (int i = 0; i < 100; ++i) {
        Object& o = world.CreateObject("Button" + std::to_string(i), &cv.transform());
        o.transform().SetLocalPosition({static_cast<float>(i % 10) * 120.0f, static_cast<float>(i / 10) * -60.0f, 0});
        RectTransform::Of(o).SetSizeDelta({100, 40});
        Button& b = o.AddComponent<Button>();
        if (!first) first = &b;
    }
    Object& eo = world.CreateObject("EventSystem");
    EventSystem& es = eo.AddComponent<EventSystem>();
    eo.AddComponent<NavigatingModule>();
    es.SetSelectedGameObject(&first->object());
    for (auto _ : state) {
        es.Update();
        benchmark::DoNotOptimize(es.currentSelectedGameObject());
    }
}
BENCHMARK(BM_EventSystemFrame100Selectables)->Unit(benchmark::kMicrosecond);

void BM_TextRebuild20x40(benchmark::State& state) {
    World world;
    Object& cv = world.CreateObject("Canvas");
    cv.AddComponent<Canvas>();
    Object& o = world.CreateObject("Text", &cv.transform());
    RectTransform::Of(o).SetSizeDelta({800, 600});
    Text& text = o.AddComponent<Text>();
    text.SetFontSize(14);
    std::string a, b;
    for (int line = 0; line < 20; ++line) {
        for (int col = 0; col < 40; ++col) {
            a.push_back(static_cast<char>('A' + (line + col) % 26));
            b.push_back(static_cast<char>('a' + (line * 3 + col) % 26));
        }
        if (line < 19) {
            a.push_back('\n');
            b.push_back('\n');
        }
    }
    bool flip = false;
    text.SetText(a);
    text.mesh();
    for (auto _ : state) {
        flip = !flip;
        text.SetText(flip ? b : a);
        benchmark::DoNotOptimize(text.mesh().vertexCount());
    }
}
BENCHMARK(BM_TextRebuild20x40)->Unit(benchmark::kMicrosecond);

// 200 labels of eight characters, as a cockpit's readouts; with a range of 1
// every label shows a new value each frame, so every mesh is rebuilt.
void BM_TextMeshFrame200(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    World world;
    RenderSystem render(world);
    world.CreateObject("Cam").AddComponent<Camera>();
    std::vector<TextMesh*> labels;
    for (int i = 0; i < 200; ++i) {
        Object& o = world.CreateObject("Label" + std::to_string(i));
        o.transform().SetPosition({static_cast<float>(i % 20) * 0.5f - 5.0f, static_cast<float>(i / 20) * 0.3f, 10});
        TextMesh& tm = o.AddComponent<TextMesh>();
        tm.SetCharacterSize(0.05f);
        tm.SetText("ALT " + std::to_string(1000 + i));
        labels.push_back(&tm);
    }
    world.RunFrame();
    render.recording()->Clear();
    int value = 0;
    for (auto _ : state) {
        if (changing) {
            ++value;
            for (size_t i = 0; i < labels.size(); ++i)
                labels[i]->SetText("ALT " + std::to_string(value + static_cast<int>(i)));
        }
        world.RunFrame();
        benchmark::DoNotOptimize(render.recording()->draws().size());
        render.recording()->Clear();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TextMeshFrame200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
