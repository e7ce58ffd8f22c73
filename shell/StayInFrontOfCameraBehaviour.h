// Keeps a panel in front of the viewer: distanceFromCamera ahead of the head camera along its
// yaw, level with the camera, facing the way the camera looks. When enabled it waits one frame
// and snaps there (taking the player pivot's roll); then, each frame while stayInFront and
// update are set, it eases towards the target by min(unscaled frame time x lerpFactor, 1), with
// the yaw snapped to the nearest multiple of ratchetDegrees (unless that is 0). Unscaled time:
// the panel also follows while the game is paused. Camera and pivot come from
// ZELT::PlayerReferenceHolder; without a camera the panel stays where it is.
#pragma once

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"

namespace ZELT::UI {

class StayInFrontOfCameraBehaviour : public engine::Component {
public:
    bool update = true;
    bool stayInFront = true;
    float distanceFromCamera = 5.0f;
    float ratchetDegrees = 10.0f;
    float lerpFactor = 5.0f;
    // The last computed target pose.
    engine::Vector3 desiredPos{};

    engine::Quaternion desiredRot() const { return desiredRot_; }
    void SetDesiredRot(engine::Quaternion value) { desiredRot_ = value; }

    // The nearest whole multiple of step (an exact half goes to the even multiple); the value
    // itself for a step of 0.
    static float RoundToNearest(float value, float step);

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine SnapNextFrame();
    engine::Vector3 TargetPosition(const engine::Vector3& cameraPosition, float yawDegrees) const;

    engine::Quaternion desiredRot_ = engine::Quaternion::identity();
};

}  // namespace ZELT::UI
