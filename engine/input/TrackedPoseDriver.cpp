/*
 * Copies an XR node's pose onto the component's transform through a frame-start service. service_
 * holds the registration, -1 meaning none, so repeated OnEnable or OnDisable calls neither add a
 * second service nor remove one twice.
 */
#include "engine/input/TrackedPoseDriver.h"

#include "engine/input/InputSystem.h"
#include "engine/runtime/World.h"

namespace engine {

XRNode TrackedPoseDriver::node() const {
    switch (pose_) {
        case TrackedPose::LeftPose: return XRNode::LeftHand;
        case TrackedPose::RightPose: return XRNode::RightHand;
        case TrackedPose::Head: break;
    }
    return XRNode::Head;
}

void TrackedPoseDriver::ApplyPose() {
    InputSystem* input = InputSystem::CurrentOrNull();
    if (!input) return;
    const XRRuntime& xr = input->xr();
    const XRNode n = node();
    if (tracking_ == TrackingType::RotationAndPosition) transform().SetLocalPosition(xr.GetLocalPosition(n));
    transform().SetLocalRotation(xr.GetLocalRotation(n));
}

void TrackedPoseDriver::OnEnable() {
    if (service_ >= 0) return;
    // The callback captures this, so the service must be removed before the component is
    // destroyed.
    service_ = world().AddService(
        LoopPhase::FrameStart, [this] { ApplyPose(); }, kApplyOrder);
}

void TrackedPoseDriver::OnDisable() {
    if (service_ < 0) return;
    world().RemoveService(service_);
    service_ = -1;
}

}  // namespace engine
