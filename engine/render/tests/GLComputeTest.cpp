// Compute and procedural drawing on the GL device, checked against the CPU reference
// device. Skipped (with the reason) where no EGL device or no 4.5 context exists.
#include <gtest/gtest.h>
#include <string>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture3D.h"
#include "engine/render/tests/ComputeFixture.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

using testing::GalPoint;

// A world whose render service has a GL backend with compute.
struct GLWorld {
    // Declared before the render system, which refers to it; members are destroyed in reverse
    // order, so the render system goes first.
    World world;
    std::unique_ptr<RenderSystem> render;
    // Points into the backend that the render system owns, so it must not be used once that system
    // is reset.
    GLBackend* gl = nullptr;
    std::string why;
    // Returns false with the reason in why, either because no backend could be made or because the
    // backend has no compute. The world exists in both cases, but render and gl are left null.
    bool Make() {
        auto backend = GLBackend::Create(&why);
        if (!backend) return false;
        if (!backend->compute()) {
            why = "no OpenGL 4.5 compute on this device";
            return false;
        }
        gl = backend.get();
        // Once the render system holds the backend, the GL compute device is the current one;
        // resetting it brings the CPU device back. Tests use this to run the same code on both.
        render = std::make_unique<RenderSystem>(world, std::move(backend));
        return true;
    }
};

// Use directly in a test body: GTEST_SKIP returns from the enclosing function, and w has to stay
// in scope for the whole test.
#define REQUIRE_GL_COMPUTE(w) \
    GLWorld w;                \
    if (!w.Make()) GTEST_SKIP() << w.why;

// Runs the radius search over pts into an append buffer of outCount records; returns
// the counter and the records below it. Works on whichever device is current.
struct SearchResult {
    // Stays at -1 when the shader is not found, which no successful search can return.
    int64_t count = -1;
    std::vector<GalPoint> rows;
    // The whole output buffer including the slots past the counter, so that callers can check the
    // markers there.
    std::vector<GalPoint> all;
};
// Makes its own buffers on each call, so two searches share no contents. A negative capacity
// leaves the shader's limit unset, and the buffer's own count then bounds the appends.
SearchResult Search(const std::vector<GalPoint>& pts, Vector4 c, float r, int outCount, int capacity = -1) {
    SearchResult res;
    ComputeBuffer in(static_cast<int>(pts.size()), 28);
    ComputeBuffer out(outCount, 28, ComputeBufferType::Append);
    // Marks the slots with index -7, a value that no generated record has.
    std::vector<GalPoint> guard(static_cast<size_t>(outCount), GalPoint{{7, 7, 7}, {7, 7, 7}, -7});
    EXPECT_TRUE(in.SetData(pts));
    EXPECT_TRUE(out.SetData(guard));
    EXPECT_TRUE(out.SetCounterValue(0));
    auto cs = ComputeShader::Find("Engine/RadiusSearch");
    if (!cs) return res;
    const int k = cs->FindKernel("CSMain");
    cs->SetBuffer(k, "inBuffer", in);
    cs->SetBuffer(k, "outBuffer", out);
    cs->SetFloat("radius", r);
    cs->SetVector("campos", c);
    if (capacity >= 0) cs->SetInt("outBuffer_Capacity", capacity);
    // 131072 threads in all, which covers the largest input used here, 119631 records.
    EXPECT_TRUE(cs->Dispatch(k, 8, 16, 16));
    res.count = out.GetCounterValue();
    res.all.resize(static_cast<size_t>(outCount));
    EXPECT_TRUE(out.GetData(res.all));
    // Holds the counter to 0..outCount before it is used as an iterator offset, so an unexpected
    // counter value fails a test's comparison and does not run past the end of the vector.
    res.rows.assign(res.all.begin(), res.all.begin() + std::min<int64_t>(std::max<int64_t>(res.count, 0), outCount));
    return res;
}

// Threads append in no fixed order, so two results are compared by their sorted record numbers.
std::vector<float> SortedIndices(const std::vector<GalPoint>& rows) {
    std::vector<float> v;
    for (const auto& p : rows) v.push_back(p.index);
    std::sort(v.begin(), v.end());
    return v;
}

