// Instanced groups, the fog's constants, the flip-book, the colour switch, the camera
// switches, the mesh helpers, the eye feed and the point cloud.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "shell/rendering/DrawChildrenInstanced.h"
#include "shell/rendering/MeshEffects.h"
#include "shell/rendering/RenderingHelpers.h"

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;
using namespace ZELT::Rendering;

// A quad split into two submeshes of one triangle each, so that a renderer with two materials
// yields two draws, one per submesh and material.
std::shared_ptr<engine::Mesh> TwoSubMeshes() {
    auto m = std::make_shared<engine::Mesh>("Rock");
    m->SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m->SetTriangles(std::vector<int32_t>{0, 2, 1}, 0);
    m->SetTriangles(std::vector<int32_t>{1, 2, 3}, 1);
    return m;
}

// A world with a recording render system and helpers to build groups. The list of instanced
// renderers is static and outlives any one world, so it is emptied on the way in and again on the
// way out, before the members are destroyed.
struct GroupWorld {
    engine::World world;
    engine::RenderSystem render{world};
    std::shared_ptr<engine::Mesh> mesh = TwoSubMeshes();
    std::vector<std::shared_ptr<engine::Material>> mats{std::make_shared<engine::Material>("Unlit/Color"),
                                                        std::make_shared<engine::Material>("Unlit/Texture")};
    engine::Object* group = nullptr;
    std::vector<engine::Object*> children;

    GroupWorld() { InstancedRendererManager::allInstancedRenderers().clear(); }
    ~GroupWorld() { InstancedRendererManager::allInstancedRenderers().clear(); }

    // A group object at `at` with `n` children (each with a mesh renderer unless told).
    DrawChildrenInstanced* Make(int n, DrawChildrenInstanced::MeshCullingMode mode, bool realtime = false,
                                bool firstHasRenderer = true, Vector3 at = {10, 0, 0}) {
        // Activation waits until this batch goes out of scope at the return, so the component
        // wakes with its children, culling mode and realtime flag already in place.
        auto batch = world.DeferActivation();
        group = &world.CreateObject("Group");
        group->transform().SetPosition(at);
        for (int i = 0; i < n; ++i) {
            engine::Object& c = world.CreateObject("Child" + std::to_string(i), &group->transform());
            // Child i ends up at world x = 10 + i with the default group position, which is where
            // the expected matrices below come from.
            c.transform().SetLocalPosition(Vector3{static_cast<float>(i), 0, 0});
            c.transform().SetLocalScale(Vector3{2, 2, 2});
            // Only Child0 can be left without a renderer; the later children get theirs
            // regardless.
            if (i > 0 || firstHasRenderer) {
                c.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
                c.AddComponent<engine::MeshRenderer>().SetSharedMaterials(mats);
            }
            children.push_back(&c);
        }
        auto& g = group->AddComponent<DrawChildrenInstanced>();
        g.meshCullingMode = mode;
        g.realtimeUpdate = realtime;
        return &g;
    }
};

