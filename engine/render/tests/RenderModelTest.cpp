// The scene-side model and the recording backend: camera order, what each
// camera sees, draw order by render queue, immediate draws in the after-render
// hook, and the mesh checks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// A 2 x 2 square around the origin: four vertices, and six indices for two triangles. The check is
// an EXPECT because gtest's ASSERT macros return without a value and cannot be used in a function
// that returns one.
std::shared_ptr<Mesh> Quad(const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    const std::vector<Vector3> v{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m->SetVertices(v);
    const std::vector<int32_t> tris{0, 1, 2, 0, 2, 3};
    EXPECT_TRUE(m->SetTriangles(tris));
    return m;
}

// A queue of -1 leaves the shader's own queue in force; any other value passed here overrides it
// for this material.
std::shared_ptr<Material> Mat(const std::string& shader, const std::string& name, int queue = -1) {
    auto m = std::make_shared<Material>(shader);
    m->SetName(name);
    m->SetRenderQueue(queue);
    return m;
}

// Builds an object that a camera can draw, which takes both a filter with the mesh and a renderer
// with the material. The world owns the object; the reference is for further changes by the test.
Object& MeshObject(World& w, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                   int layer = 0) {
    Object& o = w.CreateObject(name);
    o.SetLayer(layer);
    o.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    o.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(mat));
    return o;
}

// Draws its mesh after each camera that sees its layer, the way the cockpit
// screens do: activate a pass, then draw at once.
class AfterRenderDrawer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::vector<std::string> seen;  // camera names, in hook order
    // Filled together with seen, so the same index in both lists means the same hook call.
    std::vector<Camera*> currentInHook;
    void OnPostRender(Camera* camera) override {
        seen.push_back(camera->name());
        currentInHook.push_back(Camera::current());
        // The call is noted before this test, so seen also lists cameras that do not show the
        // object.
        if (!camera->SeesLayer(object().layer())) return;
        // The pass has to be active before the immediate draw, which is otherwise refused with a
        // log message.
        material->SetPass(0);
        Graphics::DrawMeshNow(*mesh, transform().localToWorldMatrix());
    }
};

// The world is declared first because the render system is built from it. Members are destroyed in
// reverse order, so the render system also goes before the world it refers to.
struct Scene {
    World world;
    RenderSystem render{world};
    // Dereferences recording() directly, so it depends on the default backend being the recording
    // one.
    RecordingBackend& rec() { return *render.recording(); }
};