TEST(GLCompute, RadiusSearchAgreesWithTheCpuFilterAndTheReferenceDevice) {
    REQUIRE_GL_COMPUTE(w);
    // Not needed by the GL run, but the second half of the test runs on the CPU device, which
    // finds its kernel in this registration.
    testing::RegisterRadiusSearchKernel();
    const Vector4 c{0.1f, 0.2f, -0.1f, 0};
    const float r = 0.35f;
    const auto pts = testing::GeneratePoints(119631, c, r);
    const auto expected = testing::CpuFilter(pts, c, r);
    ASSERT_GT(expected.size(), 1000u);

    ASSERT_EQ(ComputeDevice::Current()->name(), "gl");
    // The output has room for as many records as the input, so no match can be lost to the
    // capacity.
    const SearchResult gpu = Search(pts, c, r, 119631);
    ASSERT_EQ(gpu.count, static_cast<int64_t>(expected.size()));
    EXPECT_EQ(SortedIndices(gpu.rows), SortedIndices(expected));
    // Each row is the record itself, all seven floats.
    for (const auto& p : gpu.rows) EXPECT_EQ(std::memcmp(&p, &pts[static_cast<size_t>(p.index)], 28), 0);

    // The CPU reference device gives the same rows.
    w.render.reset();
    // The GL device went away with the render system. The search that follows makes new buffers,
    // so nothing from the GL device is carried over.
    ASSERT_EQ(ComputeDevice::Current()->name(), "cpu");
    const SearchResult cpu = Search(pts, c, r, 119631);
    EXPECT_EQ(cpu.count, gpu.count);
    EXPECT_EQ(SortedIndices(cpu.rows), SortedIndices(gpu.rows));
}

TEST(GLCompute, BoundedAppendStopsAtTheCapacityAndLeavesTheGuardWords) {
    REQUIRE_GL_COMPUTE(w);
    const Vector4 c{0, 0, 0, 0};
    // A sphere of this radius fills about 11% of the cube, so 6000 points give roughly 680
    // matches, well above the 200 needed.
    const float r = 0.6f;
    // Exactly 200 matches among 500 records.
    const auto pool = testing::GeneratePoints(6000, c, r);
    std::vector<GalPoint> pts;
    int inside = 0, outside = 0;
    for (const auto& p : pool) {
        const bool in = testing::Distance(p, c) < r;
        // Takes the first 200 inside and the first 300 outside in the order they come, so matches
        // and misses stay mixed as the shader sees them.
        if (in && inside < 200) {
            pts.push_back(p);
            ++inside;
        } else if (!in && outside < 300) {
            pts.push_back(p);
            ++outside;
        }
    }
    // The exact match count matters: 200 is above both 100 and 110, so each search below overruns
    // its limit.
    ASSERT_EQ(inside, 200);
    ASSERT_EQ(outside, 300);
    // A buffer of exactly 100 records: the counter ends at 100.
    EXPECT_EQ(Search(pts, c, r, 100).count, 100);
    // 110 records with capacity 100: records 100..109 are guard words past the capacity.
    const SearchResult res = Search(pts, c, r, 110, 100);
    EXPECT_EQ(res.count, 100);
    // Which 100 of the 200 matches are kept depends on thread order, so each record is checked for
    // being a match and not for its number.
    for (size_t i = 0; i < 100; ++i) EXPECT_LT(testing::Distance(res.all[i], c), r) << i;
    for (size_t i = 100; i < 110; ++i) EXPECT_EQ(res.all[i].index, -7.0f) << i;
    // A capacity above the buffer's count is held to the count.
    const SearchResult over = Search(pts, c, r, 110, 1000);
    // The 200 matches fill all 110 records; the capacity of 1000 must not let the counter or the
    // writes go further.
    EXPECT_EQ(over.count, 110);
}

