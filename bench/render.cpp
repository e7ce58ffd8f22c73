// Costs of the media services: a frame through the recording backend, a GL
// offscreen frame with read-back, building a glyph atlas, and the audio tick
// with and without mix-down.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/World.h"

namespace {
using namespace engine;

std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>("quad");
    const std::vector<Vector3> v{{-1, -1, 5}, {-1, 1, 5}, {1, 1, 5}, {1, -1, 5}};
    m->SetVertices(v);
    m->SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    return m;
}

void Populate(World& world, int renderers) {
    auto mesh = Quad();
    auto mat = std::make_shared<Material>("Unlit/Color");
    for (int i = 0; i < renderers; ++i) {
        Object& o = world.CreateObject("R");
        o.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        o.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
    }
    world.CreateObject("Left").AddComponent<Camera>();
    world.CreateObject("Right").AddComponent<Camera>().SetDepth(1);
}

void BM_RecordingFrame(benchmark::State& state) {
    World world;
    RenderSystem render(world);
    Populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.RunFrame();
        render.recording()->Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RecordingFrame)->Arg(10)->Arg(100);

void BM_GLFrame(benchmark::State& state) {
    std::string error;
    auto gl = GLBackend::Create(&error);
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    World world;
    RenderSystem render(world, std::move(gl));
    const int size = static_cast<int>(state.range(0));
    render.SetScreenSize(size, size);
    Populate(world, 10);
    for (auto _ : state) world.RunFrame();
}
BENCHMARK(BM_GLFrame)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_GlyphAtlasBuild(benchmark::State& state) {
    const auto font = GlyphAtlas::DefaultFontPath(DefaultFont::SansMono);
    GlyphAtlasOptions opt;
    opt.pixelSize = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto atlas = GlyphAtlas::Build(font, opt);
        if (!atlas) {
            state.SkipWithError("font missing");
            return;
        }
        benchmark::DoNotOptimize(atlas.get());
    }
}
BENCHMARK(BM_GlyphAtlasBuild)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_AudioTick(benchmark::State& state) {
    World world;
    AudioSystem audio(world);
    world.CreateObject("Ears").AddComponent<AudioListener>();
    auto clip = AudioClip::Create("tone", 48000, 1, 48000);
    for (int i = 0; i < 20; ++i) {
        auto& s = world.CreateObject("S").AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetLoop(true);
        s.Play();
    }
    const auto file = std::filesystem::temp_directory_path() / "shuttle_bench_mix.wav";
    if (state.range(0)) audio.BeginMixDown(file);
    for (auto _ : state) {
        audio.Tick(1.0 / 90.0);
        if (audio.mixedFrames() > 48000 * 60) {  // keep the buffer bounded
            audio.EndMixDown();
            audio.BeginMixDown(file);
        }
    }
    if (audio.mixingDown()) audio.EndMixDown();
    std::filesystem::remove(file);
}
BENCHMARK(BM_AudioTick)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
