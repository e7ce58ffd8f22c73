// Haptics through the XR emulation, the hand controller (hand objects, cached node states, the
// ease onto a target's pivot), interaction targets and the lever.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/XRRuntime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "input/HandController.h"
#include "input/Haptics.h"
#include "input/InteractableLever.h"
#include "input/InteractionTarget.h"
#include "input/S_InputManager.h"
#include "input/XRNodeHandManager.h"
#include "shell/PlayerReferenceHolder.h"

namespace {

using engine::Vector3;
using engine::XRNode;
using ZELT::Input::Haptics;
using ZELT::Input::MotionControls::HandController;
using ZELT::Input::MotionControls::InteractableLever;
using ZELT::Input::MotionControls::InteractionTarget;

// Drives haptics, hand objects, interaction targets and a lever inside a live engine world whose
// device values come from a scripted timeline. A test writes values at clock times, runs frames so
// the input system hands them to the components, then reads transforms, handles, logs or animator
// parameters. The derived fixtures add a rig with a hand controller, or a lever, on top of the
// same world. Values must be on the timeline before the frame meant to read them, and hand objects
// exist only after a frame has run with tracking present. Some steps call component methods
// directly, which isolates them from physics and frame timing.
struct HandsFixture : ::testing::Test {
    engine::World world;
    engine::InputSystem input{world};
    std::shared_ptr<engine::InputTimeline> timeline = std::make_shared<engine::InputTimeline>();

    HandsFixture() { input.AddSource(timeline); }
    // The first frame reads the timeline at 0, so after two frames the next one reads at Read(2).
    // Writing a value at that time makes it take effect in exactly the next frame.
    double Read(int n) const { return n * static_cast<double>(world.frameDelta()); }
    engine::XRRuntime& xr() { return input.xr(); }
};

TEST_F(HandsFixture, BuzzUsesImpulsesElseABufferElseNothing) {
    timeline->At(0, "left.tracking", 2).At(0, "right.tracking", 2);
    world.RunFrame();
    engine::HapticCapabilities bufferOnly;
    bufferOnly.supportsImpulse = false;
    bufferOnly.supportsBuffer = true;
    // The rate fixes the clip length checked below: 320 Hz for 0.1 s is 32 bytes.
    bufferOnly.bufferFrequencyHz = 320;
    const struct {
        const char* what;
        std::optional<engine::HapticCapabilities> caps;
    } rows[] = {{"impulse", engine::HapticCapabilities{}}, {"buffer", bufferOnly}, {"none", std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        xr().SetHapticCapabilities(XRNode::LeftHand, row.caps);
        xr().SetHapticCapabilities(XRNode::RightHand, row.caps);
        // The log accumulates, so without clearing it the count of two commands would include
        // those of the previous row.
        xr().ClearHapticLog();
        Haptics::BuzzBothHands(0.1f, 0.4f);
        const auto& log = xr().hapticLog();
        // An empty optional stands for a node without haptics. Leaving the loop body here also
        // keeps row.caps from being dereferenced below.
        if (!row.caps) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].node, XRNode::LeftHand) << "left first";
        EXPECT_EQ(log[1].node, XRNode::RightHand);
        for (const auto& cmd : log) {
            EXPECT_EQ(cmd.channel, 0u);
            if (row.caps->supportsImpulse) {
                EXPECT_EQ(cmd.kind, engine::HapticCommand::Kind::Impulse);
                EXPECT_FLOAT_EQ(cmd.amplitude, 0.4f);
                EXPECT_FLOAT_EQ(cmd.duration, 0.1f);
            } else {
                EXPECT_EQ(cmd.kind, engine::HapticCommand::Kind::Buffer);
                ASSERT_EQ(cmd.buffer.size(), 32u) << "320 Hz x 0.1 s";
                // The bytes are expected at 255 even though the requested amplitude is 0.4, so
                // scaling the clip by amplitude would break this check.
                for (uint8_t b : cmd.buffer) ASSERT_EQ(b, 255);
            }
        }
    }
    // Starts with bytes in it, so the empty check at the end cannot pass merely because nothing
    // was ever written.
    std::vector<uint8_t> clip{1, 2, 3};
    EXPECT_FALSE(Haptics::GenerateBuzzClip(0.1f, XRNode::Head, clip)) << "the head has no haptics";
    // The last row left both hands without capabilities, so the right hand needs some again before
    // a clip can be made for it.
    xr().SetHapticCapabilities(XRNode::RightHand, bufferOnly);
    // Success depends on the node being able to play a buffer, not on the length: minus one second
    // still returns true, with an empty clip.
    EXPECT_TRUE(Haptics::GenerateBuzzClip(-1.0f, XRNode::RightHand, clip));
    EXPECT_TRUE(clip.empty()) << "a negative duration gives no bytes";
}

