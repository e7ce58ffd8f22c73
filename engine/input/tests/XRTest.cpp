// The emulated headset SDK and XR runtime: button edges, press points, the device and its
// settings, nodes, presence and haptics.
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputTimeline.h"
#include "engine/runtime/World.h"

namespace {

using namespace engine;
using Button = HeadsetSdk::Button;
using Ctrl = HeadsetSdk::Controller;

// Fixture for the headset SDK and the XR runtime, both reached through one input system that reads
// a scripted timeline. A test queues control changes for the n-th read, runs a frame, then checks
// what the two report. The world must be declared before the input system built from it, and
// references taken from input.xr() or sdk() are good for as long as the fixture lives.
struct XR : ::testing::Test {
    World world;
    InputSystem input{world};
    std::shared_ptr<InputTimeline> timeline = std::make_shared<InputTimeline>();

    XR() { input.AddSource(timeline); }
    double Read(int n) const { return n * static_cast<double>(world.frameDelta()); }
    const HeadsetSdk& sdk() const { return input.headset(); }
};

TEST(HeadsetSdk, ButtonsTriggersAndStickDirections) {
    struct Case {
        const char* control;
        float value;
        Button button;
        bool down;
    };
    // The press point is 0.5 and includes 0.5 itself: a trigger at 0.49 is up and at 0.5 down.
    // Stick directions use the same size with a sign, so -0.5 on x counts as left and 0.4 on y not
    // yet as up.
    const Case cases[] = {
        {"left.one", 1.0f, Button::One, true},
        {"left.start", 1.0f, Button::Start, true},
        {"left.trigger", 0.49f, Button::PrimaryIndexTrigger, false},
        {"left.trigger", 0.5f, Button::PrimaryIndexTrigger, true},
        {"left.grip", 0.8f, Button::PrimaryHandTrigger, true},
        {"left.stick.click", 1.0f, Button::PrimaryThumbstick, true},
        {"left.stick.y", 0.5f, Button::PrimaryThumbstickUp, true},
        {"left.stick.y", -0.6f, Button::PrimaryThumbstickDown, true},
        {"left.stick.y", 0.4f, Button::PrimaryThumbstickUp, false},
        {"left.stick.x", -0.5f, Button::PrimaryThumbstickLeft, true},
        {"left.stick.x", 0.9f, Button::PrimaryThumbstickRight, true},
        {"left.stick.x", 0.9f, Button::PrimaryThumbstickLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.value));
        // A world per case starts the clock at 0 and leaves no button held from the case before.
        World w;
        InputSystem in(w);
        auto t = std::make_shared<InputTimeline>();
        in.AddSource(t);
        const double frame = static_cast<double>(w.frameDelta());
        // The value is set for the second read and cleared for the fourth, so a press shows as -,
        // HD, H, -U over the four frames.
        t->At(frame, c.control, c.value).At(3 * frame, c.control, 0.0f);
        const HeadsetSdk& s = in.headset();
        std::vector<std::string> seen;
        for (int i = 0; i < 4; ++i) {
            w.RunFrame();
            seen.push_back(std::string(s.Get(c.button, Ctrl::Left) ? "H" : "-") +
                           (s.GetDown(c.button, Ctrl::Left) ? "D" : "") + (s.GetUp(c.button, Ctrl::Left) ? "U" : ""));
            EXPECT_FALSE(s.Get(c.button, Ctrl::Right)) << "the other hand";
            // With the right hand idle, asking for either hand must give the same answer as asking
            // for the left.
            EXPECT_EQ(s.Get(c.button, Ctrl::Active), s.Get(c.button, Ctrl::Left)) << "either hand";
        }
        if (c.down) {
            EXPECT_EQ(seen, (std::vector<std::string>{"-", "HD", "H", "-U"}));
        } else {
            // A value short of the press point gives no edge, neither when it is set nor when it
            // returns to 0.
            EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "-", "-"}));
        }
    }
}

