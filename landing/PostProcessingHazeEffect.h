// The air of the landing on a camera: picks the day or night sky and haze material, sets the
// night fog, thins the sky's atmosphere with the camera's height, and after the camera has
// rendered draws a full-screen haze pass that rebuilds view rays from an inverse
// view-projection matrix per eye.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ImageEffect.h"
#include "engine/runtime/Handle.h"
#include "flight/scenery/SceneryDescriptor.h"

namespace engine {
class Camera;
class Material;
class Transform;
}  // namespace engine

class PostProcessingHazeEffect : public engine::ImageEffect {
public:
    using TIME_OF_DAY = KORV::SceneryDescriptor::TIME_OF_DAY;

    // Height at which the sky's atmosphere has thinned to nothing, metres.
    static constexpr float kAtmosphereTop = 30000.0f;

    // The enabled components, in the order they were enabled.
    static inline std::vector<PostProcessingHazeEffect*> mInstances;

    std::shared_ptr<engine::Material> dayPostprocessingMaterial, nightPostprocessingMaterial;
    std::shared_ptr<engine::Material> daySkyMaterial, nightSkyMaterial;
    engine::Handle<engine::Camera> mCamera;
    engine::Handle<engine::Transform> mTransform;
    std::array<engine::Matrix4x4, 2> mViewProjectionMatrices{};
    std::shared_ptr<engine::Material> mPostprocessingMaterial, mSkyMaterial;
    struct Uniforms {
        std::string _InvProjection, _CameraAltitude, _AtmosphereThickness;
    } mUniforms;

    // Applies SetTimeOfDay to every enabled component.
    static void TimeOfDay(TIME_OF_DAY timeOfDay);
    // DAY or NIGHT; any other value throws std::invalid_argument "bad enum value".
    void SetTimeOfDay(TIME_OF_DAY _timeOfDay);
    void NightTime() { SetTimeOfDay(TIME_OF_DAY::NIGHT); }
    // The inverse of P x V after V loses its translation and P is flipped in y and has its
    // depth row remapped.
    static engine::Matrix4x4 GetInverseViewProjectionMatrix(engine::Matrix4x4 V, engine::Matrix4x4 P);
    // The two matrices of this frame (both eyes, or the single view twice).
    void UpdateViewProjectionMatrices();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void RemapReferences(const engine::RemapTable& table) override;
};
