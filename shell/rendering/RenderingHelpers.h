// Small rendering helpers attached to objects by scene authors: a distance fog into
// the skybox, a flip-book over a texture sheet, a timed shader-colour switch, camera
// depth-texture switches, a render-queue override and shader warm-up.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace ZELT::Rendering {

class SkyboxFog : public engine::ImageEffect {
public:
    float startDistance = 1.0f;
    float startDistance2 = 1.0f;
    float endDistance = 1000.0f;
    const engine::Shader* shader = nullptr;
    std::shared_ptr<engine::Material> material;
    engine::Handle<engine::Camera> m_camera;

    SkyboxFog() = default;
    SkyboxFog(const SkyboxFog& other)
        : ImageEffect(other),
          startDistance(other.startDistance),
          startDistance2(other.startDistance2),
          endDistance(other.endDistance),
          shader(other.shader) {}

    void OnEnable() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

    // The quad drawn over the output: positions in the unit square, texture set 0 the
    // position, set 1 the view ray to the far plane's corners.
    // Texture set 1 holds x and y of each ray; the whole rays are also the material's
    // vectors "_FrustumRay0" to "_FrustumRay3" in the same corner order.
    const engine::Mesh* quad() const { return quad_.get(); }
    // The rays of the last frame, bottom-left, bottom-right, top-right, top-left.
    const std::array<engine::Vector3, 4>& cornerRays() const { return cornerRays_; }

private:
    std::shared_ptr<engine::Mesh> quad_;
    std::array<engine::Vector3, 4> cornerRays_{};
};

class TextureSheetAnimation : public engine::Component {
public:
    struct Vector2Int {
        int x = 1;
        int y = 1;
    };
    Vector2Int _tiling;
    int _lastIndex = 0;
    int fps = 30;
    engine::Vector2 _size{1.0f, 1.0f};

    engine::Material* material() const { return material_.get(); }
    void OnEnable() override;
    void Update() override;

private:
    engine::Handle<engine::Material> material_;
};

class ModulateShaderColor : public engine::Component {
public:
    std::string colorName = "_Color";
    engine::Color offColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color onColor{1.0f, 1.0f, 1.0f, 1.0f};
    float lerpTime = 1.0f;
    bool isOn = false;
    engine::Handle<engine::Material> mat;

    void OnEnable() override;
    void OnDisable() override;
    void ToggleColorDisplay(bool on);

private:
    engine::Routine ToggleColorLerp();
};

class CameraRenderDepthTexture : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

class SetDepthPassToCamera : public engine::Component {
public:
    engine::DepthTextureMode mode = engine::DepthTextureMode::Depth;
    void Start() override;
};

class SetRenderQueueOnEnable : public engine::Component {
public:
    int newRenderQueue = 2000;
    void OnEnable() override;
};

class WarmUpShadersOnAwake : public engine::Component {
public:
    std::shared_ptr<engine::ShaderVariantCollection> shaderVariantCollection;
    void Awake() override;
};

}  // namespace ZELT::Rendering