// Runs the same checks in both culling modes: the capture must be identical, and only the fate of
// the children differs.
TEST(DrawChildrenInstanced, CapturesOnceAndHidesOrDestroysChildren) {
    for (auto mode : {DrawChildrenInstanced::MeshCullingMode::Hide, DrawChildrenInstanced::MeshCullingMode::Destroy}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GroupWorld w;
        DrawChildrenInstanced* g = w.Make(3, mode);
        w.world.RunFrame();
        // Three children plus slot 0, which belongs to no child, give 4. Child i is therefore
        // found in slot i + 1.
        ASSERT_EQ(g->childCount(), 4);
        ASSERT_EQ(g->childPositions.size(), 4u);
        EXPECT_TRUE(g->childLocalPositions.empty());
        EXPECT_EQ(g->childPositions[0], Matrix4x4{}) << "slot 0 stays zero";
        // Slot 2 is Child1: group x 10 plus local x 1 gives 11, with the child's scale of 2.
        EXPECT_EQ(g->childPositions[2],
                  Matrix4x4::TRS(Vector3{11, 0, 0}, engine::Quaternion::identity(), Vector3{2, 2, 2}));
        ASSERT_NE(g->m_IRenderer(), nullptr);
        EXPECT_EQ(g->m_IRenderer()->m_mesh, w.mesh);
        ASSERT_EQ(g->m_IRenderer()->m_materials.size(), 2u);
        EXPECT_NE(g->m_IRenderer()->m_materials[0], w.mats[0]) << "copies, not the shared materials";
        EXPECT_EQ(g->m_IRenderer()->m_materials[1]->shaderName(), "Unlit/Texture");
        if (mode == DrawChildrenInstanced::MeshCullingMode::Hide) {
            ASSERT_EQ(w.group->transform().childCount(), 3);
            EXPECT_FALSE(w.children[1]->activeSelf());
        } else {
            EXPECT_EQ(w.group->transform().childCount(), 0) << "destroyed at the end of the frame";
        }
        // A second enable registers again but captures nothing new.
        InstancedRenderer* first = g->m_IRenderer();
        // The Destroy pass is the stricter one here: its children are gone by now, so a count that
        // is still 4 and the same renderer pointer can only come from the first capture.
        g->SetEnabled(false);
        EXPECT_TRUE(InstancedRendererManager::allInstancedRenderers().empty());
        g->SetEnabled(true);
        EXPECT_EQ(g->m_IRenderer(), first);
        EXPECT_EQ(g->childCount(), 4);
        EXPECT_EQ(InstancedRendererManager::allInstancedRenderers().size(), 1u);
    }
}

// Two ways to end up with nothing to draw: a group with no children removes its own component,
// while a group whose first child has no renderer keeps the component and its children but never
// registers.
TEST(DrawChildrenInstanced, WithoutDescendantsOrRendererItNeverDraws) {
    GroupWorld w;
    // The returned pointer is dropped on purpose, since the component is gone after the frame; the
    // lookup below goes through the group object instead.
    w.Make(0, DrawChildrenInstanced::MeshCullingMode::Destroy);
    w.world.RunFrame();
    EXPECT_EQ(w.group->GetComponent<DrawChildrenInstanced>(), nullptr) << "the component destroyed itself";
    EXPECT_TRUE(InstancedRendererManager::allInstancedRenderers().empty());

    GroupWorld v;
    engine::LogCapture log;
    // The last argument leaves Child0 bare. Child1 does have a mesh renderer, yet the group still
    // refuses to draw.
    DrawChildrenInstanced* g = v.Make(2, DrawChildrenInstanced::MeshCullingMode::Destroy, false, false);
    v.world.RunFrame();
    EXPECT_EQ(log.Count("has no mesh renderer"), 1);
    EXPECT_EQ(g->m_IRenderer(), nullptr);
    EXPECT_TRUE(InstancedRendererManager::allInstancedRenderers().empty());
    // Destroy mode does not apply when the capture fails, otherwise the objects would vanish with
    // nothing drawn in their place.
    EXPECT_EQ(v.group->transform().childCount(), 2) << "children kept";
    g->SetEnabled(false);
    g->SetEnabled(true);
    EXPECT_EQ(log.Count("has no mesh renderer"), 1) << "logged once";
}