TEST(RenderModel, CamerasRenderByDepthAndEachSeesItsLayers) {
    Scene s;
    Object& back = s.world.CreateObject("Back");
    Camera& backCam = back.AddComponent<Camera>();
    backCam.SetDepth(5);
    backCam.SetCullingMask(LayerBit(0));
    Object& front = s.world.CreateObject("Front");
    Camera& frontCam = front.AddComponent<Camera>();
    // Lower depth renders first, so Front comes before Back although it was created later.
    frontCam.SetDepth(-1);
    frontCam.SetCullingMask(LayerBit(0) | LayerBit(8));
    Object& off = s.world.CreateObject("Off");
    off.AddComponent<Camera>().SetEnabled(false);

    auto quad = Quad("quad");
    // Created before the opaque object on purpose: if draws followed creation order alone, this
    // one would come first.
    MeshObject(s.world, "Transparent", quad, Mat("Unlit/Additive", "add"));
    MeshObject(s.world, "Opaque", quad, Mat("Unlit/Color", "color"));
    MeshObject(s.world, "OnlyFront", quad, Mat("Unlit/Color", "color8"), 8);
    // The shader is an ordinary one; the queue set on the material is what moves this draw to the
    // end.
    MeshObject(s.world, "Overlay", quad, Mat("Unlit/Texture", "overlay", RenderQueue::Overlay));
    // Two ways to be left out: here the renderer component is switched off, and below the whole
    // object is inactive.
    MeshObject(s.world, "Disabled", quad, Mat("Unlit/Color", "never")).GetComponent<MeshRenderer>()->SetEnabled(false);
    Object& inactive = MeshObject(s.world, "Inactive", quad, Mat("Unlit/Color", "never2"));
    inactive.SetActive(false);
    // A renderer without a mesh draws nothing.
    s.world.CreateObject("NoMesh").AddComponent<MeshRenderer>().SetSharedMaterial(Mat("Unlit/Color", "nomesh"));

    s.world.RunFrame();

    const auto& cams = s.rec().cameras();
    // The disabled camera leaves no record at all, not an empty one.
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(cams[0].cameraName, "Front");
    EXPECT_EQ(cams[1].cameraName, "Back");

    // Takes the index of a camera in render order, so 0 is Front and 1 is Back.
    auto names = [&](int cam) {
        std::vector<std::string> out;
        for (const auto& d : s.rec().DrawsOf(cam)) out.push_back(d.objectName);
        return out;
    };
    // Geometry queue first (scene order within it), then transparent, then overlay.
    EXPECT_EQ(names(0), (std::vector<std::string>{"Opaque", "OnlyFront", "Transparent", "Overlay"}));
    // Back's mask lacks layer 8, so OnlyFront drops out and the rest keep their order.
    EXPECT_EQ(names(1), (std::vector<std::string>{"Opaque", "Transparent", "Overlay"}));

    // Copied out, so the checks below do not depend on how long the list returned by DrawsOf
    // lives.
    const DrawRecord d = s.rec().DrawsOf(0)[0];
    EXPECT_EQ(d.shaderName, "Unlit/Color");
    EXPECT_EQ(d.pass, 0);
    EXPECT_EQ(d.indexCount, 6);
    EXPECT_EQ(d.topology, MeshTopology::Triangles);
    EXPECT_FALSE(d.immediate);
    // The record holds the matrices of the camera that drew it, which ties draw 0 to Front.
    EXPECT_EQ(d.view, frontCam.worldToCameraMatrix());
    EXPECT_EQ(d.projection, frontCam.projectionMatrix());
}

