// The head-gaze ray, a component on the head camera. Each frame it casts a ray from its position
// along its forward axis, at most raycastDistance long, against uiInteractionLayer (trigger
// colliders included), places the crosshair (a child of the camera) 0.05 short of the hit and
// calls OnGaze once on the receiver of the object gazed at.
//   SINGLE: the nearest hit of any collider; a collider without a receiver takes the gaze.
//   ALL:    every hit; the nearest hit whose object holds a receiver is gazed (the first of
//           equal distances), so colliders without a receiver do not block. The crosshair sits
//           at the first hit and keeps its rotation.
// The crosshair is shown while the component is enabled and hidden while it is disabled or the
// ray meets nothing.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace ZELT::Input::Gaze {

class IGazedThisFrame;

enum class GazeRayCastMode { SINGLE = 0, ALL = 1 };
// NORMAL: the crosshair faces along the hit surface's normal; UNIFORM: it keeps the camera's
// orientation.
enum class CrosshairMode { NORMAL = 0, UNIFORM = 1 };

class CameraGazeBehaviour : public engine::Component {
public:
    // Set by the scene builder.
    engine::Handle<engine::Transform> crossHair;
    engine::LayerMask uiInteractionLayer;
    float raycastDistance = 1.0f;
    GazeRayCastMode raycastMode = GazeRayCastMode::SINGLE;
    CrosshairMode crosshairMode = CrosshairMode::NORMAL;
    // Whether the last SINGLE cast hit something.
    bool hitting = false;

    // How far in front of the hit the crosshair sits, along the view axis.
    static constexpr float kCrosshairOffset = 0.05f;

    engine::Transform* CrossHair() const { return crossHair.get(); }
    void SetCrossHair(engine::Transform* value) { crossHair.Reset(value); }

    // The first receiver on the object of the collider, or nullptr.
    static IGazedThisFrame* ReceiverOf(const engine::Collider* collider);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    void CastSingle();
    void CastAll();
    void ShowCrosshair(bool show);
};

}  // namespace ZELT::Input::Gaze