// Two groups with two submeshes each give 2 × 2 = 4 instanced draws: entries 0 and 1 belong to the
// first group, 2 and 3 to the second.
TEST(DrawChildrenInstanced, ManagerDrawsOneInstancedDrawPerSubMeshInOrder) {
    GroupWorld w;
    DrawChildrenInstanced* a = w.Make(3, DrawChildrenInstanced::MeshCullingMode::Destroy);
    engine::Object* firstGroup = w.group;
    // Make appends to this list and overwrites `group`, so the first group's entries are cleared
    // before the second is built.
    w.children.clear();
    DrawChildrenInstanced* b = w.Make(2, DrawChildrenInstanced::MeshCullingMode::Hide);
    {
        auto batch = w.world.DeferActivation();
        engine::Object& cam = w.world.CreateObject("Camera");
        cam.AddComponent<engine::Camera>();
        w.world.CreateObject("Manager").AddComponent<InstancedRendererManager>();
    }
    w.world.RunFrame();
    // The registration order is also the draw order, so the indices into the record below depend
    // on it.
    ASSERT_EQ(InstancedRendererManager::allInstancedRenderers(), (std::vector<DrawChildrenInstanced*>{a, b}));
    const auto& rec = w.render.recording()->instancedDraws();
    ASSERT_EQ(rec.size(), 4u);
    EXPECT_EQ(rec[0].submesh, 0);
    EXPECT_EQ(rec[1].submesh, 1);
    // Matrix counts include slot 0: 3 children give 4 and 2 children give 3. The zero matrix
    // collapses its instance to a point, so it covers no pixels.
    EXPECT_EQ(rec[0].matrices.size(), 4u);
    EXPECT_EQ(rec[2].matrices.size(), 3u);
    EXPECT_EQ(rec[0].shadowCastingMode, 0);
    EXPECT_TRUE(rec[0].receiveShadows);
    EXPECT_FALSE(rec[0].hasBlock);
    EXPECT_EQ(rec[0].material, a->m_IRenderer()->m_materials[0].get());
    EXPECT_EQ(rec[2].material, b->m_IRenderer()->m_materials[0].get());
    // Not one draw per child once the frame that destroyed the children is over.
    w.render.recording()->Clear();
    // Needs a second frame, because destroyed children last until the end of the first one and
    // could still be drawn in it. After that neither the destroyed nor the hidden children may
    // appear as ordinary draws.
    w.world.RunFrame();
    EXPECT_TRUE(w.render.recording()->draws().empty());
    EXPECT_EQ(w.render.recording()->instancedDraws().size(), 4u);

    b->SetEnabled(false);
    w.render.recording()->Clear();
    w.world.RunFrame();
    // Two draws are left, and the matrix count of 4 identifies them as the first group's.
    ASSERT_EQ(w.render.recording()->instancedDraws().size(), 2u);
    EXPECT_EQ(w.render.recording()->instancedDraws()[0].matrices.size(), 4u);
    (void)firstGroup;
}

// In realtime mode the children's matrices are kept relative to the group, and the world matrices
// are rebuilt from them only when the group's transform reports a change.
TEST(DrawChildrenInstanced, RealtimeRebuildsOnlyAfterAMove) {
    GroupWorld w;
    DrawChildrenInstanced* g = w.Make(2, DrawChildrenInstanced::MeshCullingMode::Destroy, true);
    w.world.CreateObject("Manager").AddComponent<InstancedRendererManager>();
    w.world.RunFrame();
    // Two children plus the zero slot. In the non-realtime test above this list stays empty.
    ASSERT_EQ(g->childLocalPositions.size(), 3u);
    EXPECT_EQ(g->childLocalPositions[0], Matrix4x4{});
    // The change flag starts set: the first frame built the world matrices.
    EXPECT_EQ(g->childPositions[1].GetColumn(3), (engine::Vector4{10, 0, 0, 1}));
    // The rebuild clears the change flag; if it stayed set, every frame would rebuild and the
    // marker below would be overwritten.
    EXPECT_FALSE(w.group->transform().hasChanged());
    EXPECT_EQ(g->childPositions[0], Matrix4x4{}) << "slot 0 stays zero";

    g->childPositions[1] = Matrix4x4::identity();  // marker: untouched without a move
    w.world.RunFrame();
    EXPECT_EQ(g->childPositions[1], Matrix4x4::identity());

    w.group->transform().SetPosition(Vector3{0, 5, 0});
    w.world.RunFrame();
    // Slot 2 is Child1: local x 1 plus the new group position (0, 5, 0) gives (1, 5, 0). The
    // children themselves were destroyed in the first frame, so only the stored local matrices can
    // supply this.
    EXPECT_EQ(g->childPositions[2].GetColumn(3), (engine::Vector4{1, 5, 0, 1}));
    EXPECT_EQ(g->localToWorld, w.group->transform().localToWorldMatrix());
    EXPECT_FALSE(w.group->transform().hasChanged());
}

