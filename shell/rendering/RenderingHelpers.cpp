/*
 * Applies camera, material and shader settings to scene objects. The fog effect turns on the
 * camera's depth texture, then for each image hands grading factors, skybox values and frustum
 * corner rays to its material and draws one quad over the destination. The flip-book picks a sheet
 * cell from the level time, and the colour switch blends over several frames in a routine; both
 * check their material handle before use, so a missing renderer leaves them idle. The remaining
 * components apply one setting when they wake, start or change their enabled state.
 */
#include "shell/rendering/RenderingHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace ZELT::Rendering {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- SkyboxFog ----

void SkyboxFog::OnEnable() {
    m_camera.Reset(object().GetComponent<engine::Camera>());
    // Depth is added to the modes already set; assigning it alone would drop those requested by
    // others.
    if (engine::Camera* c = m_camera.get())
        c->SetDepthTextureMode(c->depthTextureMode() | engine::DepthTextureMode::Depth);
}

void SkyboxFog::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Camera* cam = m_camera.get();
    if (!cam) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    if (!material) {
        // Without a fog shader the picture passes through unchanged.
        static const engine::Shader* plain = engine::Shader::Register(
            "Hidden/SkyboxFog", 1, engine::RenderQueue::Overlay, engine::BlendMode::Opaque, false);
        // Built once and then kept, so a shader assigned later is not picked up while this
        // material exists.
        material = std::make_shared<engine::Material>(shader ? shader : plain);
        material->SetName("SkyboxFog (not saved)");
    }
    // The two linear factors describe a line that is 1 at startDistance and 0 at endDistance. With
    // 1 and 1000, d is 999, and -1/999 + 1000/999 is 1. The lower bound keeps the division finite
    // when the distances are equal or reversed.
    const float d = std::max(endDistance - startDistance, 0.000001f);
    material->SetFloat("_DistanceOffset", startDistance2);
    material->SetFloat("_LinearGrad", -1.0f / d);
    material->SetFloat("_LinearOffs", endDistance / d);
    if (const auto& sky = engine::RenderSettings::skybox()) {
        material->SetTexture("_SkyCubemap", sky->GetTexture("_Tex"));
        material->SetColor("_SkyTint", sky->GetColor("_Tint"));
        material->SetFloat("_SkyExposure", sky->GetFloat("_Exposure"));
        material->SetFloat("_SkyRotation", sky->GetFloat("_Rotation"));
    }
    const float n = cam->nearClipPlane(), f = cam->farClipPlane();
    // Half the vertical view angle, turned from degrees to radians: 60 degrees gives tan 30, about
    // 0.577.
    const float h = std::tan(cam->fieldOfView() * 0.017453292f * 0.5f);
    const engine::Transform& t = cam->transform();
    const Vector3 R = t.right() * (n * h * cam->aspect());
    const Vector3 U = t.up() * (n * h);
    const Vector3 F = t.forward() * n;
    const Vector3 topLeft = F - R + U, topRight = F + R + U, bottomRight = F + R - U, bottomLeft = F - R - U;
    // Stretches a near-plane corner to the far plane. All four corners are equally long, so one
    // factor serves: with n 1, f 1000 and a corner of length 1.5, k is 1500 and the ray reaches a
    // depth of 1000.
    const float k = f * topLeft.magnitude() / n;
    auto ray = [k](Vector3 c) { return c.normalized() * k; };
    if (!quad_) quad_ = std::make_shared<engine::Mesh>("SkyboxFog quad");
    // Ray i belongs to vertex i, so this order must match the positions and both texture sets
    // below.
    const std::vector<Vector3> corners{bottomLeft, bottomRight, topRight, topLeft};
    quad_->Clear();
    quad_->SetVertices(std::vector<Vector3>{{0, 0, 0.1f}, {1, 0, 0.1f}, {1, 1, 0.1f}, {0, 1, 0.1f}});
    quad_->SetUVs(0, std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    std::vector<Vector2> uv2;
    for (size_t i = 0; i < 4; ++i) {
        cornerRays_[i] = ray(corners[i]);
        uv2.push_back(Vector2{cornerRays_[i].x, cornerRays_[i].y});
        // Texture channels hold two values: the whole ray also goes to the material.
        material->SetVector("_FrustumRay" + std::to_string(i),
                            engine::Vector4{cornerRays_[i].x, cornerRays_[i].y, cornerRays_[i].z, 0.0f});
    }
    quad_->SetUVs(1, uv2);
    quad_->SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3});

    // The output becomes the target; the source goes in as "_MainTex" without being
    // owned (the draw ends here).
    material->SetTexture(
        "_MainTex", source ? std::shared_ptr<engine::Texture>(std::shared_ptr<engine::Texture>(), source) : nullptr);
    engine::Graphics::DrawMeshOrtho(destination, *material, 0, *quad_);
    // The material outlives this call but does not own the source, so the reference is dropped
    // here.
    material->SetTexture("_MainTex", nullptr);
}

