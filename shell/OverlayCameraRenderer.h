// The overlay in front of the world: a second camera that renders a backdrop sphere and the menu
// canvas. The sphere's own material has the colour "_Tint" (black; its alpha is the overlay's
// opacity) and the float "_ColorLerp" (0 shows the backdrop picture, 1 the plain colour). The
// in-game menu fades it for its toggles; the scene loader fades it to black and back around every
// scene change.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Canvas.h"

namespace VXA::UI {

class OverlayCameraRenderer : public engine::Component {
public:
    enum class CameraOverlayMode { Skybox = 0, Color = 1 };

    // Set by the scene builder: the object carrying the overlay camera, the menu canvas and the
    // backdrop sphere (an object with a mesh renderer).
    engine::Handle<engine::Object> overlayCamera;
    engine::Handle<engine::ui::CanvasGroup> canvasParent;
    engine::Handle<engine::Object> m_skybox;

    OverlayCameraRenderer() = default;
    OverlayCameraRenderer(const OverlayCameraRenderer&) = delete;

    // From creation to destruction.
    static OverlayCameraRenderer* Instance() { return instance_.get(); }

    float SkyboxAlpha() const { return skyboxAlpha_; }
    // "_Tint" = (0, 0, 0, value); the camera and the sphere are on exactly when value > 0.01.
    void SetSkyboxAlpha(float value);
    float CanvasAlpha() const { return canvasAlpha_; }
    // The menu canvas group's alpha.
    void SetCanvasAlpha(float value);
    float SkyboxColorLerp() const { return skyboxColorLerp_; }
    void SetSkyboxColorLerp(float value);

    // Camera on; the canvas 1 unit ahead of the camera, level with the eyes, turned to its yaw.
    void SetCanvasPosition();
    // Changes nothing: the look is chosen through SkyboxColorLerp.
    void SetOverlayMode(CameraOverlayMode mode);
    // The camera's enabled flag and the sphere's active state together.
    void ToggleRenderers(bool enabled);

    engine::Camera* camera() const { return m_camera.get(); }
    engine::Material* skyboxMat() const { return skyboxMat_; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Camera> m_camera;
    engine::Material* skyboxMat_ = nullptr;
    float skyboxAlpha_ = 0.0f;
    float canvasAlpha_ = 0.0f;
    float skyboxColorLerp_ = 0.0f;
    inline static engine::Handle<OverlayCameraRenderer> instance_;
};

}  // namespace VXA::UI