// Points on distinct pixel centres of a 64 x 64 target: the search keeps n of them,
// CopyCount writes {n, 1, 0, 0}, and the indirect draw lights exactly n pixels.
TEST(GLCompute, SearchCopyCountAndIndirectDrawLightExactlyTheFoundPoints) {
    REQUIRE_GL_COMPUTE(w);
    // 4096 points one unit apart, from -31.5 to 31.5 on both axes, all at depth 5. The index is
    // the row number, as in the generated records.
    std::vector<GalPoint> grid;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            grid.push_back({{static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f, 5.0f},
                            {1, 0, 0},
                            static_cast<float>(grid.size())});
    // Has the same depth as the points, so the distance is purely two-dimensional. Offsets from it
    // are half-integers and their squares add up to an even number plus 0.5, such as 298.5 or
    // 300.5. The squared radius is 299.29, so no point lies on the edge where rounding could
    // decide.
    const Vector4 c{-6.0f, 3.0f, 5.0f, 0};
    const float r = 17.3f;
    const auto expected = testing::CpuFilter(grid, c, r);

    ComputeBuffer in(static_cast<int>(grid.size()), 28);
    ComputeBuffer out(static_cast<int>(grid.size()), 28, ComputeBufferType::Append);
    ComputeBuffer args(4, 4, ComputeBufferType::IndirectArguments);
    in.SetData(grid);
    out.SetCounterValue(0);
    // One instance and two zero offsets are set here; the vertex count in front is filled in by
    // CopyCount after the search.
    args.SetData(std::vector<int32_t>{0, 1, 0, 0});
    auto cs = ComputeShader::Find("Engine/RadiusSearch");
    ASSERT_TRUE(cs);
    cs->SetBuffer(0, "inBuffer", in);
    cs->SetBuffer(0, "outBuffer", out);
    cs->SetFloat("radius", r);
    cs->SetVector("campos", c);
    ASSERT_TRUE(cs->Dispatch(0, 8, 16, 16));
    // Must follow the dispatch, since the counter holds the number of matches only then.
    ASSERT_TRUE(ComputeBuffer::CopyCount(out, args, 0));
    std::vector<int32_t> a(4);
    ASSERT_TRUE(args.GetData(a));
    EXPECT_EQ(a, (std::vector<int32_t>{static_cast<int32_t>(expected.size()), 1, 0, 0}));

    Object& camObj = w.world.CreateObject("Cam");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.SetOrthographic(true);
    // Half the height of the 64-pixel target, so one unit is one pixel and a point at -31.5 falls
    // on the centre of pixel 0.
    cam.SetOrthographicSize(32);
    cam.SetClearFlags(CameraClearFlags::SolidColor);
    cam.SetBackgroundColor(Color::black());
    auto target = std::make_shared<RenderTexture>(64, 64);
    cam.SetTargetTexture(target);
    // Issues the draw from OnPostRender, while the camera's target is being rendered; the draw
    // would be refused outside of that.
    class Drawer : public Component {
    public:
        std::shared_ptr<Material> mat;
        const ComputeBuffer* args = nullptr;
        void OnPostRender(Camera*) override {
            mat->SetPass(0);
            Graphics::DrawProceduralIndirect(*mat, MeshTopology::Points, *args, 0);
        }
    };
    auto& d = camObj.AddComponent<Drawer>();
    d.mat = std::make_shared<Material>("Engine/BufferPoints");
    ASSERT_TRUE(d.mat->shader());
    EXPECT_EQ(d.mat->shader()->GetTag("RenderType"), "Points");
    // The search's output goes straight to the drawing shader, without a copy through CPU memory.
    d.mat->SetBuffer("galaxy", out);
    d.mat->SetColor(Color::white());
    d.mat->SetFloat("_Size", 1.0f);
    // Only a pointer is kept, so the buffer must outlive the frame; it is a local declared earlier
    // in this test.
    d.args = &args;
    LogCapture log;
    w.world.RunFrame();
    // A refused draw or a shader error would show up in the log, so each entry fails the test with
    // its own text.
    for (const auto& e : log.Entries()) ADD_FAILURE() << e.text;
    auto img = target->ToTexture2D();
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // White points give red 255 and the clear gives 0, so the red channel alone tells
            // whether a pixel is lit.
            const bool on = img->GetPixel32(x, y).r == 255;
            lit += on;
            const float dx = static_cast<float>(x) - 31.5f - c.x, dy = static_cast<float>(y) - 31.5f - c.y;
            // Repeats the distance test for the pixel's own point, so it checks where the lit
            // pixels are and not just how many there are.
            EXPECT_EQ(on, std::sqrt(dx * dx + dy * dy) < r) << x << "," << y;
        }
    EXPECT_EQ(lit, static_cast<int>(expected.size()));
}