// ---- TextureSheetAnimation ----

void TextureSheetAnimation::OnEnable() {
    auto* r = object().GetComponent<engine::MeshRenderer>();
    if (!r) {
        engine::Log::Warning("TextureSheetAnimation '" + object().name() + "': no mesh renderer; nothing animates");
        return;
    }
    engine::Material* m = r->material();
    if (m) {
        // The own instance is also the renderer's shared material from now on.
        std::shared_ptr<engine::Material> own = r->materials()[0];
        r->SetSharedMaterial(own);
    }
    material_.Reset(m);
    // One cell's share of the sheet: 4 by 2 tiles give 0.25 by 0.5. Update reuses it, so a changed
    // _tiling takes full effect only after another enable.
    _size =
        Vector2{1.0f / static_cast<float>(std::max(1, _tiling.x)), 1.0f / static_cast<float>(std::max(1, _tiling.y))};
}

void TextureSheetAnimation::Update() {
    engine::Material* m = material_.get();
    if (!m) return;
    const int columns = std::max(1, _tiling.x), rows = std::max(1, _tiling.y);
    // At 30 fps, 0.5 seconds is frame 15; on a 4 by 2 sheet 15 % 8 gives cell 7. The cell count is
    // multiplied in 64 bits so that it cannot overflow an int.
    const int index =
        static_cast<int>(static_cast<long long>(engine::Time::timeSinceLevelLoad() * static_cast<float>(fps)) %
                         (static_cast<long long>(columns) * rows));
    if (index == _lastIndex) return;
    // Cells run left to right, then rows from the top down.
    const int row = (index / columns) % rows;
    // Texture y grows upward, so the top row has the largest offset. Cell 7 of a 4 by 2 sheet is
    // column 3, row 1: offset 0.75, 0.
    m->SetTextureOffset("_MainTex", Vector2{_size.x * static_cast<float>(index % columns),
                                            1.0f - _size.y - _size.y * static_cast<float>(row)});
    m->SetTextureScale("_MainTex", _size);
    _lastIndex = index;
}

// ---- ModulateShaderColor ----

void ModulateShaderColor::OnEnable() {
    auto* r = object().GetComponent<engine::MeshRenderer>();
    if (!r) {
        engine::Log::Warning("ModulateShaderColor '" + object().name() + "': no mesh renderer; no colour is switched");
        return;
    }
    mat.Reset(r->material());
    if (engine::Material* m = mat.get()) m->SetColor(colorName, offColor);
}

void ModulateShaderColor::OnDisable() {
    if (engine::Material* m = mat.get()) m->SetColor(colorName, onColor);
}

void ModulateShaderColor::ToggleColorDisplay(bool on) {
    // Set before the routine starts, which picks its two end colours from it.
    isOn = on;
    StartRoutine(ToggleColorLerp());
}

engine::Routine ModulateShaderColor::ToggleColorLerp() {
    const Color start = isOn ? offColor : onColor;
    const Color end = isOn ? onColor : offColor;
    float t = 0.0f;
    // A lerpTime of 0 skips the loop, and the end colour is set at once.
    while (t < lerpTime) {
        t += engine::Time::deltaTime();
        const float a = lerpTime > 0.0f ? std::min(t / lerpTime, 1.0f) : 1.0f;
        // The handle is asked again after each wait, since the material may be gone by the next
        // frame.
        if (engine::Material* m = mat.get()) m->SetColor(colorName, Color::Lerp(start, end, a));
        co_await engine::NextFrame{};
    }
    if (engine::Material* m = mat.get()) m->SetColor(colorName, end);
}

// ---- Camera and material switches ----

void CameraRenderDepthTexture::OnEnable() {
    // Assigns the whole mode, so flags other components set on this camera do not survive.
    if (auto* c = object().GetComponent<engine::Camera>()) c->SetDepthTextureMode(engine::DepthTextureMode::Depth);
}

void CameraRenderDepthTexture::OnDisable() {
    if (auto* c = object().GetComponent<engine::Camera>()) c->SetDepthTextureMode(engine::DepthTextureMode::None);
}

void SetDepthPassToCamera::Start() {
    if (auto* c = object().GetComponent<engine::Camera>()) c->SetDepthTextureMode(mode);
}

void SetRenderQueueOnEnable::OnEnable() {
    // Changes the renderer's own material instance; other users of the shared material keep their
    // queue.
    if (auto* r = object().GetComponent<engine::Renderer>())
        if (engine::Material* m = r->material()) m->SetRenderQueue(newRenderQueue);
}

void WarmUpShadersOnAwake::Awake() {
    if (shaderVariantCollection) shaderVariantCollection->WarmUp();
}

}  // namespace ZELT::Rendering