TEST_F(XR, AxesPerHandAndActive) {
    timeline->At(0.0, "left.trigger", 0.3f).At(0.0, "right.trigger", 0.6f).At(0.0, "left.stick.x", -0.8f);
    timeline->At(0.0, "right.stick.y", 0.5f).At(0.0, "right.grip", 0.25f);
    world.RunFrame();
    EXPECT_FLOAT_EQ(sdk().Get(HeadsetSdk::Axis1D::PrimaryIndexTrigger, Ctrl::Left), 0.3f);
    // For Active the larger trigger wins: 0.6 on the right over 0.3 on the left.
    EXPECT_FLOAT_EQ(sdk().Get(HeadsetSdk::Axis1D::PrimaryIndexTrigger, Ctrl::Active), 0.6f);
    EXPECT_FLOAT_EQ(sdk().Get(HeadsetSdk::Axis1D::PrimaryHandTrigger, Ctrl::Right), 0.25f);
    EXPECT_EQ(sdk().Get(HeadsetSdk::Axis2D::PrimaryThumbstick, Ctrl::Left), Vector2(-0.8f, 0.0f));
    EXPECT_EQ(sdk().Get(HeadsetSdk::Axis2D::PrimaryThumbstick, Ctrl::Right), Vector2(0.0f, 0.5f));
    // Active takes the whole stick that is pushed further, 0.8 against 0.5. It does not combine
    // the hands into (-0.8, 0.5).
    EXPECT_EQ(sdk().Get(HeadsetSdk::Axis2D::PrimaryThumbstick, Ctrl::Active), Vector2(-0.8f, 0.0f));
}

TEST_F(XR, DeviceLoadsAtTheNextReadAndSettingsAreChecked) {
    XRRuntime& xr = input.xr();
    EXPECT_EQ(xr.loadedDeviceName(), "");
    LogCapture log;
    xr.SetEnabled(true);
    EXPECT_FALSE(xr.enabled());
    EXPECT_TRUE(log.Contains("XR: no device is loaded, XR stays off"));

    xr.LoadDeviceByName("Oculus");
    // The load waits for a read, so code that loads a device and needs XR on must let a frame pass
    // before SetEnabled; doing both at once ends in the warning above.
    EXPECT_EQ(xr.loadedDeviceName(), "") << "not before the next read";
    world.RunFrame();
    EXPECT_EQ(xr.loadedDeviceName(), "Oculus");
    xr.SetEnabled(true);
    EXPECT_TRUE(xr.enabled());

    xr.LoadDeviceByName("None");
    world.RunFrame();
    EXPECT_EQ(xr.loadedDeviceName(), "");
    // Unloading turned XR off by itself, without a call to SetEnabled.
    EXPECT_FALSE(xr.enabled());

    xr.LoadDeviceByName("daydream");
    world.RunFrame();
    EXPECT_EQ(xr.loadedDeviceName(), "");
    EXPECT_TRUE(log.Contains("XR: there is no device named \"daydream\"; no device is loaded"));
    // This replaces the list and does not add to it, so "Oculus" has to be named again to stay
    // supported.
    xr.SetSupportedDevices({"Oculus", "daydream"});
    xr.LoadDeviceByName("daydream");
    world.RunFrame();
    EXPECT_EQ(xr.loadedDeviceName(), "daydream");

    EXPECT_FLOAT_EQ(xr.eyeTextureResolutionScale(), 1.0f);
    EXPECT_TRUE(xr.SetEyeTextureResolutionScale(1.3f));
    EXPECT_FALSE(xr.SetEyeTextureResolutionScale(0.0f));
    EXPECT_FALSE(xr.SetEyeTextureResolutionScale(std::nanf("")));
    // Neither refused value, zero or NaN, disturbed the 1.3 set before.
    EXPECT_FLOAT_EQ(xr.eyeTextureResolutionScale(), 1.3f);
}

