/*
 * The leg positions drive the animators, and the animators drive the transforms: Apply plays each
 * leg's state at its position, then GearLegAnimation reads the time back and sets the local pose.
 * Legs are looked up once and kept as handles.
 */
#include "flight/gear/GearControl.h"

#include <cmath>

#include "engine/runtime/Transform.h"

namespace KORV {

std::shared_ptr<const engine::AnimatorController> GearLegAnimation::MakeController(const std::string& clipName) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "GearLeg";
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState state;
    state.name = clipName;
    state.clip = clipName;
    state.length = 1.0f;
    state.loop = false;
    state.speed = 0.0f;
    layer.states.push_back(state);
    controller->layers.push_back(std::move(layer));
    return controller;
}

void GearLegAnimation::ApplyPose(const engine::Animator& animator) {
    // While another clip is showing, the leg keeps its last pose.
    if (animator.GetCurrentClipName(0) != clipName) return;
    const float t = animator.GetCurrentNormalizedTime(0);
    mTime = std::isfinite(t) ? engine::Mathf::Clamp01(t) : 0.0f;
    transform().SetLocalPosition(engine::Vector3::Lerp(stowedLocalPosition, extendedLocalPosition, mTime));
    transform().SetLocalRotation(engine::Quaternion::Slerp(stowedLocalRotation, extendedLocalRotation, mTime));
}

// A missing object or animator gives a Leg with an empty state, which Show skips, so a vehicle
// without one leg still shows the others.
GearControl::Leg GearControl::Find(const engine::Handle<engine::Object>& leg) {
    Leg found;
    engine::Object* object = leg.get();
    if (!object) return found;
    if (engine::Animator* animator = object->GetComponent<engine::Animator>()) {
        found.animator = animator;
        found.state = animator->GetCurrentStateName(0);
    }
    found.pose = object->GetComponent<GearLegAnimation>();
    return found;
}

void GearControl::Show(const Leg& leg, float position) {
    engine::Animator* animator = leg.animator.get();
    if (!animator || leg.state.empty()) return;
    // Not a number would leave the state's time undefined: show the leg stowed.
    animator->Play(leg.state, 0, std::isfinite(position) ? position : 0.0f);
    // Has to follow Play, because the pose takes its time from the animator and not from the
    // position.
    if (GearLegAnimation* pose = leg.pose.get()) pose->ApplyPose(*animator);
}

void GearControl::FindLegs() {
    mNose = Find(NoseGear);
    mLeft = Find(MainGearLeft);
    mRight = Find(MainGearRight);
    mFound = true;
}

void GearControl::Start() { FindLegs(); }

void GearControl::Update() { Apply(); }

void GearControl::Apply() {
    // Apply can be called before Start has run. The flag is set even when a leg was not found, so
    // Apply does not search again for one assigned later.
    if (!mFound) FindLegs();
    Show(mNose, NoseGearPosition);
    Show(mLeft, MainGearLeftPosition);
    Show(mRight, MainGearRightPosition);
}

}  // namespace KORV