// Checks what the fog hands to its shader: the linear ramp constants, the values copied from the
// sky material, and a quad whose corners carry rays to the far plane.
TEST(SkyboxFog, ConstantsSkyCopiesAndCornerOrder) {
    engine::World world;
    engine::RenderSystem render{world};
    auto sky = std::make_shared<engine::Material>("Skybox/Cubemap");
    sky->SetColor("_Tint", Color{0.5f, 0.25f, 1, 1});
    sky->SetFloat("_Exposure", 1.5f);
    sky->SetFloat("_Rotation", 90.0f);
    engine::RenderSettings::SetSkybox(sky);
    engine::Object& camObj = world.CreateObject("Camera");
    auto& cam = camObj.AddComponent<engine::Camera>();
    // An aspect of 2 makes the x of each corner ray twice its y, so swapped axes would show.
    cam.SetAspect(2.0f);
    auto& fog = camObj.AddComponent<SkyboxFog>();
    EXPECT_EQ(cam.depthTextureMode(), engine::DepthTextureMode::Depth);
    struct Case {
        float start, end, grad, offs;
    };
    // The ramp is distance × grad + offs, with grad = -1 / (end - start) and offs = end / (end -
    // start). For 1 to 1001 it gives 1 at the start and 0 at the end. An equal or reversed range
    // is expected to act as a span of 1e-6, hence -1e6 and end × 1e6, such as 3e6 for an end of 3.
    for (const Case c :
         {Case{1, 1001, -1.0f / 1000, 1001.0f / 1000}, Case{5, 5, -1e6f, 5e6f}, Case{9, 3, -1e6f, 3e6f}}) {
        SCOPED_TRACE(c.start);
        fog.startDistance = c.start;
        fog.endDistance = c.end;
        fog.startDistance2 = 7;
        world.RunFrame();
        ASSERT_NE(fog.material, nullptr);
        // The tolerance is relative because the expected values run from 0.001 up to 5,000,000.
        EXPECT_NEAR(fog.material->GetFloat("_LinearGrad"), c.grad, std::fabs(c.grad) * 1e-4f);
        EXPECT_NEAR(fog.material->GetFloat("_LinearOffs"), c.offs, std::fabs(c.offs) * 1e-4f);
        EXPECT_EQ(fog.material->GetFloat("_DistanceOffset"), 7.0f);
    }
    EXPECT_EQ(fog.material->GetColor("_SkyTint"), (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(fog.material->GetFloat("_SkyExposure"), 1.5f);
    EXPECT_EQ(fog.material->GetFloat("_SkyRotation"), 90.0f);
    // Camera at the origin looking down +z: the rays to the far plane's corners.
    const auto& rays = fog.cornerRays();
    // Half the height of the far plane: tan(30°) × 1000 is about 577, which makes the x extent
    // about 1155.
    const float h = std::tan(60.0f * 0.017453292f * 0.5f) * 1000.0f;
    const float tol = 0.5f;
    // Corner order is lower left, lower right, upper right, upper left. The quad's vertices and
    // texture coordinates must follow it, or rays would be interpolated between the wrong corners.
    const Vector3 want[4] = {{-2 * h, -h, 1000}, {2 * h, -h, 1000}, {2 * h, h, 1000}, {-2 * h, h, 1000}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rays[static_cast<size_t>(i)].x, want[i].x, tol);
        EXPECT_NEAR(rays[static_cast<size_t>(i)].y, want[i].y, tol);
        EXPECT_NEAR(rays[static_cast<size_t>(i)].z, want[i].z, tol);
    }
    ASSERT_NE(fog.quad(), nullptr);
    EXPECT_EQ(fog.quad()->vertices()[1], (Vector3{1, 0, 0.1f}));
    EXPECT_EQ(fog.quad()->uv()[3], (Vector2{0, 1}));
    // The second UV set carries the ray of each vertex, so entry 0 must equal the lower-left ray.
    EXPECT_NEAR(fog.quad()->uv2()[0].x, want[0].x, tol);
    // The skybox is a global setting, so it is put back for the tests that follow.
    engine::RenderSettings::Reset();
}

struct SheetWorld {
    engine::World world;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Unlit/Texture");
    engine::MeshRenderer* renderer = nullptr;
    TextureSheetAnimation* sheet = nullptr;

    SheetWorld(int columns, int rows, int fps) {
        // One frame lasts exactly one flip-book step, so each frame shows the next cell.
        world.SetFrameDelta(1.0f / static_cast<float>(fps));
        // An offset the test can recognise: while it is still there, the animation has not written
        // to the material.
        shared->SetTextureOffset("_MainTex", Vector2{0.5f, 0.5f});
        // Deferred so that the tiling and rate are set before the component wakes.
        auto batch = world.DeferActivation();
        engine::Object& o = world.CreateObject("Sheet");
        renderer = &o.AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        sheet = &o.AddComponent<TextureSheetAnimation>();
        sheet->_tiling = {columns, rows};
        sheet->fps = fps;
        engine::Time::MarkLevelLoaded();
    }
};

// Plays one full cycle, turns each texture offset back into a column and row, and compares the
// sequence with reading order: left to right, then top to bottom.
TEST(TextureSheetAnimation, VisitsEveryCellOfTheSheet) {
    struct Case {
        int columns, rows;
    };
    // The single column and the 3x2 sheet would expose swapped columns and rows, which a square
    // sheet can hide.
    for (const Case c : {Case{4, 4}, Case{1, 8}, Case{3, 2}}) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        SheetWorld w(c.columns, c.rows, 8);  // 1/8 s frames: exact times
        const int cells = c.columns * c.rows;
        std::vector<std::pair<int, int>> seen;  // (column, row from the top) per frame
        engine::Material* m = w.sheet->material();
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m, w.shared.get());
        EXPECT_EQ(w.renderer->sharedMaterial().get(), m) << "the own instance is the shared material";
        // Two cycles is an upper bound, so the loop ends even if the index never comes back to 0.
        for (int f = 0; f < 2 * cells; ++f) {
            w.world.RunFrame();
            if (w.sheet->_lastIndex == 0) {
                if (!seen.empty()) break;  // the cycle is over
                // Index 0: the material's own offset stays until the index first differs.
                if (seen.empty()) {
                    EXPECT_EQ(m->GetTextureOffset("_MainTex"), (Vector2{0.5f, 0.5f}));
                }
                continue;
            }
            const Vector2 o = m->GetTextureOffset("_MainTex");
            EXPECT_EQ(m->GetTextureScale("_MainTex"), w.sheet->_size);
            // The offset divided by the cell size gives the column.
            const int col = static_cast<int>(std::lround(o.x / w.sheet->_size.x));
            // Texture offsets count from the bottom while rows count from the top, so the row is
            // flipped. In a 3x2 sheet, cell 4 has offset y 0 and size 0.5: (1 - 0.5 - 0) / 0.5 =
            // row 1.
            const int row = static_cast<int>(std::lround((1.0f - w.sheet->_size.y - o.y) / w.sheet->_size.y));
            if (seen.empty() || seen.back() != std::make_pair(col, row)) seen.emplace_back(col, row);
        }
        // Index 0 is never recorded because the loop skips it, so a 4x4 sheet yields 15 entries.
        ASSERT_EQ(static_cast<int>(seen.size()), cells - 1) << "every cell but the first, once";
        // Entry i - 1 holds index i. In a 3x2 sheet index 5 is column 5 % 3 = 2, row 5 / 3 = 1.
        for (int i = 1; i < cells; ++i)
            EXPECT_EQ(seen[static_cast<size_t>(i - 1)], std::make_pair(i % c.columns, i / c.columns)) << i;
    }
}

