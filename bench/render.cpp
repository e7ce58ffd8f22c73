// Costs of the media services: a frame through the recording backend, a GL
// offscreen frame with read-back, building a glyph atlas, and the audio tick
// with and without mix-down.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/GLBackend.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"

namespace {
using namespace engine;

// Sets up small worlds and times the frame, atlas, audio and GPU paths on them. The frame
// benchmarks share one quad scene with two cameras, drawn either through the recording backend or
// through GL. The compute and procedural benchmarks share a generated star set and a helper that
// yields a backend only if compute is available. Where GL or compute is missing, the benchmark is
// skipped with a message instead of failing.
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>("quad");
    const std::vector<Vector3> v{{-1, -1, 5}, {-1, 1, 5}, {1, 1, 5}, {1, -1, 5}};
    m->SetVertices(v);
    m->SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    return m;
}

// All renderers share one mesh and one material, and nothing is moved from its default place; the
// quad's own vertices put it at z = 5. The two cameras mean that each renderer is handled twice
// per frame.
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
        // Without the clear, the recorded commands would pile up over the iterations and the cost
        // would depend on their number.
        render.recording()->Clear();
    }
    // Counts a renderer once per camera: 10 renderers give 20 items per frame.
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
    // The render system takes over the backend, so gl is empty from here on.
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
            // The library requires leaving the loop explicitly after SkipWithError.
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
    // One second of mono sound at 48 kHz. The sources loop, so all 20 keep playing however many
    // ticks the run takes.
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
        // A tick of 1/90 s is about 533 frames at 48 kHz, so the limit of 2,880,000 frames is
        // passed after some 5,400 ticks, or one minute of sound. The mix then starts again into
        // the same file, within the timed loop.
        if (audio.mixedFrames() > 48000 * 60) {  // keep the buffer bounded
            audio.EndMixDown();
            audio.BeginMixDown(file);
        }
    }
    if (audio.mixingDown()) audio.EndMixDown();
    // Removing a file that does not exist is no error, so the run without mix-down can come
    // through here too.
    std::filesystem::remove(file);
}
BENCHMARK(BM_AudioTick)->Arg(0)->Arg(1);

// ---- Compute and procedural drawing on the GL device ----

struct Star {
    // Seven 4-byte fields make 28 bytes, the stride given to the compute buffers that hold these
    // records. A change of layout must be made in both places.
    float position[3];
    float idk[3];
    float index;
};

// A xorshift generator with a fixed, non-zero seed, so each run gets the same stars. The shift by
// 40 keeps the top 24 bits, which a float holds exactly; dividing by 2^24 gives [0, 1), then
// scaling gives [-1, 1). Thus x and y lie within spread of 0, and z runs from 4 to 6. The braces
// fix the order of the draws as x, y, z.
std::vector<Star> Stars(int n, float spread) {
    std::vector<Star> out(static_cast<size_t>(n));
    uint64_t s = 88172645463325252ull;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<float>(s >> 40) / static_cast<float>(1 << 24) * 2.0f - 1.0f;
    };
    for (int i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = {
            {next() * spread, next() * spread, 5.0f + next()}, {1, 0, 0}, static_cast<float>(i)};
    return out;
}

