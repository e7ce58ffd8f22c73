/*
 * Holds the process-wide stereo switch and eye distance, and derives each eye's matrices from a
 * camera on request. Both settings are read at the time of the call, so a change shows in the next
 * matrix asked for.
 */
#include "engine/render/StereoRendering.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
constexpr float kDefaultSeparation = 0.064f;
bool gEnabled = false;
float gSeparation = kDefaultSeparation;
}  // namespace

bool StereoRendering::enabled() { return gEnabled; }
void StereoRendering::SetEnabled(bool on) { gEnabled = on; }
float StereoRendering::eyeSeparation() { return gSeparation; }
void StereoRendering::SetEyeSeparation(float metres) {
    // NaN compares false with 0, so the finite test is what stops it.
    if (!std::isfinite(metres) || metres < 0.0f) {
        Log::Warning("StereoRendering: refused an eye separation that is negative or not finite");
        return;
    }
    gSeparation = metres;
}
void StereoRendering::Reset() {
    gEnabled = false;
    gSeparation = kDefaultSeparation;
}

bool StereoRendering::IsStereo(const Camera& camera) {
    return gEnabled && camera.stereoTargetEye() == StereoTargetEyeMask::Both;
}

Matrix4x4 StereoRendering::GetStereoViewMatrix(const Camera& camera, StereoscopicEye eye) {
    // In camera space x points right; the left eye sits at -separation / 2, so the world
    // moves the other way in its view.
    const float half = 0.5f * gSeparation;
    const float shift = eye == StereoscopicEye::Left ? half : -half;
    // The shift applies after the world-to-camera matrix, so it runs along the camera's own x
    // axis: at 0.064, a point straight ahead lands at x = 0.032 for the left eye.
    return Matrix4x4::Translate(Vector3{shift, 0.0f, 0.0f}) * camera.worldToCameraMatrix();
}

Matrix4x4 StereoRendering::GetStereoProjectionMatrix(const Camera& camera, StereoscopicEye eye) {
    (void)eye;
    return camera.projectionMatrix();
}

}  // namespace engine
