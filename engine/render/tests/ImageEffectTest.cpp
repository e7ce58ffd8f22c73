// Image effects, temporaries and replacement rendering through the recording
// backend.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// One call of an effect, as it was made. The pointers are raw and mostly serve to compare
// identities after the frame.
struct Step {
    std::string effect;
    RenderTexture* source;
    RenderTexture* destination;
};

// Notes each call and then blits source to destination, so the next effect in the chain has an
// image to read. The steps pointer must be set before a frame runs, because the hook uses it
// without a null check.
class Recorder : public ImageEffect {
public:
    std::string label;
    std::vector<Step>* steps = nullptr;
    std::shared_ptr<Material> material;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        steps->push_back({label, source, destination});
        // Without a material get() passes null, and the blit is then recorded under
        // Hidden/BlitCopy; with one, it is recorded under the material's own shader.
        Graphics::Blit(source, destination, material.get());
    }
};

TEST(ImageEffects, ChainInComponentOrderFromATemporaryToTheCameraTarget) {
    World world;
    RenderSystem render(world);
    Object& camObj = world.CreateObject("Cam");
    Camera& cam = camObj.AddComponent<Camera>();
    auto target = std::make_shared<RenderTexture>(40, 30);
    cam.SetTargetTexture(target);
    std::vector<Step> steps;
    auto tint = std::make_shared<Material>("Unlit/Texture");
    tint->SetName("tint");
    for (const char* name : {"first", "second", "third"}) {
        auto& e = camObj.AddComponent<Recorder>();
        e.label = name;
        e.steps = &steps;
        if (std::string(name) == "second") e.material = tint;
    }
    camObj.GetComponents<Recorder>()[2]->SetEnabled(false);  // disabled effects are passed by
    world.RunFrame();

    // Three effects were added and the last one is disabled, so two steps remain.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].effect, "first");
    EXPECT_EQ(steps[1].effect, "second");
    ASSERT_TRUE(steps[0].source);
    EXPECT_NE(steps[0].source, target.get());
    // Both temporaries are already released here, yet their size is still read, so a released
    // temporary has to stay allocated. Its width follows the 40 x 30 target, not the screen.
    EXPECT_EQ(steps[0].source->width(), 40);
    // What the first effect writes is what the second reads: camera -> temporary 1 -> temporary 2
    // -> target. Only the last enabled effect gets the real target.
    EXPECT_EQ(steps[0].destination, steps[1].source);
    EXPECT_NE(steps[0].destination, steps[0].source);
    EXPECT_EQ(steps[1].destination, target.get());
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);

    // The camera drew into the first temporary; then one blit per effect.
    const auto& cams = render.recording()->cameras();
    // Every blit adds a camera record of its own: one for Cam plus two for the effects. DrawsOf
    // takes the index into this list, so 1 is the first effect's blit and 2 the second's.
    ASSERT_EQ(cams.size(), 3u);
    EXPECT_EQ(cams[0].cameraName, "Cam");
    EXPECT_EQ(cams[0].target, steps[0].source);
    EXPECT_EQ(cams[1].target, steps[0].destination);
    EXPECT_EQ(cams[2].target, target.get());
    const auto blit2 = render.recording()->DrawsOf(2);
    ASSERT_EQ(blit2.size(), 1u);
    EXPECT_EQ(blit2[0].shaderName, "Unlit/Texture");
    EXPECT_EQ(render.recording()->DrawsOf(1)[0].shaderName, "Hidden/BlitCopy");

    // The same temporaries come back the next frame.
    steps.clear();
    world.RunFrame();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
}

TEST(ImageEffects, BlitIsRefusedWhileACameraRenders) {
    World world;
    RenderSystem render(world);
    class Bad : public Component {
    public:
        // The hook runs while its camera still counts as rendering, so the blit is turned down
        // before its null arguments matter.
        void OnPostRender(Camera*) override { Graphics::Blit(nullptr, nullptr); }
    };
    world.CreateObject("Cam").AddComponent<Camera>();
    world.CreateObject("Bad").AddComponent<Bad>();
    LogCapture log;
    world.RunFrame();
    EXPECT_TRUE(log.Contains("Graphics.Blit: refused while a camera renders"));
    // One record, Cam's own; a blit that went through would have added a second.
    EXPECT_EQ(render.recording()->cameras().size(), 1u);
}

