/*
 * Answers XR queries from the input system's device state and keeps the XR settings and a log of
 * haptic commands. Poses, tracking and presence are read from the state on each call, so they
 * follow its latest contents. XRDevice refers to a runtime and a node; its haptic calls check the
 * node's capabilities and then hand a command to Record. Device loading takes two steps:
 * LoadDeviceByName stores a request, and ApplyPendingLoad carries it out.
 */
#include "engine/input/XRRuntime.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

NodeTracking TrackingIn(const DeviceState& state, XRNode node) {
    // The control holds the enumerator's number as a float, so it goes through int on its way to
    // the enum.
    return static_cast<NodeTracking>(static_cast<int>(state.Get(NodeControl(node, NodeInput::Tracking))));
}

}  // namespace

// ---- XRDevice ---------------------------------------------------------------------------------

bool XRDevice::isValid() const { return runtime_ != nullptr && runtime_->IsPresent(node_); }

// The output is written only on success; on false the caller's value is untouched. The haptic
// calls below rely on this one test for a usable runtime and a present node.
bool XRDevice::TryGetHapticCapabilities(HapticCapabilities& capabilities) const {
    if (!isValid()) return false;
    const auto caps = runtime_->hapticCapabilities(node_);
    if (!caps) return false;
    capabilities = *caps;
    return true;
}

bool XRDevice::SendHapticImpulse(uint32_t channel, float amplitude, float duration) const {
    HapticCapabilities caps;
    // Channels count from 0, so a node with numChannels 1 accepts channel 0 alone. The test order
    // matters, as caps is meaningful only once the first call has succeeded.
    if (!TryGetHapticCapabilities(caps) || !caps.supportsImpulse || channel >= caps.numChannels) return false;
    // NaN has to be refused here because std::clamp would return it unchanged. Finite values are
    // brought into range instead: amplitude 1.5 becomes 1 and duration -2 becomes 0.
    if (!std::isfinite(amplitude) || !std::isfinite(duration)) return false;
    HapticCommand c;
    c.node = node_;
    c.kind = HapticCommand::Kind::Impulse;
    c.channel = channel;
    c.amplitude = std::clamp(amplitude, 0.0f, 1.0f);
    c.duration = std::max(duration, 0.0f);
    runtime_->Record(std::move(c));
    return true;
}

bool XRDevice::SendHapticBuffer(uint32_t channel, std::span<const uint8_t> buffer) const {
    HapticCapabilities caps;
    if (!TryGetHapticCapabilities(caps) || !caps.supportsBuffer || channel >= caps.numChannels) return false;
    HapticCommand c;
    c.node = node_;
    c.kind = HapticCommand::Kind::Buffer;
    c.channel = channel;
    // The bytes are copied, so the caller's buffer need not outlive the call.
    c.buffer.assign(buffer.begin(), buffer.end());
    runtime_->Record(std::move(c));
    return true;
}

// Needs haptic capabilities on the node but neither impulse nor buffer support, and leaves the
// command's channel at its default.
void XRDevice::StopHaptics() const {
    HapticCapabilities caps;
    if (!TryGetHapticCapabilities(caps)) return;
    HapticCommand c;
    c.node = node_;
    c.kind = HapticCommand::Kind::Stop;
    runtime_->Record(std::move(c));
}

// ---- XRRuntime --------------------------------------------------------------------------------

XRRuntime::XRRuntime(const InputSystem& input) : input_(&input) {
    // Only the hands start with capabilities. Haptic calls on another node fail until
    // SetHapticCapabilities gives it some.
    haptics_[static_cast<int>(XRNode::LeftHand)] = HapticCapabilities{};
    haptics_[static_cast<int>(XRNode::RightHand)] = HapticCapabilities{};
}

// Only the last name requested before ApplyPendingLoad counts, since each call replaces the
// pending one. Until then loaded_ is unchanged, so with no device loaded earlier, SetEnabled(true)
// is still refused.
void XRRuntime::LoadDeviceByName(std::string_view name) { pendingLoad_ = std::string(name); }

