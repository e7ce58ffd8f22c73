// The XR runtime, emulated: the loaded headset device (by name) and whether XR is on, the
// eye-texture resolution scale, the tracked nodes (head and hands) with their local poses, the
// user's presence, and the hand controllers' haptics. Poses, tracking and presence come from the
// device layer's controls (Controls.h); haptic commands are kept in a log that tests and tools
// read. Reached through InputSystem::xr().
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Controls.h"
#include "engine/runtime/Event.h"

namespace engine {

class InputSystem;
class XRRuntime;

struct XRNodeState {
    XRNode nodeType = XRNode::Head;
    bool tracked = false;
    uint64_t uniqueID = 0;  // one per node, never 0

    bool operator==(const XRNodeState&) const = default;
};

struct HapticCapabilities {
    uint32_t numChannels = 1;
    bool supportsImpulse = true;
    bool supportsBuffer = false;
    uint32_t bufferFrequencyHz = 0;

    bool operator==(const HapticCapabilities&) const = default;
};

// A haptic command as a device received it.
struct HapticCommand {
    enum class Kind { Impulse, Buffer, Stop };
    XRNode node = XRNode::RightHand;
    Kind kind = Kind::Impulse;
    double time = 0.0;  // unscaled time of the frame it was sent in
    uint32_t channel = 0;
    float amplitude = 0.0f;  // impulses: 0..1
    float duration = 0.0f;   // impulses: seconds
    std::vector<uint8_t> buffer;
};

// The input device at a node. Valid while the node is present (its tracking control is not 0).
class XRDevice {
public:
    XRDevice() = default;

    bool isValid() const;
    XRNode node() const { return node_; }
    // False for an invalid device or one without haptics.
    bool TryGetHapticCapabilities(HapticCapabilities& capabilities) const;
    // Amplitude 0..1 (clamped), duration in seconds (at least 0). False, with nothing sent, when
    // the device is invalid, has no impulse support or no such channel, or an argument is not
    // finite.
    bool SendHapticImpulse(uint32_t channel, float amplitude, float duration = 1.0f) const;
    // False, with nothing sent, when the device is invalid, has no buffer support or no such
    // channel.
    bool SendHapticBuffer(uint32_t channel, std::span<const uint8_t> buffer) const;
    void StopHaptics() const;

private:
    friend class XRRuntime;
    XRDevice(XRRuntime* runtime, XRNode node) : runtime_(runtime), node_(node) {}

    XRRuntime* runtime_ = nullptr;
    XRNode node_ = XRNode::Head;
};

class XRRuntime {
public:
    static constexpr std::size_t kHapticLogCapacity = 256;

    // ---- Device and settings ----
    // The device names LoadDeviceByName accepts (default: "Oculus").
    void SetSupportedDevices(std::vector<std::string> names) { supported_ = std::move(names); }
    const std::vector<std::string>& supportedDevices() const { return supported_; }
    // Takes effect at the next read (the start of the next frame). "None" or "" unloads the
    // device (and turns XR off); a name the runtime does not support logs a warning and loads
    // nothing.
    void LoadDeviceByName(std::string_view name);
    // "" while none is loaded.
    const std::string& loadedDeviceName() const { return loaded_; }
    bool enabled() const { return enabled_; }
    // Turning XR on without a loaded device logs a warning and leaves it off.
    void SetEnabled(bool on);
    float eyeTextureResolutionScale() const { return eyeScale_; }
    // Values that are not positive and finite are refused with a warning; returns false then.
    bool SetEyeTextureResolutionScale(float scale);
    // The headset view mirrored on the device's own display.
    bool showDeviceView() const { return showDeviceView_; }
    void SetShowDeviceView(bool on) { showDeviceView_ = on; }

    // ---- Nodes and presence (as of the last read) ----
    // The present nodes, in node order (head, left hand, right hand).
    std::vector<XRNodeState> GetNodeStates() const;
    void GetNodeStates(std::vector<XRNodeState>& states) const;
    bool IsPresent(XRNode node) const;
    bool IsTracked(XRNode node) const;
    // The node's last pose, kept while it is not tracked.
    Vector3 GetLocalPosition(XRNode node) const;
    Quaternion GetLocalRotation(XRNode node) const;
    UserPresenceState userPresence() const;
    // Raised by the read in which a node becomes tracked.
    Event<XRNodeState> trackingAcquired;

    // ---- Devices and haptics ----
    XRDevice GetDeviceAtXRNode(XRNode node) { return XRDevice(this, node); }
    // Each hand starts with the default capabilities (impulses on one channel), the head with
    // none. nullopt: the device has no haptics.
    void SetHapticCapabilities(XRNode node, std::optional<HapticCapabilities> capabilities);
    std::optional<HapticCapabilities> hapticCapabilities(XRNode node) const;
    // The latest commands, oldest first (at most kHapticLogCapacity).
    const std::deque<HapticCommand>& hapticLog() const { return hapticLog_; }
    void ClearHapticLog() { hapticLog_.clear(); }

private:
    friend class InputSystem;
    friend class XRDevice;
    explicit XRRuntime(const InputSystem& input);
    void ApplyPendingLoad();
    void RaiseTransitions();
    void Record(HapticCommand command);
    XRNodeState StateOf(XRNode node) const;

    const InputSystem* input_;
    std::vector<std::string> supported_{"Oculus"};
    std::optional<std::string> pendingLoad_;
    std::string loaded_;
    bool enabled_ = false;
    float eyeScale_ = 1.0f;
    bool showDeviceView_ = false;
    std::optional<HapticCapabilities> haptics_[kXRNodeCount];
    std::deque<HapticCommand> hapticLog_;
};

}  // namespace engine