TEST(GLCompute, ReadbackIsDoneWithinTwoFramesAndErrsOnAReleasedBuffer) {
    REQUIRE_GL_COMPUTE(w);
    ComputeBuffer b(1000, 4);
    std::vector<int32_t> v(1000);
    // Distinct values, so a shifted or partly copied result cannot compare equal.
    for (int i = 0; i < 1000; ++i) v[static_cast<size_t>(i)] = i * 3;
    b.SetData(v);
    auto r = AsyncGPUReadback::Request(b);
    int frames = 0;
    // Gives the request at most two frames. The bound also ends the loop if the request never
    // finishes, and the assertion after it then fails.
    while (!r.done() && frames < 2) {
        w.world.RunFrame();
        ++frames;
    }
    ASSERT_TRUE(r.done());
    EXPECT_FALSE(r.hasError());
    EXPECT_EQ(r.GetData<int32_t>(), v);

    b.Release();
    LogCapture log;
    auto bad = AsyncGPUReadback::Request(b);
    // An error is reported at once, without waiting for a frame.
    EXPECT_TRUE(bad.done());
    EXPECT_TRUE(bad.hasError());
    EXPECT_TRUE(log.Contains("AsyncGPUReadback.Request"));
}

// A compute shader folder of its own: the real shaders plus broken ones.
struct ShaderFolder {
    // The process id keeps parallel test runs in separate folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-shuttle_gl_compute_assets");
    // Clears leftovers, copies the real shaders and only then switches the assets root, so lookups
    // do not see a half-filled folder. The Test folder is made here because Write does not create
    // directories.
    ShaderFolder() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "shaders" / "Test");
        std::filesystem::copy(std::filesystem::path(SHUTTLE_SOURCE_DIR) / "assets" / "shaders", root / "shaders",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        DataFolders::SetAssetsRoot(root);
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a test looks the shader up. The folder in the name must already exist.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / "shaders" / name) << text; }
    // Puts the default root back before deleting, so that later tests do not look for shaders in a
    // removed folder. It also runs when an assertion leaves the test early.
    ~ShaderFolder() {
        DataFolders::SetAssetsRoot({});
        std::filesystem::remove_all(root);
    }
};

TEST(GLCompute, BadShadersAndBindingsDispatchNothing) {
    REQUIRE_GL_COMPUTE(w);
    ShaderFolder folder;
    folder.Write("Test/Broken.comp",
                 "#pragma kernel CSMain\nlayout(local_size_x = 1) in;\n"
                 "void main() { undefined_function(); }\n");
    folder.Write("Test/BadPragma.comp", "#pragma kernel\n");
    LogCapture log;
    EXPECT_FALSE(ComputeShader::Find("Test/Missing"));
    EXPECT_TRUE(log.Contains("Test/Missing"));
    EXPECT_FALSE(ComputeShader::Find("Test/BadPragma"));
    EXPECT_TRUE(log.Contains("bad pragma"));
    // A name that climbs out of the shaders folder does not give a shader.
    EXPECT_FALSE(ComputeShader::Find("../outside"));

    auto broken = ComputeShader::Find("Test/Broken");
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->Dispatch(0, 1, 1, 1));
    // Both texts must be in the same log entry; two separate messages would not tell which shader
    // the driver's error belongs to.
    bool named = false;
    for (const auto& e : log.Entries())
        named = named || (e.text.find("Test/Broken") != std::string::npos &&
                          e.text.find("undefined_function") != std::string::npos);
    EXPECT_TRUE(named) << "the compile error names the shader and carries the driver's text";

    auto cs = ComputeShader::Find("Engine/RadiusSearch");
    ASSERT_TRUE(cs);
    ComputeBuffer in(100, 28);
    ComputeBuffer out(100, 28, ComputeBufferType::Append);
    ComputeBuffer plain(100, 28);
    // Coordinates stay within -1..1, at most about 1.74 from the origin, so a radius of 10 takes
    // in all 100 points.
    in.SetData(testing::GeneratePoints(100, {}, 10.0f));
    // Starts at 5 and not 0, so a refused dispatch that reset or advanced the counter would be
    // noticed.
    out.SetCounterValue(5);
    cs->SetFloat("radius", 10.0f);
    cs->SetBuffer(0, "inBuffer", in);
    EXPECT_FALSE(cs->Dispatch(0, 1, 1, 1));  // outBuffer unbound
    EXPECT_TRUE(log.Contains("buffer 'outBuffer' is not bound"));
    // An ordinary buffer of the right size and stride, so the missing append counter is the only
    // reason to refuse it.
    cs->SetBuffer(0, "outBuffer", plain);
    EXPECT_FALSE(cs->Dispatch(0, 1, 1, 1));  // no counter
    cs->SetBuffer(0, "outBuffer", out);
    // Too many groups on one axis. Both buffers are valid by now, so the refusal is due to the
    // group count.
    EXPECT_FALSE(cs->Dispatch(0, 1, 1, 70000));
    EXPECT_EQ(out.GetCounterValue(), 5);
    // 2 groups of 64 threads make 128, enough for the 100 records.
    EXPECT_TRUE(cs->Dispatch(0, 2, 1, 1));
    EXPECT_EQ(out.GetCounterValue(), 100);  // 5 + 100 matches, held at the capacity
}

