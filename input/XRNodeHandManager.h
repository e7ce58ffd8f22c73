// Per-hand container switch: each frame containerToDisable is active exactly while the XR
// runtime's node list holds a node of type nodeType. On the runtime named "daydream" the pose
// component tracks rotation only and the object sits at (0, -1, 0.5); elsewhere it tracks
// rotation and position.
#pragma once

#include "engine/input/Controls.h"
#include "engine/input/TrackedPoseDriver.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace ZELT::Input {

class XRNodeHandManager : public engine::Component {
public:
    engine::XRNode nodeType = engine::XRNode::LeftHand;
    engine::Handle<engine::Object> containerToDisable;
    // Found on the same object when not set.
    engine::Handle<engine::TrackedPoseDriver> tpd;
    engine::Handle<engine::Transform> m_Transform;

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace ZELT::Input
