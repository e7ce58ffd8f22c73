// Cost of one physics step of a landing: one 90-tonne body, three wheel ray
// casts against a ground plane, three forces at the wheels, one explicit step.
#include <benchmark/benchmark.h>

#include "engine/physics/Physics.h"
#include "engine/runtime/World.h"
#include "flight/records/Airframe.h"

namespace {

using namespace engine;

constexpr float kMass = KORV::Airframe::Mass;
constexpr float kDt = 1.0f / 180.0f;
constexpr float kWheelForce = 262144.0f;  // a power of two: the sums are exact

struct Scene {
    World world;
    Rigidbody* body = nullptr;
    Vector3 wheels[3];

    explicit Scene(bool withCollider) {
        Physics::SetAutoSimulation(false);
        Object& ground = world.CreateObject("ground");
        ground.AddComponent<PlaneCollider>();
        Object& orbiter = world.CreateObject("orbiter");
        orbiter.SetLayer(KORV::Airframe::Layer);
        orbiter.transform().SetPosition({0.0f, 3.0f, 0.0f});
        body = &orbiter.AddComponent<Rigidbody>();
        body->SetMass(kMass);
        body->SetInertiaTensor(Vector3{102.5f, 106.5f, 13.1f} * kMass);
        if (withCollider) orbiter.AddComponent<BoxCollider>().SetSize({24.0f, 2.0f, 37.0f});
        // Gravity stays off and the wheel forces below cancel exactly (their
        // points' centroid is the centre of mass), so the scene is the same at
        // every step; the rays reach the ground from 0.4 m above it.
        body->SetUseGravity(false);
        wheels[0] = {0.0f, -2.6f, 6.0f};
        wheels[1] = {5.0f, -2.6f, -3.0f};
        wheels[2] = {-5.0f, -2.6f, -3.0f};
        Physics::Simulate(kDt);  // builds the Bullet objects
    }

    void Step() {
        const Vector3 origin = body->position();
        for (const Vector3& w : wheels) {
            RaycastHit hit;
            const Vector3 p = origin + w;
            if (Physics::Raycast(p + Vector3{0.0f, 5.0f, 0.0f}, Vector3::down(), hit, 5.55f, LayerMask::LayerBit(0))) {
                benchmark::DoNotOptimize(hit.distance);
            }
            body->AddForceAtPosition(Vector3{0.0f, kWheelForce, 0.0f}, p);
        }
        body->AddForce(Vector3{0.0f, -3.0f * kWheelForce, 0.0f});
        Physics::Simulate(kDt);
    }
};

void BM_PhysicsStepThreeRays(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) scene.Step();
    state.counters["height"] = scene.body->position().y;  // stays 3
}
BENCHMARK(BM_PhysicsStepThreeRays)->Arg(0)->Arg(1)->ArgName("collider");

void BM_PhysicsStepOnly(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) Physics::Simulate(kDt);
}
BENCHMARK(BM_PhysicsStepOnly);

void BM_Raycast(benchmark::State& state) {
    Scene scene(false);
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast({1.0f, 5.0f, 2.0f}, Vector3::down(), hit, 5.55f, 1));
    }
}
BENCHMARK(BM_Raycast);

}  // namespace

BENCHMARK_MAIN();
