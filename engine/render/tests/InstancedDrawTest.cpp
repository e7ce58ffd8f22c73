// Instanced draws (queued per frame, one record per call, drawn per instance by
// backends without instancing), tangents, shader-variant warm-up and the unit-square
// draw of image effects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// The unit square in the z = 0 plane, with texture coordinates equal to x and y. The tangent test
// relies on u growing along +x, and the ortho test on the corners (0, 0) and (1, 1).
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>("quad");
    m->SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    m->SetUVs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    return m;
}

// Counts plain draws: what a backend without instancing receives.
class CountingBackend : public RecordingBackend {
public:
    // Names the base class on purpose, to step past the recording override. The base version
    // splits the call into plain draws, which then land in draws() and not in instancedDraws().
    void DrawInstanced(const InstancedDrawCall& call) override { RenderBackend::DrawInstanced(call); }
};

// Queues its draw again in every Update, because the queue is emptied once the frame has rendered.
// The count is kept apart from the matrices so a test can ask for fewer than it supplies.
class Drawer : public Component {
public:
    std::shared_ptr<Mesh> mesh = Quad();
    std::shared_ptr<Material> mat = std::make_shared<Material>("Unlit/Color");
    std::vector<Matrix4x4> matrices;
    int count = 0;
    int layer = 0;
    void Update() override {
        Graphics::DrawMeshInstanced(*mesh, 0, mat, matrices, count, nullptr, ShadowCastingMode::Off, false, layer);
    }
};

TEST(DrawMeshInstanced, OneRecordPerCallInEveryCameraThatSeesTheLayer) {
    World world;
    RenderSystem rs(world);
    Object& a = world.CreateObject("A");
    a.AddComponent<Camera>();
    Object& b = world.CreateObject("B");
    // B sees layer 3 alone, while A keeps the default mask. The drawer starts on layer 0, so at
    // first only A shows it.
    b.AddComponent<Camera>().SetCullingMask(LayerBit(3));
    auto& d = world.CreateObject("Drawer").AddComponent<Drawer>();
    for (int i = 0; i < 5; ++i)
        d.matrices.push_back(
            Matrix4x4::TRS(Vector3{static_cast<float>(i), 0, 0}, Quaternion::identity(), Vector3::one()));
    // Five matrices, three used: the record holds exactly count of them, and the last one, index
    // 2, sits at x = 2.
    d.count = 3;
    world.RunFrame();
    const auto& rec = rs.recording()->instancedDraws();
    ASSERT_EQ(rec.size(), 1u) << "camera B does not see layer 0";
    EXPECT_EQ(rec[0].cameraName, "A");
    ASSERT_EQ(rec[0].matrices.size(), 3u);
    EXPECT_EQ(rec[0].matrices[2].GetPosition(), (Vector3{2, 0, 0}));
    EXPECT_FALSE(rec[0].receiveShadows);
    EXPECT_EQ(rs.queuedInstancedDraws(), 0u) << "dropped after the frame's render";

    d.layer = 3;
    // Records pile up from frame to frame, so the first frame's record has to go before counting
    // again.
    rs.recording()->Clear();
    world.RunFrame();
    // A's default mask includes layer 3 as well, so the single queued call now yields one record
    // for each camera.
    EXPECT_EQ(rs.recording()->instancedDraws().size(), 2u);

    // Refused: a count past the matrices, a missing sub-mesh, no material.
    LogCapture log;
    std::vector<Matrix4x4> two(2);
    // Each call breaks one rule: 3 instances from 2 matrices, sub-mesh 1 of a mesh that has only
    // sub-mesh 0, and a null material. Each logs one message and leaves the queue empty.
    Graphics::DrawMeshInstanced(*d.mesh, 0, d.mat, two, 3);
    Graphics::DrawMeshInstanced(*d.mesh, 1, d.mat, two, 2);
    Graphics::DrawMeshInstanced(*d.mesh, 0, nullptr, two, 2);
    EXPECT_EQ(log.Count("Graphics.DrawMeshInstanced"), 3);
    EXPECT_EQ(rs.queuedInstancedDraws(), 0u);
}

TEST(DrawMeshInstanced, BackendsWithoutInstancingDrawEachInstanceInBatches) {
    World world;
    RenderSystem rs(world, std::make_unique<CountingBackend>());
    world.CreateObject("Cam").AddComponent<Camera>();
    auto& d = world.CreateObject("Drawer").AddComponent<Drawer>();
    d.matrices.assign(2500, Matrix4x4::identity());
    // Only the last matrix differs, so a lost or reordered tail would show in draws.back().
    d.matrices[2499] = Matrix4x4::TRS(Vector3{9, 9, 9}, Quaternion::identity(), Vector3::one());
    d.count = 2500;
    world.RunFrame();
    const auto& draws = rs.recording()->draws();
    // One plain draw per instance, however the call is split into batches.
    ASSERT_EQ(draws.size(), 2500u);
    EXPECT_EQ(draws.back().model.GetPosition(), (Vector3{9, 9, 9}));
    EXPECT_TRUE(rs.recording()->instancedDraws().empty());
}