// On null the benchmark is already marked as skipped, and the caller must return at once. A failed
// Create keeps its own error text; the compute message is set only when a backend exists without
// it.
std::unique_ptr<GLBackend> ComputeBackend(benchmark::State& state) {
    std::string error;
    auto gl = GLBackend::Create(&error);
    if (gl && !gl->compute()) error = "no OpenGL 4.5 compute";
    if (!gl || !gl->compute()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return gl;
}

// The radius search over 119,631 records (8 x 16 x 16 groups) with the count read back.
void BM_GLRadiusSearch(benchmark::State& state) {
    auto gl = ComputeBackend(state);
    if (!gl) return;
    World world;
    RenderSystem render(world, std::move(gl));
    const auto stars = Stars(119631, 1.0f);
    ComputeBuffer in(119631, 28);
    ComputeBuffer out(100, 28, ComputeBufferType::Append);
    ComputeBuffer args(4, 4, ComputeBufferType::IndirectArguments);
    in.SetData(stars);
    args.SetData(std::vector<int32_t>{0, 1, 0, 0});
    auto cs = ComputeShader::Find("Engine/RadiusSearch");
    if (!cs) {
        state.SkipWithError("Engine/RadiusSearch missing");
        return;
    }
    cs->SetBuffer(0, "inBuffer", in);
    cs->SetBuffer(0, "outBuffer", out);
    cs->SetFloat("radius", 0.05f);
    cs->SetVector("campos", {0.1f, 0.1f, 5.0f, 0});
    cs->Dispatch(0, 8, 16, 16);  // compiles the program
    std::vector<int32_t> a(4);
    for (auto _ : state) {
        // The append counter goes on from its last value, so without this reset the hits of
        // earlier iterations would be counted again.
        out.SetCounterValue(0);
        cs->Dispatch(0, 8, 16, 16);
        // Puts the number of appended records at byte 0 of args, which is why a[0] is the count
        // after the read-back. GetData needs the finished result, so the timing covers the search
        // itself and not just its submission.
        ComputeBuffer::CopyCount(out, args, 0);
        args.GetData(a);
        benchmark::DoNotOptimize(a.data());
    }
    state.counters["found"] = a[0];
}
BENCHMARK(BM_GLRadiusSearch)->Unit(benchmark::kMillisecond);

// A frame at 1280 x 720 with one procedural point draw of range(0) records, direct
// (range(1) = 0) or indirect (1). Includes the camera's clear and read-back.
void BM_GLProceduralPoints(benchmark::State& state) {
    auto gl = ComputeBackend(state);
    if (!gl) return;
    World world;
    RenderSystem render(world, std::move(gl));
    render.SetScreenSize(1280, 720);
    const int n = static_cast<int>(state.range(0));
    const bool indirect = state.range(1) != 0;
    ComputeBuffer points(n, 28);
    points.SetData(Stars(n, 3.0f));
    ComputeBuffer args(4, 4, ComputeBufferType::IndirectArguments);
    // Indirect draw arguments: n vertices, one instance, and both start offsets zero.
    args.SetData(std::vector<int32_t>{n, 1, 0, 0});
    Object& camObj = world.CreateObject("Cam");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.SetClearFlags(CameraClearFlags::SolidColor);
    // Sits on the camera's object and draws when that camera has rendered. It does not own args;
    // the pointer refers to the local buffer above, which outlives the frames run here.
    class Drawer : public Component {
    public:
        std::shared_ptr<Material> mat;
        const ComputeBuffer* args = nullptr;
        int n = 0;
        bool indirect = false;
        void OnPostRender(Camera*) override {
            mat->SetPass(0);
            if (indirect)
                Graphics::DrawProceduralIndirect(*mat, MeshTopology::Points, *args, 0);
            else
                Graphics::DrawProcedural(*mat, MeshTopology::Points, n);
        }
    };
    auto& d = camObj.AddComponent<Drawer>();
    d.mat = std::make_shared<Material>("Engine/BufferPoints");
    d.mat->SetBuffer("galaxy", points);
    d.mat->SetColor(Color::white());
    d.mat->SetFloat("_Size", 2.0f);
    d.args = &args;
    d.n = n;
    d.indirect = indirect;
    // An untimed frame, so that first-use work stays out of the measurement.
    world.RunFrame();
    for (auto _ : state) world.RunFrame();
}
// The two cases differ in record count as well as in draw path, so their times do not compare the
// paths directly.
BENCHMARK(BM_GLProceduralPoints)->Args({100000, 0})->Args({25000, 1})->Unit(benchmark::kMillisecond);

// Frames from a read-back request to its data (aim: the next frame).
void BM_GLReadbackLatency(benchmark::State& state) {
    auto gl = ComputeBackend(state);
    if (!gl) return;
    World world;
    RenderSystem render(world, std::move(gl));
    ComputeBuffer b(100, 28);
    int64_t frames = 0, requests = 0;
    for (auto _ : state) {
        auto r = AsyncGPUReadback::Request(b);
        // The request completes only as frames run, so the loop drives them itself; data arriving
        // on the next frame gives a counter of 1.
        while (!r.done()) {
            world.RunFrame();
            ++frames;
        }
        ++requests;
    }
    // The lower bound of 1 avoids dividing by zero when no request was made.
    state.counters["frames_per_readback"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(1, requests));
}
BENCHMARK(BM_GLReadbackLatency)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
