/*
 * Works a second camera, a backdrop sphere and the menu canvas through plain setters. Awake looks
 * up the camera and the sphere's material once and logs an error for either that is absent. The
 * setters then store the value asked for and apply it only where the target exists.
 */
#include "shell/OverlayCameraRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Transform.h"

namespace VXA::UI {

void OverlayCameraRenderer::Awake() {
    instance_ = this;
    if (engine::Object* cam = overlayCamera.get()) m_camera = cam->GetComponent<engine::Camera>();
    if (!m_camera) engine::Log::Error("OverlayCameraRenderer on " + name() + ": no overlay camera set");
    if (engine::Object* sphere = m_skybox.get()) {
        if (auto* renderer = sphere->GetComponent<engine::MeshRenderer>()) skyboxMat_ = renderer->material();
    }
    if (skyboxMat_ == nullptr) engine::Log::Error("OverlayCameraRenderer on " + name() + ": no backdrop material");
}

void OverlayCameraRenderer::OnDestroy() {
    // A later overlay may have taken the slot in its own Awake, so only the registered one clears
    // it.
    if (instance_.get() == this) instance_.Reset();
}

void OverlayCameraRenderer::SetSkyboxAlpha(float value) {
    skyboxAlpha_ = value;
    if (skyboxMat_ != nullptr) skyboxMat_->SetColor("_Tint", engine::Color{0.0f, 0.0f, 0.0f, value});
    ToggleRenderers(value > 0.01f);
}

void OverlayCameraRenderer::SetCanvasAlpha(float value) {
    canvasAlpha_ = value;
    if (engine::ui::CanvasGroup* group = canvasParent.get()) group->SetAlpha(value);
}

void OverlayCameraRenderer::SetSkyboxColorLerp(float value) {
    skyboxColorLerp_ = value;
    if (skyboxMat_ != nullptr) skyboxMat_->SetFloat("_ColorLerp", value);
}

void OverlayCameraRenderer::SetCanvasPosition() {
    engine::Camera* cam = m_camera.get();
    if (cam == nullptr) return;
    // A skybox alpha of 0 leaves the camera off, so it is switched on here, without the sphere.
    cam->SetEnabled(true);
    const engine::Transform& head = cam->transform();
    engine::Vector3 ahead = head.forward();
    // Dropping the vertical part keeps the canvas at eye height however the head tilts: a forward
    // of (0.6, -0.8, 0) becomes (0.6, 0, 0), then (1, 0, 0).
    ahead.y = 0.0f;
    ahead = ahead.normalized();
    if (engine::ui::CanvasGroup* canvas = canvasParent.get()) {
        canvas->transform().SetPositionAndRotation(head.position() + ahead,
                                                   engine::Quaternion::Euler(0.0f, head.eulerAngles().y, 0.0f));
    }
}

void OverlayCameraRenderer::SetOverlayMode(CameraOverlayMode mode) { (void)mode; }

void OverlayCameraRenderer::ToggleRenderers(bool enabled) {
    if (engine::Camera* cam = m_camera.get()) cam->SetEnabled(enabled);
    if (engine::Object* sphere = m_skybox.get()) sphere->SetActive(enabled);
}

}  // namespace VXA::UI