TEST(RenderModel, ImmediateDrawsFollowTheSceneOfTheCameraNowRendering) {
    Scene s;
    Object& a = s.world.CreateObject("A");
    a.AddComponent<Camera>().SetCullingMask(LayerBit(0));
    Object& b = s.world.CreateObject("B");
    Camera& camB = b.AddComponent<Camera>();
    // Depth 1 places B after A, which keeps the default depth.
    camB.SetDepth(1);
    // The masks do not overlap: the scene quad on layer 0 shows only in A, and the screen on layer
    // 3 only in B.
    camB.SetCullingMask(LayerBit(3));

    MeshObject(s.world, "SceneQuad", Quad("scene"), Mat("Unlit/Color", "c"));
    Object& screen = s.world.CreateObject("Screen");
    screen.SetLayer(3);
    screen.transform().SetPosition({1, 2, 3});
    auto& drawer = screen.AddComponent<AfterRenderDrawer>();
    drawer.mesh = Quad("glyphs");
    drawer.material = Mat("Unlit/Texture", "glyphMat");

    // Two frames without clearing in between, so the records of both can be compared.
    s.world.RunFrame();
    s.world.RunFrame();

    // Both cameras raise the hook, in render order, with Camera::current() set.
    EXPECT_EQ(drawer.seen, (std::vector<std::string>{"A", "B", "A", "B"}));
    // Entry 1 is B's call in the first frame.
    EXPECT_EQ(drawer.currentInHook[1], &camB);
    // The current camera is set only during a render and is null again afterwards.
    EXPECT_EQ(Camera::current(), nullptr);

    const auto& draws = s.rec().draws();
    ASSERT_EQ(draws.size(), 4u);  // per frame: the scene quad for A, the screen for B
    // The order is A's quad, B's screen, then the same pair for the second frame. Index 1 is
    // therefore the immediate draw of frame 1 and index 3 that of frame 2.
    EXPECT_EQ(draws[0].objectName, "SceneQuad");
    EXPECT_EQ(draws[1].cameraName, "B");
    EXPECT_TRUE(draws[1].immediate);
    EXPECT_EQ(draws[1].meshName, "glyphs");
    EXPECT_EQ(draws[1].materialName, "glyphMat");
    // The model matrix passed to the immediate draw is the object's own, so its position comes
    // through.
    EXPECT_EQ(draws[1].model.GetPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(draws[1].frame, 1);
    EXPECT_EQ(draws[3].frame, 2);
}

TEST(RenderModel, ImmediateDrawNeedsACameraAndAnActivePass) {
    Scene s;
    // Copied from the shared mesh into a local, whose address the component below can hold for the
    // length of the test.
    Mesh m = *Quad("q");
    LogCapture log;
    Graphics::DrawMeshNow(m, Matrix4x4::identity());  // between renders
    EXPECT_TRUE(log.Contains("no camera is rendering"));

    // Draws from inside the hook, where a camera is rendering, but never calls SetPass. The
    // missing pass is then the only reason left for a refusal.
    class NoPass : public Component {
    public:
        Mesh* mesh = nullptr;
        void OnPostRender(Camera*) override { Graphics::DrawMeshNow(*mesh, Matrix4x4::identity()); }
    };
    s.world.CreateObject("Cam").AddComponent<Camera>();
    s.world.CreateObject("X").AddComponent<NoPass>().mesh = &m;
    s.world.RunFrame();
    EXPECT_TRUE(log.Contains("no material pass is active"));
    // Neither refused draw left a record.
    EXPECT_TRUE(s.rec().draws().empty());

    Material mat("Unlit/Color");
    // This shader has pass 0 alone. A bad pass number gives false and a log message.
    EXPECT_FALSE(mat.SetPass(1));
    EXPECT_TRUE(log.Contains("pass 1 does not exist"));
}

TEST(RenderModel, EmptyMeshIsRecordedWithNoGeometry) {
    Scene s;
    Object& cam = s.world.CreateObject("Cam");
    cam.AddComponent<Camera>();
    auto& drawer = s.world.CreateObject("Screen").AddComponent<AfterRenderDrawer>();
    // No vertices and no indices are ever set. The draw is still recorded, with both counts at 0,
    // and not refused like the draws without a camera or pass.
    drawer.mesh = std::make_shared<Mesh>("empty");
    drawer.material = Mat("Unlit/Texture", "m");
    s.world.RunFrame();
    ASSERT_EQ(s.rec().draws().size(), 1u);
    EXPECT_EQ(s.rec().draws()[0].vertexCount, 0);
    EXPECT_EQ(s.rec().draws()[0].indexCount, 0);
}

TEST(RenderModel, SubMeshesTakeTheirMaterialsAndPasses) {
    Scene s;
    s.world.CreateObject("Cam").AddComponent<Camera>();
    // Two passes, so whatever uses this shader is drawn twice per camera.
    const Shader* twoPass = Shader::Register("Test/TwoPass", 2, RenderQueue::Geometry, BlendMode::Opaque, true);
    auto mesh = std::make_shared<Mesh>("two");
    const std::vector<Vector3> v{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh->SetVertices(v);
    // Sub-meshes are added in order: 1 is accepted only once 0 exists, and each has its own
    // topology.
    ASSERT_TRUE(mesh->SetIndices(std::vector<int32_t>{0, 1, 2}, MeshTopology::Triangles, 0));
    // Four indices make two separate lines, 0-1 and 1-3.
    ASSERT_TRUE(mesh->SetIndices(std::vector<int32_t>{0, 1, 1, 3}, MeshTopology::Lines, 1));
    Object& o = s.world.CreateObject("O");
    o.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    auto& r = o.AddComponent<MeshRenderer>();
    auto first = std::make_shared<Material>(twoPass);
    first->SetName("first");
    auto second = Mat("Unlit/Color", "second");
    // Materials pair with sub-meshes by position: the first goes to sub-mesh 0, the second to
    // sub-mesh 1.
    r.SetSharedMaterials({first, second});
    s.world.RunFrame();
    const auto& d = s.rec().draws();
    // Sub-mesh 0 gives two draws, one for each pass, and sub-mesh 1 gives one: three in all. Both
    // passes of the first finish before the second starts.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].materialName, "first");
    EXPECT_EQ(d[0].pass, 0);
    EXPECT_EQ(d[1].pass, 1);
    EXPECT_EQ(d[2].materialName, "second");
    EXPECT_EQ(d[2].topology, MeshTopology::Lines);
    EXPECT_EQ(d[2].indexCount, 4);
}

TEST(RenderModel, MaterialInstancesAndPropertyFallbacks) {
    auto shared = Mat("Unlit/Color", "shared");
    shared->SetColor(Color::red());
    Scene s;
    Object& a = MeshObject(s.world, "A", Quad("q"), shared);
    Object& b = MeshObject(s.world, "B", Quad("q"), shared);
    // Asking for material() gives this renderer its own copy and puts it in place of the shared
    // one. Changes through it no longer reach B or the shared original, which stay red.
    Material* own = a.GetComponent<MeshRenderer>()->material();
    ASSERT_NE(own, shared.get());
    own->SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(a.GetComponent<MeshRenderer>()->material(), own);  // same instance later
    // A copy of the object shares the instance until it asks for its own.
    Object& c = s.world.Instantiate(a);
    auto* copyRenderer = c.GetComponent<MeshRenderer>();
    // Instantiating copies the reference, not the material, so both renderers point at A's
    // instance for now.
    EXPECT_EQ(copyRenderer->sharedMaterial().get(), own);
    // This first request by the copy makes another instance. Were it to return A's, own would turn
    // green below.
    copyRenderer->material()->SetColor(Color::green());
    EXPECT_EQ(own->color(), Color::blue());
    // The filter's mesh() follows the same rule: both filters were given one mesh, and each ends
    // up with its own.
    Mesh& ownMesh = a.GetComponent<MeshFilter>()->mesh();
    Mesh& copyMesh = s.world.Instantiate(a).GetComponent<MeshFilter>()->mesh();
    EXPECT_NE(&ownMesh, &copyMesh);

    Material m("Unlit/Texture");
    EXPECT_EQ(m.color(), Color::white());  // unset main colour
    m.SetInt("_Count", 3);
    // A value stored as an int can be read back as a float.
    EXPECT_FLOAT_EQ(m.GetFloat("_Count"), 3.0f);
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);

    LogCapture log;
    Material unknown("No/Such");
    // A name that is not found leaves the shader null but keeps the name, so the material can
    // still say what was asked for.
    EXPECT_EQ(unknown.shader(), nullptr);
    EXPECT_EQ(unknown.shaderName(), "No/Such");
    EXPECT_TRUE(log.Contains("Shader not found: No/Such"));
}

TEST(RenderModel, CameraMatricesLookAlongForward) {
    Scene s;
    Object& o = s.world.CreateObject("Cam");
    Camera& cam = o.AddComponent<Camera>();
    // The camera stands ten units behind the origin and looks along +z, so the origin is straight
    // ahead.
    o.transform().SetPosition({0, 0, -10});
    // A point ahead of the camera lies at −z in camera space, and in the middle of the viewport.
    const Vector3 ahead = cam.worldToCameraMatrix().MultiplyPoint3x4({0, 0, 0});
    // Camera space counts forward as negative z, while the viewport z below is the positive
    // distance: -10 here and 10 there for the same point.
    EXPECT_EQ(ahead, (Vector3{0, 0, -10}));
    const Vector3 vp = cam.WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(vp.x, 0.5f, 1e-6f);
    EXPECT_NEAR(vp.y, 0.5f, 1e-6f);
    EXPECT_NEAR(vp.z, 10.0f, 1e-5f);
    // Right of the camera shows right of the centre.
    EXPECT_GT(cam.WorldToViewportPoint({1, 0, 0}).x, 0.5f);
    EXPECT_GT(cam.WorldToViewportPoint({0, 1, 0}).y, 0.5f);

    // Without a target texture the aspect comes from the screen: 200 / 100 = 2.
    s.render.SetScreenSize(200, 100);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    auto rt = std::make_shared<RenderTexture>(64, 64);
    cam.SetTargetTexture(rt);
    // The target texture now takes over from the screen for both aspect and pixel size: 64 / 64 =
    // 1.
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    EXPECT_EQ(cam.pixelWidth(), 64);
}

TEST(RenderModel, MeshChecksRefuseBadData) {
    LogCapture log;
    Mesh m("m");
    const std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetVertices(v);
    struct Case {
        std::vector<int32_t> indices;
        MeshTopology topology;
        int submesh;
        const char* message;
    };
    // Each row breaks one rule. With three vertices the valid indices are 0 to 2. The mesh has one
    // sub-mesh at this point, so 0 and 1 are accepted and 2 would leave a gap.
    const std::vector<Case> cases{
        {{0, 1, 3}, MeshTopology::Triangles, 0, "index 3 outside the 3 vertices"},
        {{0, 1, -1}, MeshTopology::Triangles, 0, "index -1 outside"},
        {{0, 1}, MeshTopology::Triangles, 0, "do not make whole triangles"},
        {{0, 1, 2}, MeshTopology::Lines, 0, "do not make whole lines"},
        {{0, 1, 2}, MeshTopology::Triangles, 2, "sub-mesh 2 out of range"},
    };
    for (const Case& c : cases) {
        // Without this, a message from the row before could satisfy the check.
        log.Clear();
        EXPECT_FALSE(m.SetIndices(c.indices, c.topology, c.submesh)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // None of the refused calls stored any of its indices.
    EXPECT_TRUE(m.GetIndices(0).empty());
    // One colour does not match three vertices.
    EXPECT_FALSE(m.SetColors(std::vector<Color>{Color::red()}));
    // Three points suit a line strip, though not separate lines. Writing to sub-mesh 1 raises the
    // count from 1 to 2.
    EXPECT_TRUE(m.SetIndices(std::vector<int32_t>{0, 1, 2}, MeshTopology::LineStrip, 1));
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.bounds().min(), (Vector3{0, 0, 0}));
    // The largest x and the largest y come from different vertices, so no vertex needs to lie on
    // this corner.
    EXPECT_EQ(m.bounds().max(), (Vector3{1, 1, 0}));
    const uint64_t before = m.version();
    // Clearing counts as a change, so the version rises and does not start over. One empty
    // sub-mesh remains, not zero.
    m.Clear();
    EXPECT_GT(m.version(), before);
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_EQ(m.subMeshCount(), 1);
}

TEST(RenderModel, MeshStreamsRewrittenInPlace) {
    LogCapture log;
    Mesh m("m");
    m.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    ASSERT_TRUE(m.SetUVs(0, std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    ASSERT_TRUE(m.SetTriangles(std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(m.bounds().max(), (Vector3{1, 1, 0}));

    // The middle two replaced, the rest kept; the bounds follow the new positions.
    const uint64_t before = m.version();
    // Starts at vertex 1 and replaces two, so vertices 0 and 3 stay. The new extremes 5 in x and 7
    // in y set the bounds checked below.
    EXPECT_TRUE(m.UpdateVertices(1, std::vector<Vector3>{{5, 0, 0}, {0, 7, 0}}));
    // A single pair at index 1; the other three texture coordinates stay as they were.
    EXPECT_TRUE(m.UpdateUVs(0, 1, std::vector<Vector2>{{0.5f, 0.5f}}));
    EXPECT_GT(m.version(), before);
    EXPECT_EQ(m.vertices(), (std::vector<Vector3>{{0, 0, 0}, {5, 0, 0}, {0, 7, 0}, {1, 1, 0}}));
    EXPECT_EQ(m.uv(), (std::vector<Vector2>{{0, 0}, {0.5f, 0.5f}, {0, 1}, {1, 1}}));
    EXPECT_EQ(m.bounds().max(), (Vector3{5, 7, 0}));
    // Bounds given by hand stay when asked to.
    m.SetBounds(Bounds({0, 0, 0}, {2, 2, 2}));
    // The final false leaves the bounds alone. Recomputing them would bring the maximum back to
    // (5, 7, 0).
    EXPECT_TRUE(m.UpdateVertices(0, std::vector<Vector3>{{-9, 0, 0}}, false));
    EXPECT_EQ(m.bounds().max(), (Vector3{1, 1, 1}));

    // Ranges that do not fit change nothing.
    const std::vector<Vector3> kept = m.vertices();
    struct Case {
        int start;
        std::size_t count;
    };
    // Against four vertices, the first range ends at 3 + 2 = 5 and the second starts below zero.
    // The third is empty but starts past the end, which is refused all the same.
    for (const Case c : {Case{3, 2}, Case{-1, 1}, Case{5, 0}}) {
        log.Clear();
        EXPECT_FALSE(m.UpdateVertices(c.start, std::vector<Vector3>(c.count))) << c.start;
        EXPECT_FALSE(m.UpdateUVs(0, c.start, std::vector<Vector2>(c.count))) << c.start;
        EXPECT_TRUE(log.Contains("do not fit the 4 vertices")) << c.start;
    }
    // One pair at index 0 would fit the vertex range, so the refusal here is about the channel.
    // Updating rewrites existing data and does not create a stream, which is why uv2 is still
    // empty at the end.
    EXPECT_FALSE(m.UpdateUVs(1, 0, std::vector<Vector2>(1)));  // channel 1 holds none
    EXPECT_FALSE(m.UpdateUVs(2, 0, std::vector<Vector2>(1)));
    EXPECT_EQ(m.vertices(), kept);
    EXPECT_TRUE(m.uv2().empty());
}

TEST(RenderModel, SkinnedMeshBlendShapeWeights) {
    LogCapture log;
    auto mesh = std::make_shared<Mesh>("canopy");
    const std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}};
    mesh->SetVertices(v);
    // Nine shapes, so valid indices run from 0 to 8, in the order they were added. Each frame
    // carries two deltas, one for each vertex.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(mesh->AddBlendShapeFrame("shape" + std::to_string(i), 100.0f, std::vector<Vector3>(2)));
    // The name already has a frame at weight 100, so a second one is refused.
    EXPECT_FALSE(mesh->AddBlendShapeFrame("shape0", 100.0f, std::vector<Vector3>(2)));
    EXPECT_EQ(mesh->GetBlendShapeIndex("shape4"), 4);

    World world;
    auto& smr = world.CreateObject("Canopy").AddComponent<SkinnedMeshRenderer>();
    // The mesh goes in before the weights, since its number of shapes sets the valid range.
    smr.SetSharedMesh(mesh);
    smr.SetBlendShapeWeight(0, 64.5f);
    smr.SetBlendShapeWeight(8, -3.0f);  // not clamped
    EXPECT_FLOAT_EQ(smr.GetBlendShapeWeight(0), 64.5f);
    EXPECT_FLOAT_EQ(smr.GetBlendShapeWeight(8), -3.0f);
    // A weight that was never set reads as 0.
    EXPECT_FLOAT_EQ(smr.GetBlendShapeWeight(3), 0.0f);
    // Index 9 is one past the last shape. Setting it is logged and stores nothing, and reading it
    // gives 0.
    smr.SetBlendShapeWeight(9, 1.0f);
    EXPECT_TRUE(log.Contains("blend shape index 9 out of range (9 shapes)"));
    EXPECT_FLOAT_EQ(smr.GetBlendShapeWeight(9), 0.0f);
}

}  // namespace
}  // namespace engine
