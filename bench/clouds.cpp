// Per-frame cost of the landing's weather: the cloud display's late update (camera check,
// pivots, travel, layer placement, overlay and layer values) and the haze pass's two inverse
// view-projection matrices, with proof that neither allocates.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Curve.h"
#include "engine/render/Camera.h"
#include "engine/render/CustomRenderTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "exploration/MatchTransform.h"
#include "landing/CloudDisplay.h"
#include "landing/CycleCamerasBehaviour.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/PostProcessingHazeEffect.h"

namespace {

std::shared_ptr<engine::Material> MaterialOf(const char* shader) { return std::make_shared<engine::Material>(shader); }

void CloudDisplayLateUpdate(benchmark::State& state) {
    engine::World world;
    engine::Object& controllerObject = world.CreateObject("Controller");
    // The controller and the camera rig stay inactive for the whole benchmark. They are there for
    // the references that the display follows from its _orbiter field, and are not meant to run
    // steps of their own.
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<OrbiterBehaviour>();
    engine::Object& camRig = world.CreateObject("Cameras");
    camRig.SetActive(false);
    camRig.AddComponent<CycleCamerasBehaviour>();
    controller.cameraController = &camRig;
    engine::Transform& pilot = world.CreateObject("Pilot").transform();
    controller.pilotPOVCamera = &pilot;
    controller.followerCamera = &world.CreateObject("Chase").transform();

    engine::Object& cloud = world.CreateObject("CLOUD");
    // Held inactive while the component is added and its references and curves are filled in.
    // Activating it earlier would let it start with null fields; SetActive(true) comes only after
    // the last curve, and the frame that follows starts it.
    cloud.SetActive(false);
    auto& display = cloud.AddComponent<CloudDisplay>();
    auto& overlay = world.CreateObject("Overlay", &cloud.transform()).AddComponent<engine::MeshRenderer>();
    overlay.SetSharedMaterial(MaterialOf("Unlit/Color"));
    engine::Transform& layers = world.CreateObject("Layers", &cloud.transform()).transform();
    auto& mid = world.CreateObject("Mid", &layers).AddComponent<engine::MeshRenderer>();
    auto& up = world.CreateObject("Up", &layers).AddComponent<engine::MeshRenderer>();
    // Each call to MaterialOf makes a new material, so the two layers do not share one and can
    // hold different values.
    mid.SetSharedMaterial(MaterialOf("Unlit/Texture"));
    up.SetSharedMaterial(MaterialOf("Unlit/Texture"));
    display._orbiter = &controller;
    display._cloudRend = &overlay;
    display._cloudLayersXform = &layers;
    display._layerMidRend = &mid;
    display._layerUpRend = &up;
    display._yawPivotXform = &world.CreateObject("Yaw", &cloud.transform()).transform();
    display._pitchPivotXform = &world.CreateObject("Pitch", &cloud.transform()).transform();
    display._cloudFluxRT = std::make_shared<engine::CustomRenderTexture>(32, 32);
    display._cloudOverlayAnchorMatcher =
        &world.CreateObject("Anchor", &cloud.transform()).AddComponent<ZELT::SpaceVis::MatchTransform>();
    display._cloudTextureSpeed = 0.0001f;
    // Zero at both ends and one in the middle. The linear curves below either rise from 0 to 1 or
    // fall from 1 to 0 over the same range, so each curve's value changes with its input.
    const engine::AnimationCurve bell{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    display.OverlayCurve_Y = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    display.OverlayCurve_RayMarchSteps = bell;
    display.OverlayCurve_Opacity = bell;
    display.CloudCurve_MidOpacity = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    display.CloudCurve_UpOpacity = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    display.CloudBuffer_DistanceRemap = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    cloud.SetActive(true);
    world.RunFrame();  // start: the material copies

    // Inside the band (overlay values written every frame), turning and travelling.
    pilot.SetRotation(engine::Quaternion::Euler(-10.0f, 120.0f, 0.0f));
    float x = 0.0f;
    // One call outside the count, from the same pose as the loop, so that anything set up on first
    // use is not charged to the steady state.
    display.LateUpdate();
    // The counter runs for the whole process, so the result is a difference. Reading it here
    // leaves out the allocations made while building the scene.
    const long before = bench::gAllocations.load();
    for (auto _ : state) {
        x += 1.0f;
        // The pilot moves by (1, 0, 0.5) per iteration at a constant height of 2000; the hundredth
        // call sees (100, 2000, 50). The display therefore has fresh travel to work out each time.
        pilot.SetPosition({x, 2000.0f, 0.5f * x});
        display.LateUpdate();
        benchmark::DoNotOptimize(display._moveX);
    }
    // A total over all iterations, not an average: a single allocation per update would show up as
    // the iteration count.
    state.counters["allocations"] = static_cast<double>(bench::gAllocations.load() - before);
}
BENCHMARK(CloudDisplayLateUpdate);

void HazeMatrices(benchmark::State& state) {
    engine::World world;
    engine::Object& camObject = world.CreateObject("PilotCam");
    // Inactive until both source materials are set, since activation is the point where the effect
    // can begin to use them.
    camObject.SetActive(false);
    camObject.transform().SetPosition({10.0f, 3000.0f, -5.0f});
    camObject.AddComponent<engine::Camera>();
    auto& haze = camObject.AddComponent<PostProcessingHazeEffect>();
    haze.dayPostprocessingMaterial = MaterialOf("Unlit/Texture");
    haze.daySkyMaterial = MaterialOf("Unlit/Texture");
    camObject.SetActive(true);
    // Dereferenced straight after activation, with no frame run in between, so the effect must
    // have its material by then.
    engine::Material& material = *haze.mPostprocessingMaterial;
    haze.UpdateViewProjectionMatrices();
    // The first upload under this uniform happens before the count starts; the uploads in the loop
    // then replace an array that is already there.
    material.SetMatrixArray(haze.mUniforms._InvProjection, haze.mViewProjectionMatrices);
    float yaw = 0.0f;
    const long before = bench::gAllocations.load();
    for (auto _ : state) {
        // Half a degree per iteration, a full turn every 720, so the view matrix differs from the
        // one before and has to be inverted again.
        yaw += 0.5f;
        camObject.transform().SetRotation(engine::Quaternion::Euler(5.0f, yaw, 0.0f));
        haze.UpdateViewProjectionMatrices();
        material.SetMatrixArray(haze.mUniforms._InvProjection, haze.mViewProjectionMatrices);
        benchmark::DoNotOptimize(material.GetMatrixArray(haze.mUniforms._InvProjection).data());
    }
    state.counters["allocations"] = static_cast<double>(bench::gAllocations.load() - before);
}
BENCHMARK(HazeMatrices);

}  // namespace

BENCHMARK_MAIN();