TEST(RenderingHelpers, WithoutMeshRendererTheyLogOnceAndDoNothing) {
    engine::World world;
    engine::LogCapture log;
    engine::Object& o = world.CreateObject("Bare");
    auto& sheet = o.AddComponent<TextureSheetAnimation>();
    auto& color = o.AddComponent<ModulateShaderColor>();
    world.RunFrames(3);
    // One message from each of the two components, not one per frame.
    EXPECT_EQ(log.Count("no mesh renderer"), 2);
    EXPECT_EQ(sheet.material(), nullptr);
    // A toggle without a material must do nothing, during the call and in the frames after it.
    color.ToggleColorDisplay(true);
    world.RunFrames(3);
    EXPECT_EQ(color.mat.get(), nullptr);
}

// Enabling writes the off colour and disabling writes the on colour at once; a toggle blends over
// time in a routine.
TEST(ModulateShaderColor, EnableDisableAndALaterToggleWins) {
    engine::World world;
    world.SetFrameDelta(0.25f);
    auto shared = std::make_shared<engine::Material>("Unlit/Color");
    engine::Object& o = world.CreateObject("Panel");
    // Inactive until colorName is set, because enabling already writes to the property of that
    // name.
    o.SetActive(false);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(shared);
    auto& sw = o.AddComponent<ModulateShaderColor>();
    sw.colorName = "_Glow";
    o.SetActive(true);
    engine::Material* m = sw.mat.get();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, shared.get());
    EXPECT_EQ(m->GetColor("_Glow"), sw.offColor);
    sw.SetEnabled(false);
    EXPECT_EQ(m->GetColor("_Glow"), sw.onColor);
    sw.SetEnabled(true);
    EXPECT_EQ(m->GetColor("_Glow"), sw.offColor);

    sw.ToggleColorDisplay(true);  // off -> on over 1 s
    // Two frames of 0.25 s reach the middle of the 1 s blend, so the red value must lie strictly
    // between its ends.
    world.RunFrame();
    world.RunFrame();
    const Color mid = m->GetColor("_Glow");
    EXPECT_GT(mid.r, 0.0f);
    EXPECT_LT(mid.r, 1.0f);
    // The first routine has about half a second left while this one runs the full second, so it
    // writes last and its colour stays. Ten frames are 2.5 s, enough for both to finish.
    sw.ToggleColorDisplay(false);  // a second routine beside the first; it ends last
    world.RunFrames(10);
    EXPECT_EQ(m->GetColor("_Glow"), sw.offColor);
    sw.ToggleColorDisplay(true);
    world.RunFrames(10);
    EXPECT_EQ(m->GetColor("_Glow"), sw.onColor);
}

