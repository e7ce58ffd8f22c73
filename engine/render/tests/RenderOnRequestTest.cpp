// Rendering only on request, and the "_Tint" colour of the GL stand-in shader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Frame counts are cumulative, so each expectation builds on the last. Two automatic frames give
// 2, three frames with automatic rendering off add none, and the pending request adds one. The
// request is a flag rather than a counter, and the frame that serves it clears it.
TEST(RenderSystem, RendersOnlyRequestedFramesWhenPerFrameRenderingIsOff) {
    World w;
    RenderSystem render(w);
    w.CreateObject("Cam").AddComponent<Camera>();
    w.RunFrames(2);
    EXPECT_EQ(render.framesRendered(), 2);
    render.SetRenderEveryFrame(false);
    w.RunFrames(3);
    EXPECT_EQ(render.framesRendered(), 2);
    render.RequestRender();
    render.RequestRender();  // two requests before a frame: one render
    EXPECT_TRUE(render.renderRequested());
    w.RunFrames(3);
    EXPECT_EQ(render.framesRendered(), 3);
    EXPECT_FALSE(render.renderRequested());
    // The world has run 2 + 3 + 3 = 8 frames by now. The request was served by the first frame of
    // the last batch, hence frame 6.
    EXPECT_EQ(render.recording()->cameras().back().frame, 6);
    // An explicit camera render still works.
    w.FindObjectOfType<Camera>()->Render();
    // Three rendered frames with one camera, plus the explicit render, make 4 records. The
    // explicit render does not raise framesRendered(), which goes from 3 to 4 only with the next
    // frame.
    EXPECT_EQ(render.recording()->cameras().size(), 4u);
    render.SetRenderEveryFrame(true);
    w.RunFrame();
    EXPECT_EQ(render.framesRendered(), 4);
}

TEST(GLBackend, TintIsTheColourWhenThereIsNoColour) {
    std::string why;
    auto gl = GLBackend::Create(&why);
    if (!gl) GTEST_SKIP() << why;
    // The raw pointer is taken before ownership moves into the render system, and is usable only
    // while that system lives.
    GLBackend* backend = gl.get();
    World w;
    RenderSystem render(w, std::move(gl));
    render.SetScreenSize(16, 16);
    Camera& cam = w.CreateObject("Cam").AddComponent<Camera>();
    cam.SetOrthographic(true);
    // Size 1 is half the view height, so on a square screen the view spans -1 to 1 both ways and
    // the quad covers pixel (8, 8).
    cam.SetOrthographicSize(1.0f);
    cam.SetClearFlags(CameraClearFlags::SolidColor);
    cam.SetBackgroundColor(Color::black());
    auto quad = std::make_shared<Mesh>("quad");
    quad->SetVertices(std::vector<Vector3>{{-1, -1, 5}, {-1, 1, 5}, {1, 1, 5}, {1, -1, 5}});
    quad->SetIndices(std::vector<int32_t>{0, 1, 2, 3}, MeshTopology::Quads);
    Object& o = w.CreateObject("Backdrop");
    o.AddComponent<MeshFilter>().SetSharedMesh(quad);
    auto mat = std::make_shared<Material>("Unlit/Texture");
    mat->SetColor("_Tint", Color(0, 1, 0, 1));
    o.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
    w.RunFrame();
    EXPECT_EQ(backend->lastScreenImage().GetPixel32(8, 8), (Color32{0, 255, 0, 255}));
    // "_Color" wins when both are set.
    mat->SetColor("_Color", Color(0, 0, 1, 1));
    w.RunFrame();
    EXPECT_EQ(backend->lastScreenImage().GetPixel32(8, 8), (Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
