/*
 * Turns the panel's target rotation into one saved yaw setting.
 */
#include "shell/SetBaseRotationBehaviour.h"

#include "engine/data/SavedSettings.h"
#include "engine/runtime/Remap.h"

namespace ZELT::Utility {

void SetBaseRotationBehaviour::SetBaseRotation() {
    const ZELT::UI::StayInFrontOfCameraBehaviour* front = targetFrontRotation.get();
    if (front == nullptr) return;
    float yaw = engine::Mathf::Repeat(front->desiredRot().eulerAngles().y, 360.0f);
    // For a tiny negative yaw such as -0.000001, float rounding can make the wrapped value 360
    // itself.
    if (yaw >= 360.0f) yaw = 0.0f;
    engine::SavedSettings::Default().SetFloat(kBaseRotKey, -yaw);
}

void SetBaseRotationBehaviour::RemapReferences(const engine::RemapTable& table) { table.Remap(targetFrontRotation); }

}  // namespace ZELT::Utility