TEST(RenderingHelpers, CameraAndMaterialSwitches) {
    engine::World world;
    engine::RenderSystem render{world};
    engine::Object& camObj = world.CreateObject("Camera");
    auto& cam = camObj.AddComponent<engine::Camera>();
    auto& depth = camObj.AddComponent<CameraRenderDepthTexture>();
    EXPECT_EQ(cam.depthTextureMode(), engine::DepthTextureMode::Depth);
    depth.SetEnabled(false);
    EXPECT_EQ(cam.depthTextureMode(), engine::DepthTextureMode::None);
    auto& pass = camObj.AddComponent<SetDepthPassToCamera>();
    pass.mode = engine::DepthTextureMode::DepthNormals;
    // The mode was assigned after the component was added, so it can only take effect from an
    // update; CameraRenderDepthTexture, in contrast, acts as soon as it is added.
    EXPECT_EQ(cam.depthTextureMode(), engine::DepthTextureMode::None) << "applied before the first update";
    world.RunFrame();
    EXPECT_EQ(cam.depthTextureMode(), engine::DepthTextureMode::DepthNormals);

    auto shared = std::make_shared<engine::Material>("Unlit/Color");
    engine::Object& o = world.CreateObject("Glass");
    // The queue number must be set before activation, since the component applies it on enable.
    o.SetActive(false);
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
    o.AddComponent<SetRenderQueueOnEnable>().newRenderQueue = 3100;
    o.SetActive(true);
    // The renderer's own material instance gets the new queue, so other users of the shared
    // material keep the Geometry queue.
    EXPECT_EQ(o.GetComponent<engine::MeshRenderer>()->material()->renderQueue(), 3100);
    EXPECT_EQ(shared->renderQueue(), engine::RenderQueue::Geometry);

    auto collection = std::make_shared<engine::ShaderVariantCollection>();
    collection->Add({engine::Shader::Find("Unlit/Color"), {}});
    collection->Add({engine::Shader::Find("Unlit/Texture"), {"FOG"}});
    // The same shader with the same keywords is refused as a duplicate, which leaves two entries
    // to warm up.
    EXPECT_FALSE(collection->Add({engine::Shader::Find("Unlit/Color"), {}}));
    engine::Object& w = world.CreateObject("WarmUp");
    w.SetActive(false);
    w.AddComponent<WarmUpShadersOnAwake>().shaderVariantCollection = collection;
    w.SetActive(true);
    EXPECT_TRUE(collection->isWarmedUp());
    EXPECT_EQ(render.backend().warmedUpShaders(), (std::vector<std::string>{"Unlit/Color", "Unlit/Texture"}));
}