// Four kernels in one text, told apart by a KERNEL_ define for the one being compiled. The values
// block is left out for WritePattern, so that kernel can be dispatched with no buffer bound. The
// index formulas put x first, then y, then z, which matches how the tests lay out their arrays.
const char* kTextureKernels = R"(
#pragma kernel ReadVolume
#pragma kernel WriteFloat
#pragma kernel ReadFloat
#pragma kernel WritePattern
uniform sampler3D volume;
uniform sampler2D floatTex;
layout(rgba32f) uniform image2D floatOut;
layout(rgba8) uniform image2D texOut;
#ifndef KERNEL_WritePattern
layout(std430) buffer values { vec4 values_data[]; };
#endif

#ifdef KERNEL_ReadVolume
layout(local_size_x = 4, local_size_y = 3, local_size_z = 2) in;
void main() {
    ivec3 p = ivec3(gl_GlobalInvocationID);
    values_data[p.x + 4 * (p.y + 3 * p.z)] = texelFetch(volume, p, 0);
}
#endif
#ifdef KERNEL_WriteFloat
layout(local_size_x = 8, local_size_y = 2) in;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    imageStore(floatOut, p, values_data[p.x + 8 * p.y]);
}
#endif
#ifdef KERNEL_ReadFloat
layout(local_size_x = 8, local_size_y = 2) in;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    values_data[p.x + 8 * p.y] = texelFetch(floatTex, p, 0);
}
#endif
#ifdef KERNEL_WritePattern
layout(local_size_x = 8, local_size_y = 8) in;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    imageStore(texOut, p, vec4(float(p.x), float(p.y), float((p.x * 7 + p.y * 13) & 255), 255.0) / 255.0);
}
#endif
)";

// Makes values that would change if they passed through a narrower format: small fractions,
// negatives and numbers near 1e29. For i = 1 they are about 0.1, -3.25, 6172.84 and 2.5e29. The
// added 1 and 3 keep the divisors above zero at i = 0.
std::vector<Vector4> Odd(size_t n) {
    std::vector<Vector4> v(n);
    for (size_t i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        v[i] = {f * 0.1f + 1e-7f, -3.25f * f, 12345.678f / (f + 1.0f), 1e30f / (f + 3.0f)};
    }
    return v;
}

