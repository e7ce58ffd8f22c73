// Cost of the navigation step on the vehicle's worker task (every physics
// step, with a guidance tick six times a second) and of building the corridor.
#include <benchmark/benchmark.h>

#include <memory>

#include "flight/guidance/Navigation.h"

namespace {

// Times three parts of the approach code separately: a bare TaemGuidance update, a whole
// UpdateNavigation call and the static corridor geometry. Only the navigation step needs the
// object built here. Inputs stay the same from one iteration to the next, while the guidance and
// navigation objects live through the whole run and carry their state along.
KORV::Navigation MakeNavigation() {
    return KORV::Navigation(KORV::HAC::NominalLeft, 270.0f, nullptr, engine::Matrix4x4::identity(),
                            AtmosphereModel::DateTime{}, 34.9f, -117.9f, std::make_shared<Score::LandingData>());
}

void BM_GuidanceTick(benchmark::State& state) {
    TaemGuidance guidance;
    // The phase is set by hand once, before the loop; no flight leads up to it.
    guidance.mPhase = KORV::TAEM_PHASE::HDG270;
    ApproachProfile profile;
    Score::LandingData data;
    const engine::Vector3 position{-30000.0f, 15000.0f, -60000.0f};
    for (auto _ : state) {
        guidance.Update(position, engine::Vector3{100.0f, -40.0f, 80.0f}, profile, KORV::HAC::NominalLeft, 270.0f,
                        -20.0f, &data);
        benchmark::DoNotOptimize(guidance.mBankCommand);
    }
}
BENCHMARK(BM_GuidanceTick);

// One physics step's navigation update without a guidance tick.
void BM_UpdateNavigationStep(benchmark::State& state) {
    KORV::Navigation nav = MakeNavigation();
    const AirData air(0.6f, 50000.0f, 260.0f);
    KORV::KorvTime::SetSimulatedTime(0.0f);
    // This untimed call absorbs the first update. The simulated clock then stays at 0, so no time
    // passes between the timed calls and no guidance tick falls due.
    nav.UpdateNavigation(engine::Vector3{0.0f, 9000.0f, -40000.0f}, engine::Vector3{0.0f, -50.0f, 150.0f}, 160.0f,
                         engine::Quaternion::identity(), air);
    for (auto _ : state) {
        nav.UpdateNavigation(engine::Vector3{0.0f, 9000.0f, -40000.0f}, engine::Vector3{0.0f, -50.0f, 150.0f}, 160.0f,
                             engine::Quaternion::Euler(3.0f, 10.0f, 5.0f), air);
        benchmark::DoNotOptimize(nav.mVehicleAttitude);
    }
}
BENCHMARK(BM_UpdateNavigationStep);

void BM_GlideslopeRectangles(benchmark::State& state) {
    for (auto _ : state) {
        auto v = KORV::Navigation::GetGlideslopeVertices(KORV::HAC::NominalLeft, 270.0f, true, false);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_GlideslopeRectangles);

}  // namespace

BENCHMARK_MAIN();
