// Maps a stick alias (X or Y) and a hand to a named axis of the device layer, with a variant for
// the headset runtime named "daydream", on which the axes swap.
//   AliasToControlString:            RIGHT X "RightStick_X_Editor", RIGHT Y "RightStick_Y_Editor",
//                                    LEFT X "LeftStick_X", LEFT Y "LeftStick_Y"
//   AliasToControlStringSDKSpecific: as above unless the loaded XR device is "daydream"; then
//                                    RIGHT X "VR_Primary2DAxis_InvY_Right", RIGHT Y
//                                    "VR_Primary2DAxis_InvX_Right", LEFT X "LeftStick_Y", LEFT Y
//                                    "LeftStick_X"
// Any other alias gives the empty text.
#pragma once

#include <string>

namespace ZELT::Input {

class InputAbstraction {
public:
    enum class AxisAlias { X = 0, Y = 1 };
    enum class Handedness { LEFT = 0, RIGHT = 1 };

    static inline float m_FireTriggerThreshold = 0.75f;
    static const std::string& m_EditorSuffix();

    static std::string AliasToControlString(AxisAlias alias, Handedness hand);
    static std::string AliasToControlStringSDKSpecific(AxisAlias alias, Handedness hand);
    // The device layer's filtered value of the named axis (0 without a device layer).
    static float GetAxis(AxisAlias alias, Handedness hand, bool ignoreSDKSpecific);
    // LEFT when a left-hand node is present and no right-hand node is; otherwise RIGHT.
    static Handedness PreferedHand();

    static constexpr const char* kDaydream = "daydream";
};

}  // namespace ZELT::Input
