// Rendering helpers: an instanced group of 1,000 children per frame (aim: under 10 us),
// filling the point cloud's million points (aim: under 30 ms), and a screenshot to PNG
// bytes on GL (aim: under 50 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "shell/rendering/DrawChildrenInstanced.h"
#include "shell/rendering/MeshEffects.h"
#include "shell/rendering/SaveManager.h"

namespace {

using namespace engine;

// Measures three helpers, each with its own set-up: drawing a captured group of children as
// instances, generating and uploading a point cloud, and taking a screenshot through to PNG bytes.
// The first runs without a camera or GL and so covers only the processor's share. The screenshot
// needs a GL backend and is skipped without one.
void BM_InstancedGroupOf1000(benchmark::State& state) {
    World world;
    RenderSystem rs(world);
    auto mesh = std::make_shared<Mesh>("rock");
    mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles(std::vector<int32_t>{0, 2, 1});
    auto mat = std::make_shared<Material>("Unlit/Color");
    ZELT::Rendering::DrawChildrenInstanced* group = nullptr;
    {
        // Activation waits until this block closes, so the group component, added last, finds all
        // its children with their meshes and materials in place.
        auto batch = world.DeferActivation();
        Object& g = world.CreateObject("Group");
        for (int i = 0; i < 1000; ++i) {
            Object& c = world.CreateObject("c", &g.transform());
            c.transform().SetLocalPosition(Vector3{static_cast<float>(i), 0, 0});
            c.AddComponent<MeshFilter>().SetSharedMesh(mesh);
            c.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
        }
        group = &g.AddComponent<ZELT::Rendering::DrawChildrenInstanced>();
    }
    world.RunFrame();  // capture; the children are destroyed
    for (auto _ : state) {
        group->Render();
        rs.RenderFrame();  // no camera: drops the queued draw
    }
    // This list is shared beyond the world, so it is emptied before the group in it is destroyed.
    ZELT::Rendering::InstancedRendererManager::allInstancedRenderers().clear();
}
BENCHMARK(BM_InstancedGroupOf1000)->Unit(benchmark::kMicrosecond);

void BM_PointCloudFill(benchmark::State& state) {
    for (auto _ : state) {
        // One million points of three 4-byte floats, 12 MB. The buffer is new in each iteration,
        // so creating and releasing it counts too.
        ComputeBuffer buffer(1000000, 12);
        buffer.SetData(point_cloud::MakePoints(1000000));
        benchmark::DoNotOptimize(buffer.count());
    }
}
BENCHMARK(BM_PointCloudFill)->Unit(benchmark::kMillisecond);

// The random draws alone (without the buffer upload).
void BM_PointCloudPoints(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(point_cloud::MakePoints(1000000).data());
}
BENCHMARK(BM_PointCloudPoints)->Unit(benchmark::kMillisecond);

void BM_ScreenshotToPng(benchmark::State& state) {
    std::string why;
    auto gl = GLBackend::Create(&why);
    if (!gl) {
        state.SkipWithError(("no GL: " + why).c_str());
        return;
    }
    World world;
    RenderSystem rs(world, std::move(gl));
    Object& main = world.CreateObject("Main");
    auto& mainCam = main.AddComponent<Camera>();
    // The main camera is only handed to DoScreenShot; disabled, it adds no rendering of its own to
    // the timed frames.
    mainCam.SetEnabled(false);
    Object& shotObj = world.CreateObject("Shot");
    shotObj.SetActive(false);
    auto& shot = shotObj.AddComponent<Camera>();
    Object& saveObj = world.CreateObject("Save");
    // Kept inactive until screenshotCamera is set, so the component does not wake up without it.
    // The camera's object is activated first.
    saveObj.SetActive(false);
    auto& save = saveObj.AddComponent<ZELT::FileIO::SaveManager>();
    save.screenshotCamera = &shot;
    shotObj.SetActive(true);
    saveObj.SetActive(true);
    for (auto _ : state) {
        save.DoScreenShot(&mainCam);
        world.RunFrames(2);  // render and reduce, then read back and encode
        benchmark::DoNotOptimize(save.screenShotBytes.data());
    }
    // Locals are destroyed in reverse order, so rs and its GL backend would go before the world.
    // Shutting down here ends the objects while both still exist.
    world.Shutdown();
}
BENCHMARK(BM_ScreenshotToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