TEST(ReplacementRendering, DrawsOnlyRenderersWhoseShaderHasTheTag) {
    World world;
    RenderSystem render(world);
    Camera& cam = world.CreateObject("Cam").AddComponent<Camera>();
    // Disabled so that only the explicit render calls below draw. Record 0 is then the tagged
    // render, 1 the unknown tag and 2 the plain Render().
    cam.SetEnabled(false);
    auto quad = std::make_shared<Mesh>("quad");
    // At z = 5 the triangle lies ahead of a camera at the origin, which looks along +z.
    quad->SetVertices(std::vector<Vector3>{{0, 0, 5}, {0, 1, 5}, {1, 1, 5}});
    quad->SetTriangles(std::vector<int32_t>{0, 1, 2});
    auto add = [&](const char* name, std::shared_ptr<Material> m) {
        Object& o = world.CreateObject(name);
        o.AddComponent<MeshFilter>().SetSharedMesh(quad);
        o.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(m));
    };
    auto tagged = std::make_shared<Material>("Engine/BufferPoints");  // RenderType Points
    // If the shader were not found, the draw counts below would fail for a misleading reason.
    ASSERT_TRUE(tagged->shader());
    tagged->SetColor({0.25f, 0.5f, 0.75f, 1});
    add("Tagged", tagged);
    add("Plain", std::make_shared<Material>("Unlit/Color"));
    const Shader* replacement = Shader::Find("Unlit/Color");
    cam.RenderWithShader(replacement, "RenderType");
    const auto draws = render.recording()->DrawsOf(0);
    // The tag is looked up on the object's own shader, while the draw uses the replacement. Plain
    // already uses the replacement shader and is still left out, so the shader's name plays no
    // part in the choice.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].objectName, "Tagged");
    EXPECT_EQ(draws[0].shaderName, "Unlit/Color");
    // An unknown tag draws nothing; the normal render draws both.
    cam.RenderWithShader(replacement, "NoSuchTag");
    EXPECT_TRUE(render.recording()->DrawsOf(1).empty());
    cam.Render();
    EXPECT_EQ(render.recording()->DrawsOf(2).size(), 2u);
}

TEST(Temporaries, MatchBySizeAndFormatAndComeBackWhenReleased) {
    auto a = RenderTexture::GetTemporary(16, 8, 0, RenderTextureFormat::ARGBFloat);
    auto b = RenderTexture::GetTemporary(16, 8, 0, RenderTextureFormat::ARGBFloat);
    auto c = RenderTexture::GetTemporary(16, 8, 0, RenderTextureFormat::ARGB32);
    // A temporary in use is not handed out twice, even when size and format match.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->format(), RenderTextureFormat::ARGBFloat);
    EXPECT_EQ(c->format(), RenderTextureFormat::ARGB32);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 3);
    RenderTexture::ReleaseTemporary(a);
    // Released just before, a is the free match for this request, while b is still out and c has
    // another format. The count goes 3, 2 and back to 3, so the loop below has three to release.
    EXPECT_EQ(RenderTexture::GetTemporary(16, 8, 0, RenderTextureFormat::ARGBFloat), a);
    for (auto& t : {a, b, c}) RenderTexture::ReleaseTemporary(t);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
}

TEST(ReadPixels, CopiesFromTheActiveRenderTextureAndRefusesBadRectangles) {
    auto rt = std::make_shared<RenderTexture>(4, 4);
    std::vector<Color32> px(16);
    // The red channel holds the pixel's index, so pixel (x, y) of the 4 x 4 image reads y * 4 + x.
    for (int i = 0; i < 16; ++i) px[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), 0, 0, 255};
    rt->StoreRenderedPixels(px);
    Texture2D tex(2, 2);
    LogCapture log;
    RenderTexture::SetActive(nullptr);
    // With no active render texture there is nothing to read from.
    EXPECT_FALSE(tex.ReadPixels(0, 0, 2, 2, 0, 0));
    RenderTexture::SetActive(rt);
    // The source rectangle would reach column 3 + 2 = 5 of 4.
    EXPECT_FALSE(tex.ReadPixels(3, 3, 2, 2, 0, 0));
    // The source fits, but the destination would reach column 1 + 2 = 3 of 2.
    EXPECT_FALSE(tex.ReadPixels(0, 0, 2, 2, 1, 0));
    ASSERT_TRUE(tex.ReadPixels(1, 2, 2, 2, 0, 0));
    // The copy starts at (1, 2), which holds 2 * 4 + 1 = 9. Texel (1, 1) comes from (2, 3), which
    // holds 3 * 4 + 2 = 14.
    EXPECT_EQ(tex.GetPixel32(0, 0).r, 9);
    EXPECT_EQ(tex.GetPixel32(1, 1).r, 14);
    // Being active does not keep a render texture alive: once the last owner lets go, active() is
    // empty.
    rt.reset();
    EXPECT_FALSE(RenderTexture::active());
}

}  // namespace
}  // namespace engine
