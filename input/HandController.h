// Shows the user's tracked hands. The hand objects are children of the controller's object and
// take the XR runtime's local node poses, so the controller stands at the tracking-space origin.
// Each late-frame step it tracks the left, then the right hand from the cached node states (read
// at start and replaced only on the runtime's tracking-acquired notification): an untracked
// hand is hidden; a tracked hand without an object gets one ("Left" / "Right Hand", layer 12, a
// sphere collider of radius 0.05 and an instance of its template as the hand model) and is posed
// from the next frame on. The model eases over 0.3 s of unscaled time (smoothstep) onto the
// grip pivot of the target the hand is bound to, or back to the hand's own pose.
//
// Instance() is the hand controller enabled last; it reads empty once that component is gone.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/XRRuntime.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace ZELT::Input::MotionControls {

class InteractionTarget;

class HandController : public engine::Component {
public:
    static constexpr int kHandLayer = 12;
    static constexpr float kHandRadius = 0.05f;
    static constexpr float kEaseSeconds = 0.3f;

    // Set by the scene builder.
    engine::Handle<engine::Object> leftHandTemplate;
    engine::Handle<engine::Object> rightHandTemplate;
    engine::Handle<engine::Transform> _leftHandTransform;
    engine::Handle<engine::Transform> rightHandTransform;
    // The hand model instances (children of the hand objects).
    engine::Handle<engine::Transform> leftHandRenderer;
    engine::Handle<engine::Transform> rightHandRenderer;
    engine::Handle<InteractionTarget> leftInteractionTarget;
    engine::Handle<InteractionTarget> rightInteractionTarget;
    engine::XRNodeState leftHand{engine::XRNode::LeftHand, false, 0};
    engine::XRNodeState rightHand{engine::XRNode::RightHand, false, 0};
    engine::Handle<engine::Object> leftHandSpawnedObject;
    engine::Handle<engine::Object> rightHandSpawnedObject;
    float leftInterpolant = 0.0f;
    float rightInterpolant = 0.0f;
    float leftTimer = 0.0f;
    float rightTimer = 0.0f;

    static HandController* Instance() { return _instance.get(); }

    // The left hand object while the hub's device family is Oculus_Touch or Vive_Controllers and
    // that object exists; otherwise the player's head camera.
    engine::Transform* LeftHandTransform() const;
    void SetLeftHandTransform(engine::Transform* value) { _leftHandTransform.Reset(value); }

    // Binds (registering) or releases a hand's target; the 0.3 s ease restarts. Releasing calls
    // the hand's current target's Interact with the zero vector and leaves the hand unbound.
    void RegisterCurrentInteractableTarget(bool isLeft, InteractionTarget* target, bool registering);
    // Destroys what the hand holds; instantiates the template (when given) under the hand model
    // and sets the animator bool animParameter (when given) true; returns what the hand holds.
    engine::Object* SpawnObjectInHand(const engine::Object* prefab, bool isLeft,
                                      const std::optional<std::string>& animParameter);
    // Destroys what the hand holds; sets the animator bool animParameter (unless empty) false.
    void RemoveObjectFromHand(bool isLeft, const std::string& animParameter);
    void SetHandAnimationTrigger(const std::string& trigger, bool isLeft);
    void ShowHideHands(bool show);
    // No effect.
    void CheckHandDistance() {}
    engine::Routine DoHapticPulse(float microseconds);

    void OnTrackingAcquired(engine::XRNodeState state);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    struct Side {
        engine::XRNodeState& state;
        engine::Handle<engine::Transform>& hand;
        engine::Handle<engine::Transform>& model;
        engine::Handle<InteractionTarget>& target;
        engine::Handle<engine::Object>& spawned;
        engine::Handle<engine::Object>& prefab;
        float& interpolant;
        float& timer;
        bool isLeft;
    };
    Side SideOf(bool isLeft);
    void TrackHand(Side side);
    void CreateHand(Side side);
    void SetModelBool(Side side, const std::string& name, bool value);

    inline static engine::Handle<HandController> _instance;
};

}  // namespace ZELT::Input::MotionControls
