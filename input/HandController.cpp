/*
 * Keeps an object in the scene for each tracked hand and eases the hand's model between that
 * object and the pivot of an interaction target. Start and OnTrackingAcquired store the node
 * states, and LateUpdate acts on them through TrackHand. SideOf bundles one hand's fields so that
 * the same code serves both hands. RegisterCurrentInteractableTarget sets the target and restarts
 * the easing that TrackHand advances.
 */
#include "input/HandController.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "input/InteractionTarget.h"
#include "input/S_InputManager.h"
#include "shell/PlayerReferenceHolder.h"

namespace ZELT::Input::MotionControls {

namespace {

// Null when there is no input system, so each caller checks the result before use.
engine::XRRuntime* Xr() {
    engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input ? &input->xr() : nullptr;
}

}  // namespace

HandController::Side HandController::SideOf(bool isLeft) {
    if (isLeft) {
        // The values are matched by position, so their order must follow the members of Side.
        // Methods write through a Side (hand.Reset, timer +=) and later frames read the result
        // back, so its members have to refer to these fields, not copy them.
        return Side{leftHand,
                    _leftHandTransform,
                    leftHandRenderer,
                    leftInteractionTarget,
                    leftHandSpawnedObject,
                    leftHandTemplate,
                    leftInterpolant,
                    leftTimer,
                    true};
    }
    return Side{rightHand,
                rightHandTransform,
                rightHandRenderer,
                rightInteractionTarget,
                rightHandSpawnedObject,
                rightHandTemplate,
                rightInterpolant,
                rightTimer,
                false};
}

// Falls back to the player camera when there is no hub, when motion controls are not in use or
// when the left hand has not been created yet.
engine::Transform* HandController::LeftHandTransform() const {
    const S_InputManager* hub = S_InputManager::Instance();
    if (hub != nullptr && hub->UsingMotionControls() && _leftHandTransform) return _leftHandTransform.get();
    return ZELT::PlayerReferenceHolder::Camera();
}

void HandController::OnEnable() {
    _instance.Reset(this);
    if (engine::XRRuntime* xr = Xr()) xr->trackingAcquired.Add(this, &HandController::OnTrackingAcquired);
}

void HandController::OnDisable() {
    if (engine::XRRuntime* xr = Xr()) xr->trackingAcquired.Remove(this, &HandController::OnTrackingAcquired);
}

void HandController::OnTrackingAcquired(engine::XRNodeState state) {
    if (state.nodeType == engine::XRNode::RightHand) {
        rightHand = state;
    } else if (state.nodeType == engine::XRNode::LeftHand) {
        leftHand = state;
    }
}

void HandController::Start() {
    engine::XRRuntime* xr = Xr();
    if (xr == nullptr) return;
    // Picks up the hands the runtime already lists; those acquired later come in through
    // OnTrackingAcquired. Other node types are ignored in both places.
    for (const engine::XRNodeState& state : xr->GetNodeStates()) {
        if (state.nodeType == engine::XRNode::LeftHand) leftHand = state;
        if (state.nodeType == engine::XRNode::RightHand) rightHand = state;
    }
}

void HandController::LateUpdate() {
    TrackHand(SideOf(true));
    TrackHand(SideOf(false));
}

void HandController::CreateHand(Side side) {
    engine::Object& hand = world().CreateObject(side.isLeft ? "Left" : "Right Hand", &transform());
    hand.SetLayer(kHandLayer);
    hand.AddComponent<engine::SphereCollider>().SetRadius(kHandRadius);
    side.hand.Reset(&hand.transform());
    // The model is optional. Without a prefab the hand still has its collider and follows the
    // device, and TrackHand stops before the easing.
    if (const engine::Object* prefab = side.prefab.get()) {
        engine::Object& model = world().Instantiate(*prefab, &hand.transform());
        side.model.Reset(&model.transform());
    }
}

void HandController::TrackHand(Side side) {
    engine::Transform* hand = side.hand.get();
    if (!side.state.tracked) {
        // A lost hand is hidden, not destroyed, so its model and any object held under it are
        // still there when tracking returns. The easing timer stands still meanwhile.
        if (hand != nullptr) hand->object().SetActive(false);
        return;
    }
    if (hand == nullptr) {
        // A new hand gets its first tracked pose on the next LateUpdate.
        CreateHand(side);
        return;
    }
    hand->object().SetActive(true);
    const engine::XRNode node = side.isLeft ? engine::XRNode::LeftHand : engine::XRNode::RightHand;
    if (const engine::XRRuntime* xr = Xr()) {
        // Device poses are applied as local ones, because CreateHand parents the hand to this
        // component's transform, which so acts as the origin of the tracking space.
        hand->SetLocalPosition(xr->GetLocalPosition(node));
        hand->SetLocalRotation(xr->GetLocalRotation(node));
    }
    // Unscaled time keeps the easing going while the game's time scale is 0.
    side.timer += engine::Time::unscaledDeltaTime();
    const float x = engine::Mathf::Clamp01(side.timer / kEaseSeconds);
    // Smoothstep: a quarter of the way through kEaseSeconds gives 0.156, half gives 0.5, and from
    // the end on it stays 1 because x is clamped.
    side.interpolant = x * x * (3.0f - 2.0f * x);

    engine::Transform* model = side.model.get();
    if (model == nullptr) return;
    const InteractionTarget* target = side.target.get();
    const engine::Transform* pivot =
        target ? (side.isLeft ? target->leftHandPivot.get() : target->rightHandPivot.get()) : nullptr;
    if (pivot != nullptr) {
        // Blends afresh from the hand's world pose each frame, so the model follows both ends as
        // they move and rests on the pivot once interpolant is 1.
        model->SetPosition(engine::Vector3::Lerp(hand->position(), pivot->position(), side.interpolant));
        model->SetRotation(engine::Quaternion::Slerp(hand->rotation(), pivot->rotation(), side.interpolant));
    } else {
        // With no pivot the blend starts from the model's current pose, so each frame removes a
        // share of what is left: 0.2 away at interpolant 0.5 leaves 0.1, and 0.6 on the next frame
        // leaves 0.04. At 1 the model sits exactly on the hand.
        model->SetLocalPosition(
            engine::Vector3::Lerp(model->localPosition(), engine::Vector3::zero(), side.interpolant));
        model->SetLocalRotation(
            engine::Quaternion::Slerp(model->localRotation(), engine::Quaternion::identity(), side.interpolant));
    }
}

void HandController::SetModelBool(Side side, const std::string& name, bool value) {
    engine::Transform* model = side.model.get();
    if (model == nullptr) return;
    if (engine::Animator* animator = model->object().GetComponentInChildren<engine::Animator>(true)) {
        animator->SetBool(name, value);
    }
}

void HandController::RegisterCurrentInteractableTarget(bool isLeft, InteractionTarget* target, bool registering) {
    Side side = SideOf(isLeft);
    // Restarted for both registering and releasing, so the model eases towards the pivot and back
    // again instead of jumping.
    side.timer = 0.0f;
    side.interpolant = 0.0f;
    if (target != nullptr && !target->animParameterName.empty()) {
        SetModelBool(side, target->animParameterName, registering);
    }
    if (!registering) {
        // The stored target gets a final zero interaction, which has to come before the Reset
        // below drops it. It may differ from the argument, which here only supplies the animation
        // parameter.
        if (InteractionTarget* current = side.target.get()) current->Interact(engine::Vector3::zero());
    }
    side.target.Reset(registering ? target : nullptr);
}

engine::Object* HandController::SpawnObjectInHand(const engine::Object* prefab, bool isLeft,
                                                  const std::optional<std::string>& animParameter) {
    Side side = SideOf(isLeft);
    // A hand holds one spawned object at most, so the old one goes first. A null prefab therefore
    // just empties the hand and the method returns nullptr.
    if (engine::Object* held = side.spawned.get()) world().Destroy(*held);
    side.spawned.Reset();
    if (prefab != nullptr) {
        engine::Transform* parent = side.model.get();
        // Without a hand model the object is still made, but with no parent, so it does not follow
        // the hand.
        engine::Object& made = parent ? world().Instantiate(*prefab, parent) : world().Instantiate(*prefab);
        side.spawned.Reset(&made);
    }
    if (animParameter.has_value() && side.model) SetModelBool(side, *animParameter, true);
    return side.spawned.get();
}

void HandController::RemoveObjectFromHand(bool isLeft, const std::string& animParameter) {
    Side side = SideOf(isLeft);
    if (engine::Object* held = side.spawned.get()) world().Destroy(*held);
    side.spawned.Reset();
    if (!animParameter.empty()) SetModelBool(side, animParameter, false);
}

void HandController::SetHandAnimationTrigger(const std::string& trigger, bool isLeft) {
    engine::Transform* model = SideOf(isLeft).model.get();
    if (model == nullptr) return;
    if (engine::Animator* animator = model->object().GetComponentInChildren<engine::Animator>(true)) {
        animator->SetTrigger(trigger);
    }
}

void HandController::ShowHideHands(bool show) {
    // Only the models are switched. TrackHand activates the hand object, not the model, so hidden
    // models stay hidden while the hands and their colliders go on tracking.
    if (engine::Transform* m = leftHandRenderer.get()) m->object().SetActive(show);
    if (engine::Transform* m = rightHandRenderer.get()) m->object().SetActive(show);
}

engine::Routine HandController::DoHapticPulse(float microseconds) {
    (void)microseconds;
    co_return;
}

// A new scene handle kept for each hand needs a line here for the left and for the right.
void HandController::RemapReferences(const engine::RemapTable& table) {
    table.Remap(_leftHandTransform);
    table.Remap(rightHandTransform);
    table.Remap(leftHandRenderer);
    table.Remap(rightHandRenderer);
    table.Remap(leftInteractionTarget);
    table.Remap(rightInteractionTarget);
    table.Remap(leftHandSpawnedObject);
    table.Remap(rightHandSpawnedObject);
}

}  // namespace ZELT::Input::MotionControls