// Both sides share one template model. The templates are set after the component is added but
// before any frame, which is early enough because the hands are built during frames.
struct HandControllerFixture : HandsFixture {
    engine::Object* rig = nullptr;
    HandController* hands = nullptr;
    engine::Object* model = nullptr;

    HandControllerFixture() {
        model = &world.CreateObject("Hand Model", engine::kTemplateScene);
        // The offset is along z alone, so the easing checks, which compare heights, need no
        // correction for it.
        model->transform().SetLocalPosition(Vector3{0, 0, 0.1f});
        rig = &world.CreateObject("Rig");
        hands = &rig->AddComponent<HandController>();
        hands->rightHandTemplate.Reset(model);
        hands->leftHandTemplate.Reset(model);
    }
    // Looked up on each call because the controller creates the hand during a frame; a pointer
    // taken in the constructor would be null.
    engine::Transform* RightHand() const { return hands->rightHandTransform.get(); }
};

TEST_F(HandControllerFixture, TrackedHandGetsAnObjectThenFollowsItsNodeFromTheNextFrame) {
    timeline->At(0, "right.tracking", 2);
    timeline->At(0, "right.position.x", 0.3f).At(0, "right.position.y", 1.2f).At(0, "right.position.z", 0.0f);
    world.RunFrame();
    ASSERT_NE(RightHand(), nullptr);
    engine::Object& hand = RightHand()->object();
    EXPECT_EQ(hand.name(), "Right Hand");
    EXPECT_EQ(hand.layer(), 12);
    EXPECT_EQ(hand.parent(), rig);
    ASSERT_NE(hand.GetComponent<engine::SphereCollider>(), nullptr);
    EXPECT_FLOAT_EQ(hand.GetComponent<engine::SphereCollider>()->radius(), 0.05f);
    ASSERT_NE(hands->rightHandRenderer.get(), nullptr);
    EXPECT_EQ(hands->rightHandRenderer->parent(), RightHand());
    EXPECT_EQ(RightHand()->localPosition(), Vector3::zero()) << "posed from the next frame on";
    // The second frame applies the pose. The tracked position becomes a local position under the
    // rig, so moving the rig would carry the hand along.
    world.RunFrame();
    EXPECT_EQ(RightHand()->localPosition(), (Vector3{0.3f, 1.2f, 0}));
    EXPECT_TRUE(hand.activeSelf());
}

// The controller works from stored node states rather than the live ones. Tracking value 2 counts
// as tracked; dropping to 1 must not reach the stored copy, and an acquisition must replace it.
TEST_F(HandControllerFixture, CachedStatesChangeOnlyAtStartAndOnTrackingAcquired) {
    timeline->At(0, "right.tracking", 2);
    world.RunFrames(2);
    ASSERT_NE(RightHand(), nullptr);
    // Tracking is lost: the cache keeps the tracked state, so the hand stays shown.
    timeline->At(Read(2), "right.tracking", 1);
    world.RunFrame();
    EXPECT_TRUE(RightHand()->object().activeSelf());
    EXPECT_TRUE(hands->rightHand.tracked);
    // The left hand is acquired after start: its hand appears.
    timeline->At(Read(3), "left.tracking", 2);
    world.RunFrame();
    ASSERT_NE(hands->_leftHandTransform.get(), nullptr);
    // The left object is called "Left", not a mirror of "Right Hand", so a lookup by name cannot
    // swap one word for the other.
    EXPECT_EQ(hands->_leftHandTransform->object().name(), "Left");
    // A new acquisition carrying an untracked state would hide it; a stale cache of a hand never
    // seen as tracked keeps it hidden.
    hands->OnTrackingAcquired(engine::XRNodeState{XRNode::LeftHand, false, 7});
    // The timeline still reports the left hand as tracked here. Hiding it therefore proves that
    // the stored state from the callback decides, not the live node.
    world.RunFrame();
    EXPECT_FALSE(hands->_leftHandTransform->object().activeSelf());
}