TEST_F(XR, NodesPosesTrackingAndPresence) {
    XRRuntime& xr = input.xr();
    std::vector<XRNodeState> acquired;
    // The handlers capture locals by reference, so they must not be called after this test body
    // ends.
    xr.trackingAcquired.Add([&](XRNodeState s) { acquired.push_back(s); });
    int mounted = 0, unmounted = 0;
    input.headset().HMDMounted.Add([&] { ++mounted; });
    input.headset().HMDUnmounted.Add([&] { ++unmounted; });

    world.RunFrame();
    EXPECT_TRUE(acquired.empty()) << "tracked from the start is no transition";
    EXPECT_EQ(xr.GetNodeStates().size(), 3u);
    EXPECT_EQ(xr.GetLocalPosition(XRNode::RightHand), Vector3(0.2f, -0.4f, 0.3f));

    // Tracking has three levels: 0 means the node is absent, 1 present but not tracked, 2 tracked.
    // The right hand therefore drops out of the node list while the left stays in it, untracked.
    timeline->At(Read(1), "right.tracking", 0.0f).At(Read(1), "left.tracking", 1.0f);
    timeline->At(Read(1), "left.position.x", -0.5f).At(Read(1), "left.rotation.z", -15.0f);
    timeline->At(Read(1), "head.presence", 0.0f);
    world.RunFrame();
    const std::vector<XRNodeState> states = xr.GetNodeStates();
    ASSERT_EQ(states.size(), 2u) << "the right hand is absent";
    EXPECT_EQ(states[0].nodeType, XRNode::Head);
    EXPECT_EQ(states[1].nodeType, XRNode::LeftHand);
    EXPECT_FALSE(states[1].tracked);
    // The timeline set x alone; y and z still hold their defaults, and the change arrived although
    // the hand is not tracked.
    EXPECT_EQ(xr.GetLocalPosition(XRNode::LeftHand), Vector3(-0.5f, -0.4f, 0.3f)) << "kept while not tracked";
    EXPECT_EQ(xr.GetLocalRotation(XRNode::LeftHand), Quaternion::Euler(0.0f, 0.0f, -15.0f));
    EXPECT_EQ(xr.userPresence(), UserPresenceState::NotPresent);
    EXPECT_EQ(unmounted, 1);

    timeline->At(Read(2), "left.tracking", 2.0f).At(Read(2), "head.presence", 1.0f);
    world.RunFrame();
    // The left hand's step from 1 to 2 raises the event. The right hand stays at 0 and adds
    // nothing.
    ASSERT_EQ(acquired.size(), 1u);
    EXPECT_EQ(acquired[0].nodeType, XRNode::LeftHand);
    EXPECT_TRUE(acquired[0].tracked);
    EXPECT_EQ(mounted, 1);
    EXPECT_EQ(unmounted, 1);
    // A read without changes must not raise any of the events again.
    world.RunFrame();
    EXPECT_EQ(acquired.size(), 1u);
    EXPECT_EQ(mounted, 1);
}

TEST_F(XR, HapticsFollowTheDeviceCapabilities) {
    XRRuntime& xr = input.xr();
    world.RunFrame();
    HapticCapabilities caps;
    XRDevice right = xr.GetDeviceAtXRNode(XRNode::RightHand);
    ASSERT_TRUE(right.TryGetHapticCapabilities(caps));
    EXPECT_TRUE(caps.supportsImpulse);
    EXPECT_FALSE(caps.supportsBuffer);
    EXPECT_FALSE(xr.GetDeviceAtXRNode(XRNode::Head).TryGetHapticCapabilities(caps));

    // The amplitude of 1.5 is too high but finite, so it is cut to 1 and sent, where a missing
    // channel or capability refuses the command.
    EXPECT_TRUE(right.SendHapticImpulse(0, 1.5f, 0.1f));
    EXPECT_FALSE(right.SendHapticImpulse(1, 1.0f, 0.1f)) << "one channel";
    // The span points into a temporary vector that lives until the end of this statement. A logged
    // command holds its bytes in a vector of its own, so reading the log later does not depend on
    // the caller's buffer.
    EXPECT_FALSE(right.SendHapticBuffer(0, std::vector<uint8_t>(3, 255)));
    // The two refused commands left no entry.
    ASSERT_EQ(xr.hapticLog().size(), 1u);
    EXPECT_EQ(xr.hapticLog()[0].amplitude, 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(xr.hapticLog()[0].duration, 0.1f);

    // One channel, no impulses, buffers at 320 Hz: the reverse of the default, so each kind of
    // command is seen both accepted and refused.
    xr.SetHapticCapabilities(XRNode::LeftHand, HapticCapabilities{1, false, true, 320});
    XRDevice left = xr.GetDeviceAtXRNode(XRNode::LeftHand);
    EXPECT_FALSE(left.SendHapticImpulse(0, 1.0f, 0.1f));
    EXPECT_TRUE(left.SendHapticBuffer(0, std::vector<uint8_t>(32, 255)));
    EXPECT_EQ(xr.hapticLog().back().buffer.size(), 32u);

    // A hand that is not there has no device.
    timeline->At(Read(1), "left.tracking", 0.0f);
    world.RunFrame();
    // This handle was obtained while the hand was present. It holds just the runtime and the node,
    // and validity is looked up on each call, so a stored device turns invalid when its node goes
    // away.
    EXPECT_FALSE(left.isValid());
    EXPECT_FALSE(left.SendHapticBuffer(0, std::vector<uint8_t>(32, 255)));

    // The log already holds two commands, so 266 more make 268. The oldest 12 are dropped to stay
    // at 256: the first two and ten of these.
    for (std::size_t i = 0; i < XRRuntime::kHapticLogCapacity + 10; ++i) right.SendHapticImpulse(0, 0.5f, 0.01f);
    EXPECT_EQ(xr.hapticLog().size(), XRRuntime::kHapticLogCapacity);
}

}  // namespace
