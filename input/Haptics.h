// Vibrates the hand controllers through the XR runtime. BuzzNode sends an impulse on channel 0
// when the node's device supports impulses; otherwise, when it supports buffers, a full-strength
// buffer from GenerateBuzzClip (the amplitude is not used then); a device whose capabilities
// cannot be read gets nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Controls.h"

namespace ZELT::Input {

class Haptics {
public:
    static void BuzzNode(float seconds, engine::XRNode node, float amplitude);
    // The left hand, then the right hand.
    static void BuzzBothHands(float seconds, float amplitude);
    // The device's buffer frequency (Hz) x seconds bytes (truncated; none for a duration that is
    // not positive), every byte 255. False when the capabilities cannot be read.
    static bool GenerateBuzzClip(float seconds, engine::XRNode node, std::vector<uint8_t>& clip);
};

}  // namespace ZELT::Input
