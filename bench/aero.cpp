// Cost of one physics step's aerodynamic force sum (57 surfaces, turbulence on), and
// proof that it allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench/AllocationCounter.h"
#include "flight/aero/AeroForces.h"
#include "flight/aero/AeroModel.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// The repository's assets folder, found from this file's place in the source tree.
std::filesystem::path AssetsRoot() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets"; }

void BM_ComputeAeroForces(benchmark::State& state) {
    const AeroModel model(AeroModel::DefaultPath(AssetsRoot()));
    const auto surfaces = model.CreateSurfaces();
    ControlSurfaceGroups groups(surfaces);
    KORV::AeroForcesInput in;
    const Matrix4x4 toWorld =
        Matrix4x4::TRS(Vector3(120.0f, 300.0f, -5000.0f), Quaternion::Euler(15.0f, 3.0f, -10.0f), Vector3::one());
    in.LocalToWorld = toWorld;
    in.WorldToLocal = toWorld.inverse();
    in.RunwayMatrix = Matrix4x4::Scale(Vector3(3.28084f, 3.28084f, 3.28084f));
    in.RunwayPositionFt = in.RunwayMatrix.MultiplyPoint3x4(toWorld.GetPosition());
    in.BodyAirflow = Vector3(2.0f, 15.0f, -150.0f);
    in.BodyAngularVelocity = Vector3(0.02f, -0.01f, 0.05f);
    in.Density = 1.15f;
    in.Turbulence = 1.0f;
    const AeroSurface* left = surfaces[6].get();
    const AeroSurface* right = surfaces[15].get();
    KORV::WingtipData tips;
    // Batches kept from step to step, as the orbiter keeps them; the first call
    // makes them, so the count starts after it.
    KORV::AeroForceBatches batches;
    benchmark::DoNotOptimize(KORV::ComputeAeroForces(surfaces, in, left, right, tips, batches));
    float deflection = 0.0f;
    const long before = bench::gAllocations.load();
    for (auto _ : state) {
        // A new elevon angle every step, as the actuators move.
        deflection = deflection > 10.0f ? -10.0f : deflection + 0.01f;
        groups.LeftInnerElevon.SetDeflection(deflection);
        in.BodyAirflow.y = 15.0f + deflection * 0.1f;
        const ForceAndMoment fm = KORV::ComputeAeroForces(surfaces, in, left, right, tips, batches);
        benchmark::DoNotOptimize(fm);
    }
    state.counters["allocations"] = static_cast<double>(bench::gAllocations.load() - before);
}
BENCHMARK(BM_ComputeAeroForces);

}  // namespace

BENCHMARK_MAIN();
