// Drives its object's local pose from an XR node (the head or a hand): once
// per frame, right after the device layer's read and before any frame update,
// it sets the local position and rotation, or the rotation only, to the node's
// local pose (the last pose is kept while the node is not tracked).
#pragma once

#include "engine/input/Controls.h"
#include "engine/runtime/Component.h"

namespace engine {

class TrackedPoseDriver : public Component {
public:
    enum class TrackedPose { Head, LeftPose, RightPose };
    enum class TrackingType { RotationAndPosition, RotationOnly };

    // Runs among the frame-start services, after the read (InputSystem::kReadOrder).
    static constexpr int kApplyOrder = -1900;

    TrackedPoseDriver() = default;
    TrackedPoseDriver(TrackedPose pose, TrackingType type) : pose_(pose), tracking_(type) {}
    TrackedPoseDriver(const TrackedPoseDriver& other)
        : Component(other), pose_(other.pose_), tracking_(other.tracking_) {}

    TrackedPose poseSource() const { return pose_; }
    void SetPoseSource(TrackedPose p) { pose_ = p; }
    TrackingType trackingType() const { return tracking_; }
    void SetTrackingType(TrackingType t) { tracking_ = t; }
    XRNode node() const;

    // Applies the node's pose now (done every frame while enabled); nothing
    // without an input system.
    void ApplyPose();

    void OnEnable() override;
    void OnDisable() override;

private:
    TrackedPose pose_ = TrackedPose::Head;
    TrackingType tracking_ = TrackingType::RotationAndPosition;
    int service_ = -1;
};

}  // namespace engine
