// Cost of one two-bone solve: a three-bone chain reaching for a goal that moves
// each iteration, with transform fixing on (the rig's usual set-up) and off.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/anim/TwoBoneIK.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace {

void SolveLoop(benchmark::State& state, bool fix) {
    engine::World world;
    engine::Object& root = world.CreateObject("Root");
    engine::Object& mid = world.CreateObject("Mid", &root.transform());
    engine::Object& end = world.CreateObject("End", &mid.transform());
    // The bones, 6.4 and 7.0 long, reach 13.4 together. The goals below stay between 2 and 10.1
    // from the origin, so the chain never has to stretch out straight or fold flat to meet one.
    mid.transform().SetLocalPosition({0.0f, 0.0f, 6.4f});
    end.transform().SetLocalPosition({0.0f, 0.0f, 7.0f});
    engine::TwoBoneIK& ik = world.CreateObject("Solver").AddComponent<engine::TwoBoneIK>();
    // The loop calls Solve() itself and runs no frame of the world, so the solver needs no turn of
    // its own.
    ik.SetEnabled(false);
    ik.bone1 = &root.transform();
    ik.bone2 = &mid.transform();
    ik.bone3 = &end.transform();
    ik.fixTransforms = fix;
    int i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(i++ % 360) * engine::Mathf::Deg2Rad;
        ik.goalPosition = {6.0f * std::cos(t), 3.0f + std::sin(t), 5.0f + 2.0f * std::sin(2.0f * t)};
        // Up crossed with a goal (x, y, z) gives (z, 0, -x): the first goal (6, 3, 5) gives (5, 0,
        // -6). As z never drops below 3, the normal cannot become zero.
        ik.bendNormal = engine::Vector3::Cross(engine::Vector3::up(), ik.goalPosition);
        benchmark::DoNotOptimize(ik.Solve());
    }
}

void BM_TwoBoneIKSolveFixed(benchmark::State& state) { SolveLoop(state, true); }
void BM_TwoBoneIKSolveFromLastPose(benchmark::State& state) { SolveLoop(state, false); }
BENCHMARK(BM_TwoBoneIKSolveFixed);
BENCHMARK(BM_TwoBoneIKSolveFromLastPose);

}  // namespace

BENCHMARK_MAIN();
