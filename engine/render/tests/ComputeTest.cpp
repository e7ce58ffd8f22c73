// Compute buffers, kernels, bounded appends, read-backs and procedural draws on the
// CPU reference device, through the recording backend (no GL needed).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/tests/ComputeFixture.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

using testing::GalPoint;

// Gives each test its own world and render system. The world is declared first because the render
// system is built on it and must be destroyed before it.
struct CpuCompute : ::testing::Test {
    World world;
    RenderSystem render{world};
    void SetUp() override {
        testing::RegisterRadiusSearchKernel();
        // Writes 1 to each element of "data", so a dispatch that ran is easy to tell from one that
        // was refused: the buffer holds ones instead of zeros.
        CpuComputeDevice::RegisterKernel("Test/Fill", "Ones", {1, 1, 1}, {"data"}, [](KernelContext& k) {
            for (auto& v : k.Data<uint32_t>("data")) v = 1;
        });
    }
};

TEST_F(CpuCompute, RadiusSearchAppendsWhatTheFilterKeepsUpToTheCapacity) {
    const Vector4 c{0.1f, 0.2f, -0.1f, 0};
    const auto pts = testing::GeneratePoints(5000, c, 0.5f);
    const auto expected = testing::CpuFilter(pts, c, 0.5f);
    // More matches than the small buffers can hold, so the 100-record cases really reach their
    // limit.
    ASSERT_GT(expected.size(), 200u);

    ComputeBuffer in(static_cast<int>(pts.size()), 28);
    ASSERT_TRUE(in.SetData(pts));
    auto cs = ComputeShader::Find("Engine/RadiusSearch");
    ASSERT_TRUE(cs);
    const int k = cs->FindKernel("CSMain");
    ASSERT_EQ(k, 0);
    EXPECT_EQ(cs->GetKernelThreadGroupSizes(k), (std::array<uint32_t, 3>{64, 1, 1}));
    struct Case {
        int count;        // records in the out buffer
        int capacity;     // -1: the buffer's count; else set as outBuffer_Capacity
        size_t expected;  // counter afterwards
    };
    // The counter should end at the smallest of the match count, the buffer's count and the
    // capacity if one is set. With 110 records and a capacity of 100 that is 100; with 100 records
    // and a capacity of 1000 it is 100 again.
    const Case cases[] = {{static_cast<int>(pts.size()), -1, expected.size()},
                          {100, -1, 100},
                          {110, 100, 100},    // guard records 100..109 stay
                          {100, 1000, 100}};  // a capacity above the count is held to it
    for (const Case& cs_ : cases) {
        SCOPED_TRACE(cs_.count);
        ComputeBuffer out(cs_.count, 28, ComputeBufferType::Append);
        // Fills the buffer with marker records. Generated records have an index of 0 or more, so
        // -7 shows a slot that nothing was appended to.
        std::vector<GalPoint> guard(static_cast<size_t>(cs_.count), GalPoint{{7, 7, 7}, {7, 7, 7}, -7});
        ASSERT_TRUE(out.SetData(guard));
        // Appending starts at the counter, so it must be zero for the results to begin at record
        // 0.
        ASSERT_TRUE(out.SetCounterValue(0));
        cs->SetFloat("radius", 0.5f);
        cs->SetVector("campos", c);
        if (cs_.capacity >= 0) cs->SetInt("outBuffer_Capacity", cs_.capacity);
        cs->SetBuffer(k, "inBuffer", in);
        cs->SetBuffer(k, "outBuffer", out);
        // 8 × 16 × 16 groups of 64 threads make 131072, enough for the 5000 input records; the
        // kernel stops at the end of the input.
        ASSERT_TRUE(cs->Dispatch(k, 8, 16, 16));
        EXPECT_EQ(out.GetCounterValue(), static_cast<int64_t>(cs_.expected));
        std::vector<GalPoint> got(static_cast<size_t>(cs_.count));
        ASSERT_TRUE(out.GetData(got));
        for (size_t i = 0; i < cs_.expected; ++i) EXPECT_LT(testing::Distance(got[i], c), 0.5f);
        // Slots from the counter onwards must still hold the markers, which shows that appends
        // past the limit were dropped and not written.
        for (size_t i = cs_.expected; i < got.size(); ++i) EXPECT_EQ(got[i].index, -7.0f) << i;
        cs = ComputeShader::Find("Engine/RadiusSearch");  // drops the capacity value
    }
}

