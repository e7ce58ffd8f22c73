// Interface costs: one event-system frame over a menu of 100 selectables
// (aim: under 20 us) and rebuilding a 20-line, 40-column text (aim: under
// 0.2 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

}  // namespace

BENCHMARK_MAIN();
