/*
 * Poses the three gear legs by showing each leg's current clip at its extension position. FindLegs
 * caches one animator and clip name per leg, and Apply, run by Update or called directly, hands
 * them through Show to the animator's Play.
 */
#include "flight/GearControl.h"

#include <cmath>

#include "engine/runtime/Transform.h"

namespace KORV {

void GearLegAnimation::Play(const std::string& clip, int layer, float normalizedTime) {
    if (layer != 0 || clip != clipName) return;
    // A NaN or infinite time shows the stowed pose; finite ones are clamped, so 1.3 gives the
    // fully extended pose.
    mTime = std::isfinite(normalizedTime) ? engine::Mathf::Clamp01(normalizedTime) : 0.0f;
    transform().SetLocalPosition(engine::Vector3::Lerp(stowedLocalPosition, extendedLocalPosition, mTime));
    transform().SetLocalRotation(engine::Quaternion::Slerp(stowedLocalRotation, extendedLocalRotation, mTime));
}

GearControl::Leg GearControl::Find(const engine::Handle<engine::Object>& leg) {
    Leg found;
    engine::Object* object = leg.get();
    if (!object) return found;
    for (engine::Component* c : object->GetComponents<engine::Component>()) {
        if (auto* animator = dynamic_cast<IGearLegAnimator*>(c)) {
            found.animator = c;
            found.clip = animator->CurrentClipName(0);
            break;
        }
    }
    return found;
}

void GearControl::Show(const Leg& leg, float position) {
    engine::Component* c = leg.animator.get();
    if (!c) return;
    if (auto* animator = dynamic_cast<IGearLegAnimator*>(c)) animator->Play(leg.clip, 0, position);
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
    // Apply can run before Start, and then it looks the legs up itself.
    if (!mFound) FindLegs();
    Show(mNose, NoseGearPosition);
    Show(mLeft, MainGearLeftPosition);
    Show(mRight, MainGearRightPosition);
}

}  // namespace KORV