TEST_F(CpuCompute, CopyCountAndBufferErrorsChangeNothing) {
    ComputeBuffer append(10, 4, ComputeBufferType::Append);
    ComputeBuffer args(4, 4, ComputeBufferType::IndirectArguments);
    ASSERT_TRUE(args.SetData(std::vector<int32_t>{0, 1, 0, 0}));
    ASSERT_TRUE(append.SetCounterValue(7));
    // Writes the counter, 7, over the first int and leaves the other three as they were.
    ASSERT_TRUE(ComputeBuffer::CopyCount(append, args, 0));
    std::vector<int32_t> a(4);
    ASSERT_TRUE(args.GetData(a));
    EXPECT_EQ(a, (std::vector<int32_t>{7, 1, 0, 0}));

    LogCapture log;
    // The offset is in bytes: four ints take 16, so a write at 16 would start right after the last
    // one.
    EXPECT_FALSE(ComputeBuffer::CopyCount(append, args, 16));         // past the end
    EXPECT_FALSE(ComputeBuffer::CopyCount(args, append, 0));          // no counter
    EXPECT_FALSE(args.SetData(std::vector<int32_t>{9, 9, 9, 9, 9}));  // one int too many
    EXPECT_FALSE(args.SetData(std::vector<int32_t>{9}, 4));
    EXPECT_FALSE(args.SetCounterValue(1));
    // The refused calls above must have left the arguments exactly as the successful copy made
    // them.
    ASSERT_TRUE(args.GetData(a));
    EXPECT_EQ(a, (std::vector<int32_t>{7, 1, 0, 0}));
    EXPECT_TRUE(log.Contains("ComputeBuffer.SetData"));

    args.Release();
    EXPECT_FALSE(args.IsValid());
    EXPECT_FALSE(args.GetData(a));
    EXPECT_FALSE(ComputeBuffer::CopyCount(append, args, 0));
    // A buffer of zero records is created as an invalid object.
    ComputeBuffer bad(0, 28);
    EXPECT_FALSE(bad.IsValid());
}

TEST_F(CpuCompute, BadDispatchesRunNothing) {
    LogCapture log;
    EXPECT_FALSE(ComputeShader::Find("Test/NoSuchShader"));
    EXPECT_TRUE(log.Contains("Test/NoSuchShader"));
    auto cs = ComputeShader::Find("Test/Fill");
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->FindKernel("Nope"), -1);
    ComputeBuffer data(4, 4);
    std::vector<uint32_t> v(4);
    // Reads the buffer back after refused dispatches; it must still hold the zeros it was created
    // with.
    auto untouched = [&] {
        EXPECT_TRUE(data.GetData(v));
        EXPECT_EQ(v, (std::vector<uint32_t>{0, 0, 0, 0}));
    };
    EXPECT_FALSE(cs->Dispatch(0, 1, 1, 1));  // "data" not bound
    untouched();
    cs->SetBuffer(0, "data", data);
    EXPECT_FALSE(cs->Dispatch(1, 1, 1, 1));      // no kernel 1
    EXPECT_FALSE(cs->Dispatch(0, 0, 1, 1));      // zero groups
    EXPECT_FALSE(cs->Dispatch(0, 65536, 1, 1));  // over the limit
    untouched();
    {
        // Destroyed at the end of this block while the shader still has it bound, so the next
        // dispatch meets a binding whose buffer is gone.
        ComputeBuffer gone(4, 4);
        cs->SetBuffer(0, "data", gone);
    }
    EXPECT_FALSE(cs->Dispatch(0, 1, 1, 1));  // destroyed buffer
    cs->SetBuffer(0, "data", data);
    // The same shader object works again once a live buffer is bound; earlier refusals leave
    // nothing behind in it.
    EXPECT_TRUE(cs->Dispatch(0, 1, 1, 1));
    EXPECT_TRUE(data.GetData(v));
    EXPECT_EQ(v, (std::vector<uint32_t>{1, 1, 1, 1}));
}

TEST_F(CpuCompute, ReadbackArrivesAtTheNextFrameAndFailsOnAReleasedBuffer) {
    ComputeBuffer b(3, 4);
    ASSERT_TRUE(b.SetData(std::vector<int32_t>{4, 5, 6}));
    auto r = AsyncGPUReadback::Request(b);
    EXPECT_FALSE(r.done());
    // Overwrites the data between the request and its arrival, so a read-back that looked at the
    // buffer late would return zeros.
    ASSERT_TRUE(b.SetData(std::vector<int32_t>{0, 0, 0}));  // the request keeps what was there
    world.RunFrame();
    ASSERT_TRUE(r.done());
    EXPECT_FALSE(r.hasError());
    EXPECT_EQ(r.GetData<int32_t>(), (std::vector<int32_t>{4, 5, 6}));

    b.Release();
    LogCapture log;
    auto bad = AsyncGPUReadback::Request(b);
    // A request on a released buffer is finished at once, with an error and no data, so a caller
    // polling done() does not wait for a frame.
    EXPECT_TRUE(bad.done());
    EXPECT_TRUE(bad.hasError());
    EXPECT_TRUE(bad.GetData<int32_t>().empty());
}