TEST(MeshTangents, FollowTheTextureGradientAcrossTheNormal) {
    auto m = Quad();
    // The quad comes without normals, and tangents need them, so the call makes them first.
    m->RecalculateTangents();
    ASSERT_EQ(m->normals().size(), 4u) << "normals made first";
    ASSERT_EQ(m->tangents().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Vector4 t = m->tangents()[i];
        EXPECT_NEAR(t.x, 1.0f, 1e-5f) << "u grows along +x";
        EXPECT_NEAR(t.y, 0.0f, 1e-5f);
        // The w component holds the handedness and is either 1 or -1; the sign itself is left open
        // here.
        EXPECT_NEAR(std::fabs(t.w), 1.0f, 1e-6f);
    }
    // Mirrored texture coordinates flip the tangent and its handedness.
    auto mirrored = Quad();
    // Here u = 1 - x, so it grows along -x while v is unchanged. The positions, and with them the
    // normal, stay the same, so the reversed tangent must come with the opposite w.
    mirrored->SetUVs(0, std::vector<Vector2>{{1, 0}, {1, 1}, {0, 1}, {0, 0}});
    mirrored->RecalculateTangents();
    EXPECT_NEAR(mirrored->tangents()[0].x, -1.0f, 1e-5f);
    EXPECT_EQ(mirrored->tangents()[0].w, -m->tangents()[0].w);
    // No texture coordinates: still unit tangents across the normal.
    auto bare = std::make_shared<Mesh>("bare");
    bare->SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    bare->SetTriangles(std::vector<int32_t>{0, 1, 2});
    bare->RecalculateTangents();
    const Vector4 t = bare->tangents()[0];
    // Without a texture gradient any direction in the surface will do, so only length and the
    // right angle to the normal are checked.
    EXPECT_NEAR(Vector3(t.x, t.y, t.z).magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(Vector3(t.x, t.y, t.z), bare->normals()[0]), 0.0f, 1e-5f);
}

TEST(ShaderVariantCollection, WarmUpHandsEveryVariantToTheBackend) {
    ShaderVariantCollection c;
    const Shader* color = Shader::Find("Unlit/Color");
    // Add reports whether the variant was taken. The same shader with a keyword counts as another
    // variant; a repeat and a null shader are refused. That leaves two variants of one shader.
    EXPECT_TRUE(c.Add({color, {}}));
    EXPECT_TRUE(c.Add({color, {"FOG"}}));
    EXPECT_FALSE(c.Add({color, {}}));
    EXPECT_FALSE(c.Add({nullptr, {}}));
    EXPECT_EQ(c.variantCount(), 2);
    EXPECT_EQ(c.shaderCount(), 1);
    {
        LogCapture log;
        // The flag stays false when there is no render system to receive the variants, so the same
        // collection can be warmed up again below, after one exists.
        c.WarmUp();  // no render service yet
        EXPECT_FALSE(c.isWarmedUp());
    }
    World world;
    RenderSystem rs(world);
    c.WarmUp();
    EXPECT_TRUE(c.isWarmedUp());
    EXPECT_EQ(rs.backend().warmedUpShaders().size(), 2u);
}

TEST(DrawMeshOrtho, UnitSquareOverTheTargetAndRefusedInsideACamera) {
    World world;
    RenderSystem rs(world);
    auto target = std::make_shared<RenderTexture>(8, 4);
    Material mat("Unlit/Color");
    auto quad = Quad();
    // Called between renders, and recorded as a camera of its own that takes its size from the
    // target.
    Graphics::DrawMeshOrtho(target.get(), mat, 0, *quad);
    const auto& cams = rs.recording()->cameras();
    ASSERT_EQ(cams.size(), 1u);
    EXPECT_EQ(cams[0].width, 8);
    EXPECT_EQ(cams[0].target, target.get());
    // (0, 0) and (1, 1) land on the clip corners.
    const Vector4 lo = cams[0].projection * Vector4{0, 0, 0.1f, 1};
    const Vector4 hi = cams[0].projection * Vector4{1, 1, 0.1f, 1};
    EXPECT_EQ((Vector2{lo.x, lo.y}), (Vector2{-1, -1}));
    EXPECT_EQ((Vector2{hi.x, hi.y}), (Vector2{1, 1}));
    ASSERT_EQ(rs.recording()->draws().size(), 1u);
    LogCapture log;
    // The material has no pass 3, so the call logs instead of drawing.
    Graphics::DrawMeshOrtho(target.get(), mat, 3, *quad);
    EXPECT_TRUE(log.Contains("Graphics.DrawMeshOrtho"));
}

}  // namespace
}  // namespace engine