void XRRuntime::ApplyPendingLoad() {
    if (!pendingLoad_) return;
    const std::string name = std::move(*pendingLoad_);
    // Moving the string out leaves the optional engaged, so without the reset the next call would
    // apply an emptied name and could unload the device.
    pendingLoad_.reset();
    if (name.empty() || name == "None") {
        loaded_.clear();
        enabled_ = false;
        return;
    }
    if (std::find(supported_.begin(), supported_.end(), name) == supported_.end()) {
        Log::Warning("XR: there is no device named \"" + name + "\"; no device is loaded");
        loaded_.clear();
        enabled_ = false;
        return;
    }
    // Loading does not switch XR on: enabled_ keeps its value, and SetEnabled(true) is needed if
    // it was off.
    loaded_ = name;
}

void XRRuntime::SetEnabled(bool on) {
    if (on && loaded_.empty()) {
        Log::Warning("XR: no device is loaded, XR stays off");
        enabled_ = false;
        return;
    }
    enabled_ = on;
}

bool XRRuntime::SetEyeTextureResolutionScale(float scale) {
    // A refused scale leaves the previous one in place.
    if (!std::isfinite(scale) || scale <= 0.0f) {
        Log::Warning("XR: the eye-texture resolution scale must be a positive number");
        return false;
    }
    eyeScale_ = scale;
    return true;
}

XRNodeState XRRuntime::StateOf(XRNode node) const {
    XRNodeState s;
    s.nodeType = node;
    s.tracked = IsTracked(node);
    // Adding 1 keeps the id of the node numbered 0 from being 0. The id depends only on the node,
    // so it is the same at each query.
    s.uniqueID = static_cast<uint64_t>(node) + 1;
    return s;
}

std::vector<XRNodeState> XRRuntime::GetNodeStates() const {
    std::vector<XRNodeState> states;
    GetNodeStates(states);
    return states;
}

// Replaces the vector's contents, which lets a caller reuse one vector across calls. Nodes that
// are present but not tracked are listed too, with tracked false.
void XRRuntime::GetNodeStates(std::vector<XRNodeState>& states) const {
    states.clear();
    for (int n = 0; n < kXRNodeCount; ++n) {
        const auto node = static_cast<XRNode>(n);
        if (IsPresent(node)) states.push_back(StateOf(node));
    }
}

bool XRRuntime::IsPresent(XRNode node) const { return TrackingIn(input_->state(), node) != NodeTracking::Absent; }

bool XRRuntime::IsTracked(XRNode node) const { return TrackingIn(input_->state(), node) == NodeTracking::Tracked; }

// Does not look at tracking: for an untracked node it returns whatever position the state holds.
Vector3 XRRuntime::GetLocalPosition(XRNode node) const {
    const DeviceState& s = input_->state();
    return {s.Get(NodeControl(node, NodeInput::PositionX)), s.Get(NodeControl(node, NodeInput::PositionY)),
            s.Get(NodeControl(node, NodeInput::PositionZ))};
}

Quaternion XRRuntime::GetLocalRotation(XRNode node) const {
    const DeviceState& s = input_->state();
    return Quaternion::Euler(s.Get(NodeControl(node, NodeInput::RotationX)),
                             s.Get(NodeControl(node, NodeInput::RotationY)),
                             s.Get(NodeControl(node, NodeInput::RotationZ)));
}

UserPresenceState XRRuntime::userPresence() const {
    return static_cast<UserPresenceState>(static_cast<int>(input_->state().Get(PresenceControl())));
}

void XRRuntime::SetHapticCapabilities(XRNode node, std::optional<HapticCapabilities> capabilities) {
    haptics_[static_cast<int>(node)] = capabilities;
}

std::optional<HapticCapabilities> XRRuntime::hapticCapabilities(XRNode node) const {
    return haptics_[static_cast<int>(node)];
}

void XRRuntime::Record(HapticCommand command) {
    // The time is stamped here, so a value set by the sender is overwritten. Once the log exceeds
    // its capacity, the oldest commands are dropped.
    command.time = Time::unscaledTimeAsDouble();
    hapticLog_.push_back(std::move(command));
    while (hapticLog_.size() > kHapticLogCapacity) hapticLog_.pop_front();
}

// Compares the previous state with the current one, so it should run once per read; a second call
// before the next read would raise the same events again. Any change to Tracked counts, from
// Absent as well, while losing tracking raises nothing here.
void XRRuntime::RaiseTransitions() {
    for (int n = 0; n < kXRNodeCount; ++n) {
        const auto node = static_cast<XRNode>(n);
        if (TrackingIn(input_->previousState(), node) != NodeTracking::Tracked && IsTracked(node)) {
            trackingAcquired.Raise(StateOf(node));
        }
    }
}

}  // namespace engine