TEST_F(CpuCompute, RecordingBackendShowsDispatchesBufferOpsAndProceduralDraws) {
    RecordingBackend* rec = render.recording();
    ASSERT_TRUE(rec);
    // The CPU device outlives a single test, so its records are cleared before the first buffer is
    // made. The expected list below starts at that point.
    static_cast<CpuComputeDevice&>(*ComputeDevice::Cpu()).ClearRecords();
    ComputeBuffer data(4, 4);
    ComputeBuffer append(4, 4, ComputeBufferType::Append);
    ComputeBuffer args(4, 4, ComputeBufferType::IndirectArguments);
    args.SetData(std::vector<int32_t>{0, 1, 0, 0});
    append.SetCounterValue(3);
    ComputeBuffer::CopyCount(append, args, 0);
    auto cs = ComputeShader::Find("Test/Fill");
    cs->SetBuffer(0, "data", data);
    cs->Dispatch(0, 2, 1, 1);

    // Draws from OnPostRender because procedural draws need a camera that is rendering at that
    // moment.
    class Drawer : public Component {
    public:
        Material mat{"Unlit/Color"};
        const ComputeBuffer* args = nullptr;
        void OnPostRender(Camera*) override {
            mat.SetPass(0);
            Graphics::DrawProcedural(mat, MeshTopology::Points, 12, 2);
            // Takes its counts from the buffer at byte 0, which holds {3, 1, 0, 0} after the
            // CopyCount above.
            Graphics::DrawProceduralIndirect(mat, MeshTopology::Lines, *args, 0);
            Graphics::DrawProceduralIndirect(mat, MeshTopology::Lines, *args, 4);  // 12 bytes left: refused
        }
    };
    world.CreateObject("Cam").AddComponent<Camera>();
    world.CreateObject("D").AddComponent<Drawer>().args = &args;
    LogCapture log;
    world.RunFrame();
    // Issued after the frame has ended, so it is refused and leaves a log message in place of a
    // draw.
    Graphics::DrawProcedural(*std::make_unique<Material>("Unlit/Color"), MeshTopology::Points, 1);  // no camera

    using K = ComputeRecord::Kind;
    std::vector<K> kinds;
    for (const auto& r : rec->computeRecords()) kinds.push_back(r.kind);
    // The test makes no GetData call itself. The one at the end comes from the frame and fits the
    // one accepted indirect draw, whose counts are read from the arguments buffer.
    EXPECT_EQ(kinds, (std::vector<K>{K::CreateBuffer, K::CreateBuffer, K::CreateBuffer, K::SetData, K::SetCounter,
                                     K::CopyCount, K::Dispatch, K::GetData}));
    const auto& d = rec->computeRecords()[6];
    EXPECT_EQ(d.shader, "Test/Fill");
    EXPECT_EQ(d.kernel, "Ones");
    EXPECT_EQ(d.groups, (std::array<uint32_t, 3>{2, 1, 1}));

    // Four draws were attempted; the one with too few argument bytes and the one without a camera
    // are not recorded.
    ASSERT_EQ(rec->proceduralDraws().size(), 2u);
    const auto& p0 = rec->proceduralDraws()[0];
    EXPECT_FALSE(p0.indirect);
    EXPECT_EQ(p0.vertexCount, 12);
    EXPECT_EQ(p0.instanceCount, 2);
    EXPECT_EQ(p0.cameraName, "Cam");
    const auto& p1 = rec->proceduralDraws()[1];
    EXPECT_TRUE(p1.indirect);
    EXPECT_EQ(p1.topology, MeshTopology::Lines);
    // The append counter set to 3 has become the vertex count, which ties CopyCount to the
    // indirect draw.
    EXPECT_EQ(p1.vertexCount, 3);
    EXPECT_EQ(p1.instanceCount, 1);
    EXPECT_TRUE(log.Contains("do not fit the arguments buffer"));
    EXPECT_TRUE(log.Contains("no camera is rendering"));
}

}  // namespace
}  // namespace engine