TEST(GLCompute, VolumeAndFloatTexturesKeepTheirValuesThroughAShader) {
    REQUIRE_GL_COMPUTE(w);
    ShaderFolder folder;
    folder.Write("Test/Textures.comp", kTextureKernels);
    auto cs = ComputeShader::Find("Test/Textures");
    ASSERT_TRUE(cs);
    ASSERT_EQ(cs->kernelCount(), 4);
    EXPECT_EQ(cs->GetKernelThreadGroupSizes(cs->FindKernel("ReadVolume")), (std::array<uint32_t, 3>{4, 3, 2}));

    // 3D: 4 x 3 x 2 texels of odd floats, read back through texelFetch.
    const auto odd = Odd(24);
    auto volume = std::make_shared<Texture3D>(4, 3, 2);
    std::vector<Color> texels;
    for (const auto& v : odd) texels.push_back({v.x, v.y, v.z, v.w});
    // The count must be exactly 4 × 3 × 2 = 24 or the volume refuses the data.
    ASSERT_TRUE(volume->SetPixels(texels));
    volume->SetFilterMode(FilterMode::Point);
    volume->Apply();
    // One 16-byte vec4 for each of the 24 texels.
    ComputeBuffer values(24, 16);
    const int readVolume = cs->FindKernel("ReadVolume");
    cs->SetTexture(readVolume, "volume", volume);
    cs->SetBuffer(readVolume, "values", values);
    // A single group has 4 × 3 × 2 threads, so each texel is fetched once. The kernel writes in
    // the same order as the volume stores its texels, and the results can be compared without
    // reordering.
    ASSERT_TRUE(cs->Dispatch(readVolume, 1, 1, 1));
    std::vector<Vector4> got(24);
    ASSERT_TRUE(values.GetData(got));
    // Compares bits, not values within a tolerance, because a fetch without filtering has no
    // reason to round.
    EXPECT_EQ(std::memcmp(got.data(), odd.data(), 24 * 16), 0);

    // Float render texture written as an image, then sampled back.
    auto floatRT = std::make_shared<RenderTexture>(8, 2, 0, RenderTextureFormat::ARGBFloat);
    // Required before a kernel may write to the texture as an image; the last part of this test
    // shows the refusal without it.
    floatRT->SetEnableRandomWrite(true);
    const auto odd16 = Odd(16);
    // Two buffers, so what the second kernel writes cannot be confused with the first kernel's
    // input.
    ComputeBuffer in(16, 16), out(16, 16);
    in.SetData(odd16);
    const int wf = cs->FindKernel("WriteFloat"), rf = cs->FindKernel("ReadFloat");
    cs->SetBuffer(wf, "values", in);
    cs->SetTexture(wf, "floatOut", floatRT);
    ASSERT_TRUE(cs->Dispatch(wf, 1, 1, 1));
    cs->SetBuffer(rf, "values", out);
    cs->SetTexture(rf, "floatTex", floatRT);
    // Samples what the previous dispatch stored, so it passes only if those image writes are
    // visible to this one.
    ASSERT_TRUE(cs->Dispatch(rf, 1, 1, 1));
    std::vector<Vector4> back(16);
    ASSERT_TRUE(out.GetData(back));
    EXPECT_EQ(std::memcmp(back.data(), odd16.data(), 16 * 16), 0);

    // An image that is not a random-write render texture is refused.
    auto plain = std::make_shared<RenderTexture>(8, 2, 0, RenderTextureFormat::ARGBFloat);
    // Has the same size and format as the texture that worked, and differs only in random write
    // being off.
    cs->SetTexture(wf, "floatOut", plain);
    LogCapture log;
    EXPECT_FALSE(cs->Dispatch(wf, 1, 1, 1));
    EXPECT_TRUE(log.Contains("random write"));
}

TEST(GLCompute, RandomWriteTextureReadBackToPNGIsBitExact) {
    REQUIRE_GL_COMPUTE(w);
    ShaderFolder folder;
    folder.Write("Test/Textures.comp", kTextureKernels);
    auto cs = ComputeShader::Find("Test/Textures");
    ASSERT_TRUE(cs);
    auto rt = std::make_shared<RenderTexture>(64, 32);
    rt->SetEnableRandomWrite(true);
    const int k = cs->FindKernel("WritePattern");
    cs->SetTexture(k, "texOut", rt);
    // 8 × 4 groups of 8 × 8 threads cover the 64 × 32 texture exactly.
    ASSERT_TRUE(cs->Dispatch(k, 8, 4, 1));

    // ReadPixels takes its pixels from the active render texture. The setting is shared, so it is
    // cleared again after the read.
    RenderTexture::SetActive(rt);
    Texture2D tex(64, 32);
    ASSERT_TRUE(tex.ReadPixels(0, 0, 64, 32, 0, 0));
    tex.Apply();
    RenderTexture::SetActive(nullptr);
    std::string error;
    // Goes through encoded PNG bytes in memory, so both the read-back and the encoding have to be
    // exact.
    auto decoded = Texture2D::DecodePNG(tex.EncodeToPNG(), &error);
    ASSERT_TRUE(decoded) << error;
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // The values the kernel stores, written as bytes. For (40, 20) the blue term is 280 +
            // 260 = 540, and 540 & 255 is 28. The shader divides by 255, and the 8-bit format
            // brings the same whole number back.
            const Color32 want{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                               static_cast<uint8_t>((x * 7 + y * 13) & 255), 255};
            wrong += !(decoded->GetPixel32(x, y) == want);
        }
    EXPECT_EQ(wrong, 0);
}

