// Stores the base yaw of the front panel: SetBaseRotation (bound by the scene builder) writes
// -(the yaw of targetFrontRotation's desiredRot, 0 to below 360 degrees) under the saved-settings
// key "f_BaseRot", without saving the store. Nothing happens while no panel is set.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "shell/StayInFrontOfCameraBehaviour.h"

namespace ZELT::Utility {

class SetBaseRotationBehaviour : public engine::Component {
public:
    static constexpr const char* kBaseRotKey = "f_BaseRot";

    engine::Handle<ZELT::UI::StayInFrontOfCameraBehaviour> targetFrontRotation;

    void SetBaseRotation();
    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace ZELT::Utility
