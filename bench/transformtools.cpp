// Transform tools: a sagging chain of 500 links recomputed (aim: under 50 us) and a point on a
// Bezier spline (aim: under 0.1 us).
#include <benchmark/benchmark.h>

#include "engine/runtime/World.h"
#include "shell/BezierSpline.h"
#include "shell/TransformTools.h"

namespace {

using namespace engine;

void BM_ChainOf500LinksRecomputed(benchmark::State& state) {
    World world;
    Object& start = world.CreateObject("Start");
    Object& end = world.CreateObject("End");
    start.transform().SetRotation(Quaternion::Euler(0, 30, 0));
    // The point (40, 0, 30) is sqrt(1600 + 900) = 50 units from the origin, a straight span of 500
    // links at the link size of 0.1 set below.
    end.transform().SetPositionAndRotation({40, 0, 30}, Quaternion::Euler(10, 0, 0));
    auto& chain = world.CreateObject("Chain").AddComponent<ZELT::TransformTools::ChainBehaviour>();
    chain.startPoint = &start.transform();
    chain.endPoint = &end.transform();
    chain.useGravity = true;
    chain.chainLinkSize = 0.1f;
    chain.chainBaseRotation = {90, 0, 0};
    for (auto _ : state) {
        chain.CalculateLinks();
        benchmark::DoNotOptimize(chain.chainLinkTransforms.data());
    }
    // Reports the links really made, so a change in the link count shows up beside the time.
    state.counters["links"] = static_cast<double>(chain.chainLinkTransforms.size());
}
BENCHMARK(BM_ChainOf500LinksRecomputed);

void BM_BezierSplineGetPoint(benchmark::State& state) {
    World world;
    Object& o = world.CreateObject("Spline");
    o.transform().SetPositionAndRotation({3, 1, 2}, Quaternion::Euler(0, 45, 0));
    auto& spline = o.AddComponent<ZELT::TransformTools::Splines::BezierSpline>();
    // Several curves make GetPoint pick the right one for t as well as evaluate it.
    for (int i = 0; i < 5; ++i) spline.AddCurve();
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.GetPoint(t));
        // Steps of 0.001 sweep the whole spline in about 1000 iterations, so the time is a mean
        // over its curves and not the cost of one spot.
        t += 0.001f;
        if (t > 1.0f) t = 0.0f;
    }
}
BENCHMARK(BM_BezierSplineGetPoint);

}  // namespace

BENCHMARK_MAIN();
