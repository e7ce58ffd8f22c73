// Stereo rendering, emulated: whether a headset view is being rendered and the distance
// between the eyes. A camera's eye views are its own view (which the tracked pose driver keeps
// at the headset's head pose) shifted half the eye separation to either side along the
// camera's right axis; both eyes share the camera's projection.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;

enum class StereoscopicEye { Left = 0, Right = 1 };

class StereoRendering {
public:
    // Off until set (the application turns it on with the XR runtime).
    static bool enabled();
    static void SetEnabled(bool on);
    // Metres between the eyes, 0.064 until set; negative or non-finite values are refused
    // with a warning.
    static float eyeSeparation();
    static void SetEyeSeparation(float metres);
    // Off, 0.064.
    static void Reset();

    // Whether the camera renders a stereo pair: stereo on and the camera targets both eyes.
    static bool IsStereo(const Camera& camera);
    // World to eye space of the camera for that eye.
    static Matrix4x4 GetStereoViewMatrix(const Camera& camera, StereoscopicEye eye);
    static Matrix4x4 GetStereoProjectionMatrix(const Camera& camera, StereoscopicEye eye);
};

}  // namespace engine
