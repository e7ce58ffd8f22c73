// Shows the extension of the three gear legs: each frame every leg's animator
// plays its extension state at the normalised time given by the leg's position.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"

namespace KORV {

// The leg's extension clip: poses the leg's transform from its stowed to its
// extended local pose (position linearly, rotation by slerp) at the normalised
// time of the clip that the Animator on the same object is showing on layer 0.
// The engine's animators hold animation state only, so this is what moves the
// leg (and the wheel pivot hanging on it).
class GearLegAnimation : public engine::Component {
public:
    std::string clipName = "Extend";
    engine::Vector3 stowedLocalPosition{};
    engine::Vector3 extendedLocalPosition{};
    engine::Quaternion stowedLocalRotation{};
    engine::Quaternion extendedLocalRotation{};

    // A controller with the one state `clipName` on layer 0, scrubbed by
    // normalised time (speed 0, so the animator's own clock leaves it in place).
    static std::shared_ptr<const engine::AnimatorController> MakeController(const std::string& clipName = "Extend");

    // Poses the leg from `animator` when it shows this clip on layer 0.
    void ApplyPose(const engine::Animator& animator);
    // Normalised time last shown.
    float normalizedTime() const { return mTime; }

private:
    float mTime = 0.0f;
};

class GearControl : public engine::Component {
public:
    // The leg objects with their animators.
    engine::Handle<engine::Object> NoseGear;
    engine::Handle<engine::Object> MainGearLeft;
    engine::Handle<engine::Object> MainGearRight;
    // Extensions 0..1, written by the landing gear.
    float NoseGearPosition = 0.0f;
    float MainGearLeftPosition = 0.0f;
    float MainGearRightPosition = 0.0f;

    void Start() override;
    // Shows the three positions (Apply).
    void Update() override;
    // Shows the three positions now, so that what hangs on the legs (the wheel
    // pivots) is in place within the same step.
    void Apply();

private:
    struct Leg {
        engine::Handle<engine::Animator> animator;
        engine::Handle<GearLegAnimation> pose;
        // The state playing on layer 0 when the legs were found.
        std::string state;
    };
    static Leg Find(const engine::Handle<engine::Object>& leg);
    static void Show(const Leg& leg, float position);

    void FindLegs();

    Leg mNose;
    Leg mLeft;
    Leg mRight;
    bool mFound = false;
};

}  // namespace KORV
