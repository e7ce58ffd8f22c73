// Frame cost of the runtime's loop over a scene of many objects.
#include <benchmark/benchmark.h>

#include "engine/runtime/World.h"

namespace {

using namespace engine;

// A component that takes part in no frame hook (most of a scene's components).
struct Idle : Component {
    int value = 0;
    void Awake() override { value = 1; }
};

// A component with a frame update that does almost nothing.
struct Ticking : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

enum class Fill { Bare, IdleComponent, UpdatingComponent };

void BuildScene(World& world, int count, Fill fill) {
    // Roots of 100 objects each, like a scene's groups.
    Object* root = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) root = &world.CreateObject("group");
        Object& o = world.CreateObject("object", &root->transform());
        o.transform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        if (fill == Fill::IdleComponent) o.AddComponent<Idle>();
        if (fill == Fill::UpdatingComponent) o.AddComponent<Ticking>();
    }
    world.RunFrame();  // starts
}

void BM_IdleSceneFrame(benchmark::State& state) {
    World world;
    Time::SetFixedDeltaTime(1.0f / 180.0f);
    BuildScene(world, static_cast<int>(state.range(0)), static_cast<Fill>(state.range(1)));
    for (auto _ : state) world.RunFrame();
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_IdleSceneFrame)
    ->ArgNames({"objects", "fill"})
    ->Args({10000, static_cast<int>(Fill::Bare)})
    ->Args({10000, static_cast<int>(Fill::IdleComponent)})
    ->Args({10000, static_cast<int>(Fill::UpdatingComponent)})
    ->Unit(benchmark::kMicrosecond);

// Making and destroying objects through the deferred destruction at the frame end.
void BM_CreateDestroy1000PerFrame(benchmark::State& state) {
    World world;
    BuildScene(world, 10000, Fill::IdleComponent);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Object& o = world.CreateObject("temp");
            o.AddComponent<Idle>();
            world.Destroy(o);
        }
        world.RunFrame();
    }
}
BENCHMARK(BM_CreateDestroy1000PerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
