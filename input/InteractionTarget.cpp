/*
 * Links a touchable object to the hand whose collider is inside its trigger volume. Trigger enter
 * and exit both go through Bind, which tells the HandController to register or release this
 * target, and Interact then takes in the position of the driving hand.
 */
#include "input/InteractionTarget.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "input/HandController.h"

namespace ZELT::Input::MotionControls {

void InteractionTarget::Interact(engine::Vector3 controllerPos) { currentTargetPos = controllerPos; }

void InteractionTarget::OnEnable() {
    // A wrong layer only logs a warning; the component stays enabled and Bind does not look at the
    // layer.
    if (object().GetComponent<engine::Collider>() != nullptr && object().layer() != kTargetLayer) {
        engine::Log::Warning("Warning: " + object().name() +
                             " is not on a valid layer. Ensure layer is set to 13: InteractionTarget");
    }
}

void InteractionTarget::Bind(engine::Collider* other, bool registering) {
    if (other == nullptr) return;
    HandController* hands = HandController::Instance();
    if (hands == nullptr) return;
    // The search is case-sensitive: "LeftHand" binds the left hand, while "left_hand" counts as
    // right. Exit repeats the test, so renaming the object in between would release the other
    // hand.
    const bool isLeft = other->object().name().find("Left") != std::string::npos;
    hands->RegisterCurrentInteractableTarget(isLeft, this, registering);
}

void InteractionTarget::OnTriggerEnter(engine::Collider* other) { Bind(other, true); }

void InteractionTarget::OnTriggerExit(engine::Collider* other) { Bind(other, false); }

void InteractionTarget::RemapReferences(const engine::RemapTable& table) {
    table.Remap(leftHandPivot);
    table.Remap(rightHandPivot);
}

}  // namespace ZELT::Input::MotionControls