// The model follows a smoothstep over 0.3 s between the hand and the target's pivot. A third of
// the way through, x is 0.333 and s is 0.111 * 2.333, about 0.259; halfway, both are 0.5.
TEST_F(HandControllerFixture, ModelEasesOntoThePivotOnUnscaledTimeAndBack) {
    timeline->At(0, "right.tracking", 2);
    world.RunFrames(2);
    engine::Object& targetObject = world.CreateObject("Throttle");
    auto& target = targetObject.AddComponent<InteractionTarget>();
    engine::Object& pivot = world.CreateObject("Grip");
    pivot.transform().SetPosition(Vector3{0, 1, 0});
    target.rightHandPivot.Reset(&pivot.transform());
    engine::Time::SetTimeScale(0.0f);  // paused: the ease goes on
    // The first argument picks the side, false being the right hand; the last one binds when true
    // and releases when false.
    hands->RegisterCurrentInteractableTarget(false, &target, true);
    EXPECT_EQ(hands->rightInteractionTarget.get(), &target);
    const float dt = world.frameDelta();
    // Taken before the ease starts. No position is scripted for the hand, so it stays put and this
    // height remains valid as the start of the blend.
    const float handY = RightHand()->position().y;
    // Counting from 1 reflects that the first frame after binding already advances the timer by
    // one delta.
    for (int frame = 1; frame <= 30; ++frame) {
        world.RunFrame();
        // The clamp keeps x at 1 once 0.3 s have passed, so the later iterations check that the
        // model rests on the pivot without overshooting.
        const float x = engine::Mathf::Clamp01(static_cast<float>(frame) * dt / 0.3f);
        const float s = x * x * (3 - 2 * x);
        ASSERT_NEAR(hands->rightInterpolant, s, 1e-4f) << frame;
        ASSERT_NEAR(hands->rightHandRenderer->position().y, handY + (1.0f - handY) * s, 1e-4f) << frame;
    }
    EXPECT_NEAR(hands->rightHandRenderer->position().y, 1.0f, 1e-5f) << "on the pivot after 0.3 s";
    // Releasing drops the target and zeroes the timer at once, but the model itself needs further
    // frames to travel back.
    hands->RegisterCurrentInteractableTarget(false, &target, false);
    EXPECT_EQ(hands->rightInteractionTarget.get(), nullptr);
    EXPECT_EQ(hands->rightTimer, 0.0f);
    world.RunFrames(30);
    EXPECT_NEAR(hands->rightHandRenderer->localPosition().y, 0.0f, 1e-4f) << "back to the hand";
    // The scale was set through a static call rather than on this world, so it is put back for
    // whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(HandControllerFixture, TargetsBindByTheEnteringNameAndLeavingTheFirstOfTwoUnbinds) {
    timeline->At(0, "left.tracking", 2).At(0, "right.tracking", 2);
    world.RunFrames(2);
    // Neither target has a collider or the right layer. The trigger callbacks are called by hand,
    // so physics plays no part in the binding.
    auto& a = world.CreateObject("A").AddComponent<InteractionTarget>();
    auto& b = world.CreateObject("B").AddComponent<InteractionTarget>();
    engine::Collider* left = hands->_leftHandTransform->object().GetComponent<engine::Collider>();
    engine::Collider* right = hands->rightHandTransform->object().GetComponent<engine::Collider>();
    a.OnTriggerEnter(left);
    EXPECT_EQ(hands->leftInteractionTarget.get(), &a);
    EXPECT_EQ(hands->rightInteractionTarget.get(), nullptr);
    b.OnTriggerEnter(left);
    EXPECT_EQ(hands->leftInteractionTarget.get(), &b) << "the second rebinds the hand";
    // Gives b a non-zero position, so that the zero found after a's exit shows a real release and
    // not an untouched default.
    b.Interact(Vector3{1, 2, 3});
    // The exit comes from a while the hand is bound to b. The hand is cleared regardless of which
    // target it left, and b loses its position with it.
    a.OnTriggerExit(left);
    EXPECT_EQ(hands->leftInteractionTarget.get(), nullptr) << "kept as designed: the hand is unbound";
    EXPECT_EQ(b.currentTargetPos, Vector3::zero()) << "the second target was released";
    b.OnTriggerEnter(right);
    EXPECT_EQ(hands->rightInteractionTarget.get(), &b);
}

