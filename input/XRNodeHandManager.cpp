/*
 * Shows or hides one hand's container from the XR node list and sets how that hand is tracked.
 * Start fills in the handles that Update uses, and Update works everything out afresh each frame,
 * so a controller that connects or drops out is noticed without any event.
 */
#include "input/XRNodeHandManager.h"

#include "engine/input/InputSystem.h"
#include "engine/input/XRRuntime.h"
#include "engine/runtime/Remap.h"
#include "input/InputAbstraction.h"

namespace ZELT::Input {

void XRNodeHandManager::Start() {
    if (!tpd) tpd.Reset(object().GetComponent<engine::TrackedPoseDriver>());
    m_Transform.Reset(&transform());
}

void XRNodeHandManager::Update() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    bool present = false;
    if (input != nullptr) {
        for (const engine::XRNodeState& state : input->xr().GetNodeStates()) {
            if (state.nodeType == nodeType) present = true;
        }
    }
    if (engine::Object* container = containerToDisable.get()) container->SetActive(present);
    // Without an input system both tests fail: the container goes inactive and the pose component
    // tracks rotation and position.
    const bool daydream = input != nullptr && input->xr().loadedDeviceName() == InputAbstraction::kDaydream;
    if (daydream) {
        if (tpd) tpd->SetTrackingType(engine::TrackedPoseDriver::TrackingType::RotationOnly);
        if (m_Transform) m_Transform->SetLocalPosition(engine::Vector3{0.0f, -1.0f, 0.5f});
    } else if (tpd) {
        tpd->SetTrackingType(engine::TrackedPoseDriver::TrackingType::RotationAndPosition);
    }
}

void XRNodeHandManager::RemapReferences(const engine::RemapTable& table) {
    table.Remap(containerToDisable);
    table.Remap(tpd);
    table.Remap(m_Transform);
}

}  // namespace ZELT::Input
