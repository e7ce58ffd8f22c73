/*
 * Resolves a stick axis and hand to an axis name and reads that axis from the input system.
 * GetAxis picks between the plain and the runtime-specific name; the latter falls back to the
 * plain one unless the daydream device is loaded. PreferedHand works separately, from the XR node
 * list.
 */
#include "input/InputAbstraction.h"

#include "engine/input/InputSystem.h"
#include "engine/input/XRRuntime.h"

namespace ZELT::Input {

const std::string& InputAbstraction::m_EditorSuffix() {
    // Built on first call, so it does not depend on initialisation order between source files.
    static const std::string suffix = "_Editor";
    return suffix;
}

std::string InputAbstraction::AliasToControlString(AxisAlias alias, Handedness hand) {
    const bool right = hand == Handedness::RIGHT;
    switch (alias) {
        case AxisAlias::X: return right ? "RightStick_X" + m_EditorSuffix() : "LeftStick_X";
        case AxisAlias::Y: return right ? "RightStick_Y" + m_EditorSuffix() : "LeftStick_Y";
    }
    // Reached only by an alias value outside the enumerators, for instance one cast from an
    // integer.
    return "";
}

std::string InputAbstraction::AliasToControlStringSDKSpecific(AxisAlias alias, Handedness hand) {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    // The null test comes first because the device name is read through the same pointer.
    if (input == nullptr || input->xr().loadedDeviceName() != kDaydream) return AliasToControlString(alias, hand);
    const bool right = hand == Handedness::RIGHT;
    switch (alias) {
        case AxisAlias::X: return right ? "VR_Primary2DAxis_InvY_Right" : "LeftStick_Y";
        case AxisAlias::Y: return right ? "VR_Primary2DAxis_InvX_Right" : "LeftStick_X";
    }
    return "";
}

float InputAbstraction::GetAxis(AxisAlias alias, Handedness hand, bool ignoreSDKSpecific) {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (input == nullptr) return 0.0f;
    return input->GetAxis(ignoreSDKSpecific ? AliasToControlString(alias, hand)
                                            : AliasToControlStringSDKSpecific(alias, hand));
}

InputAbstraction::Handedness InputAbstraction::PreferedHand() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (input == nullptr) return Handedness::RIGHT;
    bool left = false;
    bool right = false;
    for (const engine::XRNodeState& state : input->xr().GetNodeStates()) {
        if (state.nodeType == engine::XRNode::LeftHand) left = true;
        if (state.nodeType == engine::XRNode::RightHand) right = true;
    }
    // Both hands present, or neither, gives RIGHT; only a lone left hand gives LEFT.
    return left && !right ? Handedness::LEFT : Handedness::RIGHT;
}

}  // namespace ZELT::Input
