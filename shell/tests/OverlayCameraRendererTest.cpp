// The overlay in front of the world, and the one-bool event of the in-game menu.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "shell/BoolEvent.h"
#include "shell/OverlayCameraRenderer.h"

namespace {

using engine::Vector3;
using VXA::UI::OverlayCameraRenderer;

// An overlay with its camera, backdrop sphere and canvas group under one root. The test keeps its
// own pointer to the material given to the sphere, to compare it later with the one the overlay
// changes.
struct OverlayWorld {
    engine::World world;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Unlit/Texture");
    OverlayCameraRenderer* overlay = nullptr;
    engine::Object* camera = nullptr;
    engine::Object* sphere = nullptr;
    engine::Object* canvas = nullptr;
    engine::ui::CanvasGroup* group = nullptr;

    OverlayWorld() {
        // Activation waits until the constructor ends, so the overlay finds its camera, sphere and
        // canvas set when it wakes.
        auto batch = world.DeferActivation();
        engine::Object& root = world.CreateObject("Menu");
        camera = &world.CreateObject("OverlayCamera", &root.transform());
        camera->AddComponent<engine::Camera>();
        sphere = &world.CreateObject("Backdrop", &root.transform());
        sphere->AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
        canvas = &world.CreateObject("Canvas", &root.transform());
        canvas->AddComponent<engine::ui::Canvas>();
        group = &canvas->AddComponent<engine::ui::CanvasGroup>();
        overlay = &root.AddComponent<OverlayCameraRenderer>();
        overlay->overlayCamera = camera;
        overlay->m_skybox = sphere;
        overlay->canvasParent = group;
    }
};

// One alpha value sets the tint and decides whether the camera and the sphere are on at all, so an
// invisible overlay is not drawn.
TEST(OverlayCameraRenderer, AlphaDrivesTintCameraAndSphere) {
    OverlayWorld w;
    EXPECT_EQ(OverlayCameraRenderer::Instance(), w.overlay);
    ASSERT_NE(w.overlay->skyboxMat(), nullptr);
    EXPECT_NE(w.overlay->skyboxMat(), w.shared.get()) << "the sphere's own material";
    struct Case {
        float alpha;
        bool on;
    };
    // The switch is a strict comparison with 0.01: 0.011 still draws, while exactly 0.01 turns
    // both objects off. The tint takes the given alpha unchanged in either case.
    for (const Case c : {Case{1.0f, true}, Case{0.011f, true}, Case{0.01f, false}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.alpha);
        w.overlay->SetSkyboxAlpha(c.alpha);
        EXPECT_EQ(w.overlay->SkyboxAlpha(), c.alpha);
        EXPECT_EQ(w.overlay->skyboxMat()->GetColor("_Tint"), (engine::Color{0.0f, 0.0f, 0.0f, c.alpha}));
        EXPECT_EQ(w.overlay->camera()->enabled(), c.on);
        EXPECT_EQ(w.sphere->activeSelf(), c.on);
    }
    w.overlay->SetSkyboxColorLerp(1.0f);
    EXPECT_EQ(w.overlay->skyboxMat()->GetFloat("_ColorLerp"), 1.0f);
    // The overlay writes to the sphere's own material. Writing to the shared one would change
    // every renderer that uses it.
    EXPECT_EQ(w.shared->GetFloat("_ColorLerp"), 0.0f) << "the shared material is untouched";
    w.overlay->SetCanvasAlpha(0.5f);
    EXPECT_EQ(w.overlay->CanvasAlpha(), 0.5f);
    EXPECT_EQ(w.group->alpha(), 0.5f);
    // The last case left both off at alpha 0, so this shows that the renderers can be turned on
    // without raising the alpha.
    w.overlay->ToggleRenderers(true);
    EXPECT_TRUE(w.overlay->camera()->enabled());
    EXPECT_TRUE(w.sphere->activeSelf());
    w.overlay->SetOverlayMode(OverlayCameraRenderer::CameraOverlayMode::Color);
    EXPECT_TRUE(w.sphere->activeSelf());
    // Destroying the object clears the shared instance at once, so no frame is needed before the
    // check.
    w.world.DestroyImmediate(w.overlay->object());
    EXPECT_EQ(OverlayCameraRenderer::Instance(), nullptr);
}

// The canvas is placed from the camera's position and its turn about the vertical axis only;
// looking up or down and tilting the head must not move or tip it.
TEST(OverlayCameraRenderer, CanvasOneUnitAheadLevelWithTheEyes) {
    OverlayWorld w;
    // Switched off first, so that the enabled camera below can only come from SetCanvasPosition.
    w.overlay->ToggleRenderers(false);
    // A yaw of 90 degrees turns forward from z to x, so one unit ahead of (1, 1.6, 0) is (2, 1.6,
    // 0). If the pitch of 30 degrees counted, the canvas would stand 0.5 lower and closer than one
    // unit on x.
    w.camera->transform().SetPositionAndRotation({1.0f, 1.6f, 0.0f}, engine::Quaternion::Euler(30.0f, 90.0f, 10.0f));
    w.overlay->SetCanvasPosition();
    EXPECT_TRUE(w.overlay->camera()->enabled());
    const Vector3 p = w.canvas->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.6f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    const Vector3 e = w.canvas->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

// Keeps the values in the order heard, so a missing or doubled call shows up in the list.
struct Toggled {
    std::vector<bool> heard;
    void OnToggled(bool v) { heard.push_back(v); }
};

TEST(BoolEvent, ListenersHearTheValueAndLeaveByIdentity) {
    VXA::Data::BoolEvent event;
    Toggled a;
    Toggled b;
    event.AddListener({&a, &Toggled::OnToggled});
    event.AddListener({&b, &Toggled::OnToggled});
    event.Invoke(false);
    // Built anew from the same object and method, this listener equals the one added earlier. The
    // object is part of the identity: b has the same method and must stay.
    EXPECT_TRUE(event.RemoveListener({&a, &Toggled::OnToggled}));
    event.Invoke(true);
    EXPECT_EQ(a.heard, std::vector<bool>{false});
    EXPECT_EQ(b.heard, (std::vector<bool>{false, true}));
    // Removing a listener that has already left changes nothing and reports false.
    EXPECT_FALSE(event.RemoveListener({&a, &Toggled::OnToggled}));
}

}  // namespace