TEST_F(HandControllerFixture, TargetOffItsLayerWarnsEachTimeItIsEnabled) {
    // Capturing has to start before the components are added, because the layer check logs while
    // AddComponent enables the target.
    engine::LogCapture capture;
    const std::string line = "Warning: Lever is not on a valid layer. Ensure layer is set to 13: InteractionTarget";
    engine::Object& o = world.CreateObject("Lever");
    o.AddComponent<engine::BoxCollider>();
    auto& t = o.AddComponent<InteractionTarget>();
    EXPECT_EQ(capture.Count(line), 1);
    t.SetEnabled(false);
    t.SetEnabled(true);
    EXPECT_EQ(capture.Count(line), 2);
    engine::Object& ok = world.CreateObject("Good");
    // The layer is set before the target is added; set afterwards, the check would already have
    // seen the wrong one.
    ok.SetLayer(13);
    ok.AddComponent<engine::BoxCollider>();
    ok.AddComponent<InteractionTarget>();
    // An object without a collider stays silent even though its layer was never set to 13.
    world.CreateObject("NoCollider").AddComponent<InteractionTarget>();
    // The shorter text matches a warning for any object name, so a total still at 2 proves the
    // last two objects added none.
    EXPECT_EQ(capture.Count("is not on a valid layer"), 2);
}

TEST_F(HandControllerFixture, LeftHandTransformIsTheHeadCameraUnlessMotionControlsAreUsed) {
    auto& hub = world.CreateObject("InputManager").AddComponent<ZELT::Input::S_InputManager>();
    engine::Object& cam = world.CreateObject("Head Camera");
    auto& holder = world.CreateObject("Player").AddComponent<ZELT::PlayerReferenceHolder>();
    (void)holder;
    timeline->At(0, "left.tracking", 2);
    world.RunFrames(2);
    holder.m_camera.Reset(&cam.transform());
    // Called by hand after the camera is assigned, so that it runs with the reference in place.
    holder.Awake();
    // Rules out a null hand, which would make the final comparison meaningless.
    ASSERT_NE(hands->_leftHandTransform.get(), nullptr);
    EXPECT_EQ(hands->LeftHandTransform(), &cam.transform()) << "the headset processor keeps Keyboard_And_Mouse";
    // Changing the device takes effect without a frame: the next call returns the tracked hand
    // instead of the camera.
    hub.SetInputDevices(ZELT::Input::S_InputManager::InputDevice::Oculus_Touch);
    EXPECT_EQ(hands->LeftHandTransform(), hands->_leftHandTransform.get());
}

