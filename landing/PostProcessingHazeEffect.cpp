/*
 * Chooses a camera's haze and sky materials for day or night and feeds them fresh values while the
 * camera runs. Awake looks up the camera and transform and applies DAY, so materials are chosen
 * before the first Update. From then on Update writes the altitude-dependent thickness into the
 * sky material, and OnRenderImage recomputes the matrices, writes them to the haze material and
 * blits. Enabled components share the static mInstances list, through which TimeOfDay reaches
 * them, while the fog and skybox are global render settings.
 */
#include "landing/PostProcessingHazeEffect.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/StereoRendering.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Transform.h"

using engine::Matrix4x4;
using engine::Vector4;

namespace {
constexpr engine::Color kNightFog{0.0509f, 0.0823f, 0.2156f, 1.0f};
constexpr float kNightFogDensity = 0.00025f;

// The copy gives each component its own sky material, so the thickness that Update writes each
// frame does not land in the assigned day or night asset. A null material stays null.
std::shared_ptr<engine::Material> CopyOf(const std::shared_ptr<engine::Material>& m) {
    return m ? std::make_shared<engine::Material>(*m) : nullptr;
}
}  // namespace

void PostProcessingHazeEffect::TimeOfDay(TIME_OF_DAY timeOfDay) {
    for (PostProcessingHazeEffect* haze : mInstances) haze->SetTimeOfDay(timeOfDay);
}

void PostProcessingHazeEffect::SetTimeOfDay(TIME_OF_DAY _timeOfDay) {
    switch (_timeOfDay) {
        case TIME_OF_DAY::DAY:
            // The haze material is shared, not copied, so OnRenderImage writes its matrices and
            // altitude into the assigned object itself.
            mPostprocessingMaterial = dayPostprocessingMaterial;
            mSkyMaterial = CopyOf(daySkyMaterial);
            break;
        case TIME_OF_DAY::NIGHT:
            mPostprocessingMaterial = nightPostprocessingMaterial;
            mSkyMaterial = CopyOf(nightSkyMaterial);
            engine::RenderSettings::SetFog(true);
            engine::RenderSettings::SetFogColor(kNightFog);
            engine::RenderSettings::SetFogMode(engine::FogMode::ExponentialSquared);
            engine::RenderSettings::SetFogDensity(kNightFogDensity);
            break;
        // Thrown before any member or render setting has changed, so the previous time of day
        // stays in force.
        default: throw std::invalid_argument("bad enum value");
    }
    engine::RenderSettings::SetSkybox(mSkyMaterial);
}

Matrix4x4 PostProcessingHazeEffect::GetInverseViewProjectionMatrix(Matrix4x4 V, Matrix4x4 P) {
    // Column 3 holds the view's translation. With it cleared only the rotation is left, so the
    // inverse yields directions from the camera, independent of where it stands in the world.
    V.SetColumn(3, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    V.SetRow(3, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    const Vector4 row1 = P.GetRow(1);
    P.SetRow(1, Vector4{-row1.x, -row1.y, -row1.z, -row1.w});
    const Vector4 row2 = P.GetRow(2);
    const Vector4 row3 = P.GetRow(3);
    // Row 2 becomes half of row 2 plus half of row 3, which turns depth z/w into 0.5 * z/w + 0.5:
    // -1 becomes 0, 0 becomes 0.5 and 1 stays 1. Row 3 itself must stay unchanged, as it supplies
    // w.
    P.SetRow(2, Vector4{0.5f * row2.x + 0.5f * row3.x, 0.5f * row2.y + 0.5f * row3.y, 0.5f * row2.z + 0.5f * row3.z,
                        0.5f * row2.w + 0.5f * row3.w});
    return (P * V).inverse();
}

void PostProcessingHazeEffect::UpdateViewProjectionMatrices() {
    const engine::Camera* cam = mCamera.get();
    // Without a camera the matrices of the last successful call are kept.
    if (!cam) return;
    if (engine::StereoRendering::IsStereo(*cam)) {
        for (engine::StereoscopicEye eye : {engine::StereoscopicEye::Left, engine::StereoscopicEye::Right})
            mViewProjectionMatrices[static_cast<size_t>(eye)] =
                GetInverseViewProjectionMatrix(engine::StereoRendering::GetStereoViewMatrix(*cam, eye),
                                               engine::StereoRendering::GetStereoProjectionMatrix(*cam, eye));
    } else {
        mViewProjectionMatrices[0] =
            GetInverseViewProjectionMatrix(cam->worldToCameraMatrix(), cam->projectionMatrix());
        mViewProjectionMatrices[1] = mViewProjectionMatrices[0];
    }
}

void PostProcessingHazeEffect::Awake() {
    mCamera = engine::Handle(object().GetComponent<engine::Camera>());
    mTransform = engine::Handle(&transform());
    // The names are assigned by position, so their order must match the field order in Uniforms.
    mUniforms = {"_InvProjection", "_CameraAltitude", "_AtmosphereThickness"};
    if (engine::Camera* cam = mCamera.get()) cam->SetDepthTextureMode(engine::DepthTextureMode::Depth);
    SetTimeOfDay(TIME_OF_DAY::DAY);
}

void PostProcessingHazeEffect::OnEnable() {
    // The search keeps a component from being listed twice, which would make TimeOfDay apply to it
    // twice.
    if (std::find(mInstances.begin(), mInstances.end(), this) == mInstances.end()) mInstances.push_back(this);
}

void PostProcessingHazeEffect::OnDisable() { std::erase(mInstances, this); }

// A component destroyed while enabled has had OnDisable; this covers one that never was.
void PostProcessingHazeEffect::OnDestroy() { std::erase(mInstances, this); }

void PostProcessingHazeEffect::Update() {
    const engine::Transform* t = mTransform.get();
    // The thickness falls linearly with height: at y = 7500 it is 1 - 0.25 = 0.75. The clamp holds
    // it at 1 below zero height and at 0 from kAtmosphereTop upwards.
    if (mSkyMaterial && t)
        mSkyMaterial->SetFloat(mUniforms._AtmosphereThickness,
                               1.0f - engine::Mathf::Clamp01(t->position().y / kAtmosphereTop));
}

void PostProcessingHazeEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    UpdateViewProjectionMatrices();
    if (mPostprocessingMaterial) {
        mPostprocessingMaterial->SetMatrixArray(mUniforms._InvProjection, mViewProjectionMatrices);
        if (const engine::Transform* t = mTransform.get())
            mPostprocessingMaterial->SetFloat(mUniforms._CameraAltitude, t->position().y);
    }
    // The blit stands outside the check, so it is issued even when no haze material is set, with a
    // null material.
    engine::Graphics::Blit(source, destination, mPostprocessingMaterial.get());
}

void PostProcessingHazeEffect::RemapReferences(const engine::RemapTable& table) {
    table.Remap(mCamera);
    table.Remap(mTransform);
}
