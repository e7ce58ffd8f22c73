/*
 * Sends haptic feedback to XR nodes by asking the node's device what it supports at each call.
 * BuzzNode prefers a single impulse and falls back to a byte clip that GenerateBuzzClip sizes from
 * the device's own buffer rate. No state is kept between calls.
 */
#include "input/Haptics.h"

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/input/XRRuntime.h"

namespace ZELT::Input {

namespace {

// The out parameters are meaningful only when this returns true.
bool Capabilities(engine::XRNode node, engine::XRDevice& device, engine::HapticCapabilities& caps) {
    engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (input == nullptr) return false;
    device = input->xr().GetDeviceAtXRNode(node);
    return device.TryGetHapticCapabilities(caps);
}

}  // namespace

void Haptics::BuzzNode(float seconds, engine::XRNode node, float amplitude) {
    engine::XRDevice device;
    engine::HapticCapabilities caps;
    if (!Capabilities(node, device, caps)) return;
    if (caps.supportsImpulse) {
        device.SendHapticImpulse(0, amplitude, seconds);
    } else if (caps.supportsBuffer) {
        std::vector<uint8_t> clip;
        if (GenerateBuzzClip(seconds, node, clip)) device.SendHapticBuffer(0, clip);
    }
}

void Haptics::BuzzBothHands(float seconds, float amplitude) {
    BuzzNode(seconds, engine::XRNode::LeftHand, amplitude);
    BuzzNode(seconds, engine::XRNode::RightHand, amplitude);
}

bool Haptics::GenerateBuzzClip(float seconds, engine::XRNode node, std::vector<uint8_t>& clip) {
    engine::XRDevice device;
    engine::HapticCapabilities caps;
    if (!Capabilities(node, device, caps)) return false;
    const double length = static_cast<double>(caps.bufferFrequencyHz) * static_cast<double>(seconds);
    // The finite check keeps NaN and infinity out of the integer conversion, which would be
    // undefined. 320 Hz for 0.01 s gives 3.2, so 3 bytes.
    const auto count = std::isfinite(length) && length > 0.0 ? static_cast<size_t>(length) : size_t{0};
    clip.assign(count, uint8_t{255});
    return true;
}

}  // namespace ZELT::Input