TEST_F(HandControllerFixture, HeldObjectsAndAnimatorParameters) {
    timeline->At(0, "right.tracking", 2);
    world.RunFrames(2);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({"Grip", engine::AnimatorControllerParameterType::Bool});
    controller->parameters.push_back({"Point", engine::AnimatorControllerParameterType::Trigger});
    // The animator goes on the renderer's object, which exists only after the frames above. Its
    // controller must declare both parameters for the calls below to have something to set.
    auto& animator = hands->rightHandRenderer->object().AddComponent<engine::Animator>();
    animator.SetController(controller);
    engine::Object& tool = world.CreateObject("Wrench", engine::kTemplateScene);
    // The optional name is a bool parameter that stays true while the object is held; removal
    // takes the same name to clear it.
    engine::Object* held = hands->SpawnObjectInHand(&tool, false, std::string("Grip"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->parent(), &hands->rightHandRenderer->object());
    EXPECT_TRUE(animator.GetBool("Grip"));
    hands->RemoveObjectFromHand(false, "Grip");
    EXPECT_FALSE(animator.GetBool("Grip"));
    EXPECT_EQ(hands->rightHandSpawnedObject.get(), nullptr);
    hands->SetHandAnimationTrigger("Point", false);
    // No frame has run since the trigger was set, so nothing in the animator has had a chance to
    // consume it.
    EXPECT_TRUE(animator.IsTriggerSet("Point"));
    hands->ShowHideHands(false);
    EXPECT_FALSE(hands->rightHandRenderer->object().activeSelf());
    // A binding target with a parameter sets it while bound.
    auto& target = world.CreateObject("Stick").AddComponent<InteractionTarget>();
    target.animParameterName = "Grip";
    // The hands are shown again first, because hiding them deactivated the object that carries the
    // animator.
    hands->ShowHideHands(true);
    hands->RegisterCurrentInteractableTarget(false, &target, true);
    EXPECT_TRUE(animator.GetBool("Grip"));
    hands->RegisterCurrentInteractableTarget(false, &target, false);
    EXPECT_FALSE(animator.GetBool("Grip"));
}

TEST_F(HandControllerFixture, InstanceReadsEmptyOnceTheControllerIsGone) {
    EXPECT_EQ(HandController::Instance(), hands);
    // Destroying at once avoids waiting for the end of a frame, so the very next read must already
    // give null.
    world.DestroyImmediate(*rig);
    EXPECT_EQ(HandController::Instance(), nullptr);
}

// ---- The lever ----

struct LeverFixture : HandsFixture {
    InteractableLever* lever = nullptr;
    LeverFixture() {
        engine::Object& o = world.CreateObject("Lever");
        o.SetLayer(13);
        lever = &o.AddComponent<InteractableLever>();
        // The lower limit maps to value 0 and the upper one to 1, so -45 degrees would read as
        // 0.5.
        lever->localAngleLimits = engine::Vector2{-90.0f, 0.0f};
    }
    void SetAngle(float x) { lever->transform().SetLocalEulerAngles(Vector3{x, 0, 0}); }
};

TEST_F(LeverFixture, SpringsTowardsItsDesiredAngleOutsideFiveDegrees) {
    const float dt = world.frameDelta();
    const struct {
        // Nothing sets the desired angle, and the rows show it to be -90. The speed is twice the
        // remaining error: from -10 the error is 80, giving 160 degrees a second, or about 1.78
        // degrees in a frame at 90 frames a second.
        float start, after;
    } rows[] = {
        {-86.0f, -86.0f},                   // 4 degrees off: still
        {-80.0f, -80.0f - 10.0f * 2 * dt},  // 10 degrees off: 20 degrees a second
        {-10.0f, -10.0f - 80.0f * 2 * dt},
    };
    for (const auto& row : rows) {
        SetAngle(row.start);
        world.RunFrame();
        EXPECT_NEAR(lever->WrappedLocalX(), row.after, 1e-3f) << row.start;
    }
    SetAngle(-45.0f);
    world.RunFrame();
    // The frame has already moved the lever off -45, so the expected value is computed from the
    // angle after the move.
    EXPECT_NEAR(lever->Value(), engine::Mathf::InverseLerp(-90, 0, lever->WrappedLocalX()), 1e-5f);
}

TEST_F(LeverFixture, FollowsTheHandWithinItsLimits) {
    SetAngle(-45.0f);
    // A hand straight ahead and a little above: the lever points at it.
    lever->Interact(Vector3{0, 0.2f, 1});
    world.RunFrame();
    // Atan2(0.2, 1) is about 11.3 degrees. The sign is negative because raising the lever turns it
    // towards -90. One frame reaches the angle, so following a hand is not eased.
    const float aim = -engine::Mathf::Atan2(0.2f, 1.0f) * engine::Mathf::Rad2Deg;
    EXPECT_NEAR(lever->WrappedLocalX(), aim, 0.05f);
    EXPECT_LT(lever->upDotTarg, 0.0f) << "the hand is below the lever's tilted up axis";
    // A hand high above, past the lower limit: the lever turns up and stops at the limit.
    lever->localAngleLimits = engine::Vector2{-60.0f, 0.0f};
    // This hand would ask for about -78.7 degrees, which the limit of -60 cuts off.
    lever->Interact(Vector3{0, 1, 0.2f});
    world.RunFrame();
    EXPECT_GT(lever->upDotTarg, 0.0f);
    EXPECT_NEAR(lever->WrappedLocalX(), -60.0f, 0.05f);
    // The value is measured against the current limits, so -60 now reads as 0.
    EXPECT_NEAR(lever->Value(), 0.0f, 1e-3f);
    // A hand on the lever's own axis gives no direction: it does not turn.
    SetAngle(-30.0f);
    // With its x part removed, this position has zero length, leaving no angle to aim at. The
    // unchanged -30 also shows that the spring, which would pull towards -90, rests while a hand
    // drives the lever.
    lever->Interact(Vector3{0.5f, 0, 0});
    world.RunFrame();
    EXPECT_NEAR(lever->WrappedLocalX(), -30.0f, 1e-3f);
}

TEST_F(LeverFixture, ValueSetsTheAngleAndGazeFlipsTheDesiredAngleWhileSelectIsHeld) {
    lever->SetValue(0.25f);
    // -90 plus a quarter of the 90 degree range is -67.5, applied at once without a frame.
    EXPECT_NEAR(lever->WrappedLocalX(), -67.5f, 1e-3f);
    auto& hub = world.CreateObject("InputManager").AddComponent<ZELT::Input::S_InputManager>();
    const struct {
        float angle;
        bool select;
        float desiredBefore, desiredAfter;
    } rows[] = {
        {-85, true, -90, 0},
        {-5, true, 0, -90},
        {-45, true, -90, -90},
        {-85, false, -90, -90},
    };
    for (const auto& row : rows) {
        SetAngle(row.angle);
        lever->desiredAngle = row.desiredBefore;
        // Written straight to the hub with no frame in between, so neither the device input nor
        // the lever's spring can disturb the row.
        hub.selectButton = row.select;
        lever->OnGaze();
        EXPECT_EQ(lever->desiredAngle, row.desiredAfter) << row.angle << " " << row.select;
    }
    // IncrementValue flips at -85 / -5 and turns ten times the error a second.
    SetAngle(-88.0f);
    lever->desiredAngle = -90.0f;
    // It is also the first frame of this test, so it gives deltaTime the value used in the
    // expected angle.
    world.RunFrame();  // Update springs nothing (2 degrees off)
    lever->IncrementValue();
    EXPECT_EQ(lever->desiredAngle, 0.0f);
    // The flip comes before the turn: the error is 88 degrees towards 0, not 2 towards -90. At 90
    // frames a second that is a step of about 9.8 degrees.
    EXPECT_NEAR(lever->WrappedLocalX(), -88.0f + 88.0f * 10.0f * engine::Time::deltaTime(), 1e-2f);
}

// A single turn is added or removed, and only outside -180 to 180: 190 becomes -170, while both
// ends stay as they are.
TEST(LeverAngles, WrapOnce) {
    const struct { float in, out; } rows[] = {{190, -170}, {-190, 170}, {180, 180}, {-180, -180}, {359, -1}, {45, 45}};
    for (const auto& row : rows) EXPECT_EQ(InteractableLever::WrapAngle(row.in), row.out) << row.in;
}

TEST_F(HandsFixture, HandManagerShowsItsContainerWhileItsNodeIsPresentAndFitsTheDaydreamRuntime) {
    engine::Object& hand = world.CreateObject("Left Controller");
    // Starts as rotation only, so finding rotation and position later proves that the manager
    // changed it.
    auto& tpd = hand.AddComponent<engine::TrackedPoseDriver>(engine::TrackedPoseDriver::TrackedPose::LeftPose,
                                                             engine::TrackedPoseDriver::TrackingType::RotationOnly);
    auto& manager = hand.AddComponent<ZELT::Input::XRNodeHandManager>();
    engine::Object& container = world.CreateObject("Left Model");
    manager.containerToDisable.Reset(&container);
    manager.nodeType = XRNode::LeftHand;
    // Presence is what counts, not full tracking: value 1 shows the container just as 2 does, and
    // going back to 0 hides it again.
    const struct {
        int tracking;
        bool active;
    } rows[] = {{0, false}, {1, true}, {2, true}, {0, false}};
    int n = 0;
    for (const auto& row : rows) {
        timeline->At(Read(n++), "left.tracking", static_cast<float>(row.tracking));
        world.RunFrame();
        EXPECT_EQ(container.activeSelf(), row.active) << row.tracking;
    }
    EXPECT_EQ(manager.tpd.get(), &tpd) << "found on its own object";
    EXPECT_EQ(tpd.trackingType(), engine::TrackedPoseDriver::TrackingType::RotationAndPosition);
    xr().SetSupportedDevices({"Oculus", "daydream"});
    xr().LoadDeviceByName("daydream");
    world.RunFrames(2);
    EXPECT_EQ(tpd.trackingType(), engine::TrackedPoseDriver::TrackingType::RotationOnly);
    // With rotation alone driven, the device supplies no position, so the hand is expected at a
    // fixed offset.
    EXPECT_EQ(hand.transform().localPosition(), (Vector3{0, -1, 0.5f}));
}

}  // namespace
