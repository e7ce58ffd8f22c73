// Cost of input in a frame: the device layer's read (sources, named axes, notifications) and
// the hub's processor step with subscribers, against an empty frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/KeyboardSource.h"
#include "engine/runtime/World.h"
#include "input/S_InputManager.h"

namespace {

using namespace engine;

struct Counter : Component {
    int calls = 0;
    void OnPress() { ++calls; }
};

void BM_EmptyFrame(benchmark::State& state) {
    World world;
    world.RunFrame();
    for (auto _ : state) world.RunFrame();
}
BENCHMARK(BM_EmptyFrame);

// The device layer alone, with a timeline and the keyboard as sources and the default axes.
void BM_DeviceLayerFrame(benchmark::State& state) {
    World world;
    InputSystem input(world);
    auto timeline = std::make_shared<InputTimeline>();
    input.AddSource(timeline);
    input.AddSource(std::make_shared<KeyboardSource>());
    world.RunFrame();
    for (auto _ : state) world.RunFrame();
    state.counters["axes"] = static_cast<double>(input.axes().size());
}
BENCHMARK(BM_DeviceLayerFrame);

// The device layer and the hub with 39 subscribers (every button and phase), the right trigger
// and a face button held so that Pressed events fire every frame.
void BM_HubFrame(benchmark::State& state) {
    World world;
    InputSystem input(world);
    auto timeline = std::make_shared<InputTimeline>();
    timeline->At(0.0, "right.trigger", 1.0f).Press(0.0, "right.one");
    input.AddSource(timeline);
    auto& hub = world.CreateObject("Hub").AddComponent<ZELT::Input::S_InputManager>();
    auto& counter = world.CreateObject("Counter").AddComponent<Counter>();
    for (int b = 0; b <= 12; ++b) {
        for (int p = 0; p <= 2; ++p) {
            hub.RegisterAction(static_cast<InputButtonType>(b), static_cast<InputPressType>(p), &counter,
                               &Counter::OnPress, true);
        }
    }
    world.RunFrame();
    for (auto _ : state) world.RunFrame();
    benchmark::DoNotOptimize(counter.calls);
}
BENCHMARK(BM_HubFrame);

void BM_HubGetAxis(benchmark::State& state) {
    World world;
    InputSystem input(world);
    auto& hub = world.CreateObject("Hub").AddComponent<ZELT::Input::S_InputManager>();
    world.RunFrame();
    float sum = 0.0f;
    for (auto _ : state) sum += hub.GetAxis(InputAxisType::LeftStick_X);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_HubGetAxis);

}  // namespace

BENCHMARK_MAIN();