const char* kInvert = R"(
#pragma blend opaque
#pragma zwrite off
#pragma ztest off
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
uniform mat4 uMVP;
out vec2 vUV;
void main() {
    vUV = aUV;
    gl_Position = uMVP * vec4(aPosition, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Keep;
out vec4 fragColor;
void main() {
    vec4 s = texture(_MainTex, vUV);
    fragColor = vec4((vec3(1.0) - s.rgb) * _Keep.rgb, 1.0);
}
#endif
)";

// Two effects that do not commute: invert keeping only green and blue, then invert
// keeping all; in the other order the red triangle would come out differently.
TEST(GLCompute, ImageEffectsChainThroughFileShadersInOrder) {
    REQUIRE_GL_COMPUTE(w);
    ShaderFolder folder;
    folder.Write("Test/Invert.glsl", kInvert);
    w.render->SetScreenSize(32, 32);
    Object& camObj = w.world.CreateObject("Cam");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(1);
    cam.SetClearFlags(CameraClearFlags::SolidColor);
    cam.SetBackgroundColor(Color::black());
    auto tri = std::make_shared<Mesh>("tri");
    tri->SetVertices(std::vector<Vector3>{{-1, -1, 5}, {-1, 1, 5}, {1, -1, 5}});
    tri->SetTriangles(std::vector<int32_t>{0, 1, 2});
    Object& o = w.world.CreateObject("Tri");
    o.AddComponent<MeshFilter>().SetSharedMesh(tri);
    auto red = std::make_shared<Material>("Unlit/Color");
    red->SetColor(Color::red());
    o.AddComponent<MeshRenderer>().SetSharedMaterial(red);
    // Passes source to destination through its own material, so two of these on one camera form a
    // chain in which the second reads the first one's result.
    class Invert : public ImageEffect {
    public:
        std::shared_ptr<Material> mat;
        void OnRenderImage(RenderTexture* s, RenderTexture* d) override { Graphics::Blit(s, d, mat.get(), 0); }
    };
    // Effects run in the order they were added, so the one that drops red comes first.
    for (Vector4 keep : {Vector4{0, 1, 1, 1}, Vector4{1, 1, 1, 1}}) {
        auto& e = camObj.AddComponent<Invert>();
        e.mat = std::make_shared<Material>("Test/Invert");
        // A shader file that failed to load is caught here and not as a wrong colour later on.
        ASSERT_TRUE(e.mat->shader());
        e.mat->SetVector("_Keep", keep);
    }
    LogCapture log;
    w.world.RunFrame();
    for (const auto& e : log.Entries()) ADD_FAILURE() << e.text;
    const Texture2D& img = w.gl->lastScreenImage();
    // Red (1,0,0) -> (0,1,1)*(0,1,1) = (0,1,1) -> (1,0,0). Black -> (0,1,1) -> (1,0,0).
    // The other order: red -> (0,1,1) -> (0,0,0); black -> (1,1,1) -> (0,0,0).
    EXPECT_EQ(img.GetPixel32(4, 4), (Color32{255, 0, 0, 255}));
    // This pixel lies outside the triangle and starts black, yet ends red as well: the first
    // effect drops the red channel, which removes the difference between triangle and background.
    EXPECT_EQ(img.GetPixel32(28, 28), (Color32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
