// The camera component: what it sees (culling mask of object layers), how it
// clears, its projection and its target. The render service renders every
// enabled camera of the world once per frame, lowest depth first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Which eye of a headset a camera renders for; None renders a flat picture.
enum class StereoTargetEyeMask { None = 0, Left = 1, Right = 2, Both = 3 };

// Bit mask of object layers (bit n for layer n).
using LayerMaskBits = uint32_t;
inline constexpr LayerMaskBits kEverythingMask = 0xffffffffu;
constexpr LayerMaskBits LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    // ---- What it sees ----
    LayerMaskBits cullingMask() const { return cullingMask_; }
    void SetCullingMask(LayerMaskBits mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return (cullingMask_ & LayerBit(layer)) != 0; }

    // ---- Clearing ----
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // ---- Projection ----
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float deg);                     // kept within 1e-5..179
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    float orthographicSize() const { return orthoSize_; }  // half height
    void SetOrthographicSize(float v) { orthoSize_ = v; }
    // Width over height of the target (or of the render service's screen).
    float aspect() const;
    // Replaces the computed aspect until ResetAspect.
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0.0f; }

    // ---- Order and target ----
    // Cameras render from the lowest depth up; equal depths in scene order.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    StereoTargetEyeMask stereoTargetEye() const { return stereoTargetEye_; }
    void SetStereoTargetEye(StereoTargetEyeMask eye) { stereoTargetEye_ = eye; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }
    // Size of the target texture, or of the render service's screen.
    int pixelWidth() const;
    int pixelHeight() const;

    // ---- Matrices ----
    // World to camera space; camera space looks down −z (x right, y up), so the
    // camera's forward (+z of its transform) becomes −z.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    // Perspective (or orthographic) projection with depth mapped to −1..1, unless
    // replaced by SetProjectionMatrix.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) {
        projection_ = m;
        customProjection_ = true;
    }
    void ResetProjectionMatrix() { customProjection_ = false; }
    // World point to viewport coordinates (0..1 across, z = distance along forward).
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // Renders this camera now through the current render service (also when the
    // component is disabled), raising the after-render hook.
    void Render();

    // ---- Statics ----
    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // The camera now rendering (during the scene render and the after-render
    // hooks), else nullptr.
    static Camera* current();
    // Enabled cameras on active objects, in render order.
    static std::vector<Camera*> allCameras();

private:
    LayerMaskBits cullingMask_ = kEverythingMask;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthoSize_ = 5.0f;
    float aspectOverride_ = 0.0f;
    float depth_ = 0.0f;
    StereoTargetEyeMask stereoTargetEye_ = StereoTargetEyeMask::Both;
    std::shared_ptr<RenderTexture> target_;
    Matrix4x4 projection_ = Matrix4x4::identity();
    bool customProjection_ = false;
};

}  // namespace engine
