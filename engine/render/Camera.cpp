/*
 * Computes a camera's matrices and pixel size on demand and hands rendering to the current render
 * service. Size comes from the target texture, else the service's screen, else 1280 by 720; it
 * feeds the aspect, which feeds the projection. Nothing is cached, so a moved transform or a
 * changed target shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace engine {

void Camera::SetFieldOfView(float deg) { fieldOfView_ = Mathf::Clamp(deg, 1e-5f, 179.0f); }

int Camera::pixelWidth() const {
    if (target_) return target_->width();
    const RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->screenWidth() : 1280;
}

int Camera::pixelHeight() const {
    if (target_) return target_->height();
    const RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->screenHeight() : 720;
}

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The transform's frame without scale, then z flipped so that forward is −z.
    const Transform& t = transform();
    // Unit scale keeps a scaled object from stretching the view. A point 5 units ahead has z = 5
    // in the camera's frame, and the flip makes it -5.
    const Matrix4x4 camToWorld = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * camToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    const float a = aspect();
    // Size is half the height: size 5 at aspect 2 spans -10..10 across and -5..5 up.
    if (orthographic_) return Matrix4x4::Ortho(-orthoSize_ * a, orthoSize_ * a, -orthoSize_, orthoSize_, near_, far_);
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 viewPos = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(viewPos, 1.0f);
    // A perspective w is zero on the camera's own plane; the centre is returned rather than
    // dividing by it.
    if (clip.w == 0.0f) return {0.5f, 0.5f, -viewPos.z};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, -viewPos.z};
}

void Camera::Render() {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Error("Camera.Render: no render service");
        return;
    }
    rs->Render(*this);
}

void Camera::RenderWithShader(const Shader* shader, const std::string& tag) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Error("Camera.RenderWithShader: no render service");
        return;
    }
    rs->RenderWithShader(*this, shader, tag);
}

Camera* Camera::main() {
    // The list is sorted by depth, so among several tagged cameras the lowest depth wins.
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::current() {
    const RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->currentCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::CurrentOrNull();
    if (!w) return {};
    std::vector<Camera*> cams;
    for (Camera* c : w->FindObjectsOfType<Camera>(false))
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the world returned them.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cams;
}

}  // namespace engine