// The flip must turn both the windings and the normals: with only one of them changed, culling and
// lighting would disagree about which side faces the viewer.
TEST(FlipMesh, ReversesWindingsAndNormals) {
    engine::World world;
    auto mesh = std::make_shared<engine::Mesh>("Dome");
    mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh->SetUVs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    mesh->SetTriangles(std::vector<int32_t>{0, 1, 2, 2, 1, 3});
    mesh->RecalculateNormals();
    // The mesh is flat, so its vertices share one normal and this single value serves as the
    // reference for all four.
    const Vector3 before = mesh->normals()[0];
    engine::Object& o = world.CreateObject("Dome");
    auto& f = o.AddComponent<engine::MeshFilter>();
    f.SetSharedMesh(mesh);
    o.AddComponent<FlipMesh>();
    world.RunFrame();
    ASSERT_NE(f.sharedMesh(), mesh);
    const engine::Mesh& flipped = *f.sharedMesh();
    // Each triangle swaps its last two indices: 0,1,2 becomes 0,2,1 and 2,1,3 becomes 2,3,1.
    EXPECT_EQ(flipped.GetIndices(0), (std::vector<int32_t>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(mesh->GetIndices(0), (std::vector<int32_t>{0, 1, 2, 2, 1, 3})) << "the shared mesh is left alone";
    ASSERT_EQ(flipped.normals().size(), 4u);
    // A dot product of -1 between unit vectors means exactly opposite directions.
    for (const Vector3& n : flipped.normals()) EXPECT_NEAR(Vector3::Dot(n, before), -1.0f, 1e-5f);
    ASSERT_EQ(flipped.tangents().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const engine::Vector4 t = flipped.tangents()[i];
        EXPECT_NEAR(Vector3::Dot(Vector3{t.x, t.y, t.z}, flipped.normals()[i]), 0.0f, 1e-5f);
        // The w component of a tangent holds only the handedness of the bitangent, so it is 1 or
        // -1.
        EXPECT_NEAR(std::fabs(t.w), 1.0f, 1e-6f);
    }
    EXPECT_EQ(flipped.uv(), mesh->uv());
    EXPECT_TRUE(flipped.isReadable());
}

// Each segment owns two vertices of its own, so interior points are stored twice: 3 points give 2
// segments, 4 vertices and the indices 0 to 3. The line is not closed back to its first point.
TEST(LineDraw, OpenPolylineThroughTheVertices) {
    struct Case {
        std::vector<Vector3> points;
        int segments;
    };
    // A single point has no segment and must give an empty mesh. The 3-4-0 step has length 5, so
    // its expected texture coordinate is 13 × 5 = 65.
    const std::vector<Case> cases{
        {{{1, 2, 3}}, 0}, {{{0, 0, 0}, {3, 4, 0}}, 1}, {{{0, 0, 0}, {3, 4, 0}, {3, 4, 2}}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        engine::World world;
        auto mesh = std::make_shared<engine::Mesh>("Path");
        mesh->SetVertices(c.points);
        engine::Object& o = world.CreateObject("Line");
        o.SetActive(false);
        auto& f = o.AddComponent<engine::MeshFilter>();
        f.SetSharedMesh(mesh);
        auto& line = o.AddComponent<LineDraw>();
        o.SetActive(true);
        ASSERT_NE(line.mesh, nullptr);
        EXPECT_NE(line.mesh, mesh.get()) << "the filter's own instance";
        const engine::Mesh& m = *line.mesh;
        EXPECT_EQ(m.GetTopology(0), engine::MeshTopology::Lines);
        const auto& idx = m.GetIndices(0);
        ASSERT_EQ(static_cast<int>(idx.size()), 2 * c.segments) << "an even count, no stray segment";
        ASSERT_EQ(m.vertexCount(), 2 * c.segments);
        for (int k = 0; k < c.segments; ++k) {
            const auto a = static_cast<size_t>(2 * k), b = a + 1;
            EXPECT_EQ(idx[a], static_cast<int32_t>(a));
            EXPECT_EQ(m.vertices()[a], c.points[static_cast<size_t>(k)]);
            EXPECT_EQ(m.vertices()[b], c.points[static_cast<size_t>(k + 1)]);
            // The x coordinate restarts at 0 with every segment and grows with its length, so a
            // texture pattern keeps the same scale on long and short segments.
            EXPECT_EQ(m.uv()[a], (Vector2{0, 0}));
            const float L = Vector3::Distance(c.points[static_cast<size_t>(k)], c.points[static_cast<size_t>(k + 1)]);
            EXPECT_NEAR(m.uv()[b].x, 13.0f * L, 1e-4f);
        }
        // The bounds are fixed and do not depend on the points, so even the empty mesh has them.
        EXPECT_EQ(m.bounds(), engine::Bounds(Vector3::zero(), Vector3{500, 500, 500}));
    }
}

TEST(EyeLookVector, FeedsTheChosenAxis) {
    engine::World world;
    engine::Object& eye = world.CreateObject("Eye");
    // A yaw of 90 degrees puts the eye's forward vector on the x axis, so a feed that ignored the
    // rotation would be noticed.
    eye.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::Object& face = world.CreateObject("Face");
    engine::Object& o = world.CreateObject("Head");
    o.SetActive(false);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    auto& feed = o.AddComponent<EyeLookVector>();
    feed.m_EyeBone = &eye.transform();
    feed.m_FaceBone = &face.transform();
    feed.m_LookAxis = EyeLookVector::LookAxis::ZNegative;
    o.SetActive(true);
    world.RunFrame();
    const engine::Vector4 look = r.propertyBlock().GetVector("_EyeLookVector");
    const Vector3 back = -eye.transform().forward();
    EXPECT_NEAR(look.x, back.x, 1e-5f);
    EXPECT_NEAR(look.z, back.z, 1e-5f);
    // A w of 0 marks the vector as a direction, not a point.
    EXPECT_EQ(look.w, 0.0f);
    EXPECT_EQ(r.propertyBlock().GetVector("_EyeFaceVectorUp"), (engine::Vector4{0, 1, 0, 0}));
    EXPECT_FLOAT_EQ(r.propertyBlock().GetFloat("_EyeFixedTexCoordY"), -0.4f);

    feed.m_FaceBone = nullptr;  // a missing bone: nothing is written
    // Clears what the first frame wrote, so a block found after the next frame could only be a new
    // write.
    r.SetPropertyBlock({});
    world.RunFrame();
    EXPECT_FALSE(r.HasPropertyBlock());
}

TEST(PointCloud, AMillionPointsInRangeDrawnInOneCall) {
    engine::World world;
    engine::RenderSystem render{world};
    // A fixed seed makes the points, and so the range checks below, the same in each run.
    engine::Random::InitState(7);
    engine::Object& camObj = world.CreateObject("Camera");
    camObj.AddComponent<engine::Camera>();
    auto& cloud = camObj.AddComponent<point_cloud>();
    cloud.material = std::make_shared<engine::Material>("Unlit/Color");
    world.RunFrame();
    ASSERT_NE(cloud.compute_buffer, nullptr);
    EXPECT_EQ(cloud.compute_buffer->count(), 1000000);
    // A point is three floats of 4 bytes, so a million points read back as 3,000,000 floats.
    EXPECT_EQ(cloud.compute_buffer->stride(), 12);
    std::vector<float> back(3000000);
    ASSERT_TRUE(cloud.compute_buffer->GetData(std::span<float>(back)));
    // Both start far outside the expected range, so the first value read replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (float v : back) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -200.0f);
    EXPECT_LE(hi, 200.0f);
    // Staying within ±200 is not enough, since a cloud of zeros would too; the extremes must also
    // come within 1 of each end.
    EXPECT_LT(lo, -199.0f);
    EXPECT_GT(hi, 199.0f);
    const auto& draws = render.recording()->proceduralDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 1000000);
    EXPECT_EQ(draws[0].instanceCount, 1);
    EXPECT_EQ(draws[0].topology, engine::MeshTopology::Points);
    EXPECT_EQ(cloud.material->buffers().count("cloud"), 1u);
    engine::ComputeBuffer* buffer = cloud.compute_buffer.get();
    (void)buffer;
    // Destroyed while the world and the render system still exist. `cloud` and its buffer must not
    // be used after this line.
    world.DestroyImmediate(camObj);
}

}  // namespace
