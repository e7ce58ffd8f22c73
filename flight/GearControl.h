// Shows the extension of the three gear legs: each frame every leg's animator
// plays its extension clip at the normalised time given by the leg's position.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"

namespace KORV {

// What the gear control needs of a leg's animator. Components on a leg object
// that implement it are driven by GearControl; the engine's animators plug in
// through an adapter.
class IGearLegAnimator {
public:
    virtual ~IGearLegAnimator() = default;
    // The clip playing on the layer (empty when none).
    virtual std::string CurrentClipName(int layer) const = 0;
    // Shows the clip on the layer at a normalised time 0..1.
    virtual void Play(const std::string& clip, int layer, float normalizedTime) = 0;
};

// The orbiter's leg animation: one clip that moves the leg's transform from its
// stowed to its extended local pose (position linearly, rotation by slerp).
class GearLegAnimation : public engine::Component, public IGearLegAnimator {
public:
    std::string clipName = "Extend";
    engine::Vector3 stowedLocalPosition{};
    engine::Vector3 extendedLocalPosition{};
    engine::Quaternion stowedLocalRotation{};
    engine::Quaternion extendedLocalRotation{};

    std::string CurrentClipName(int layer) const override { return layer == 0 ? clipName : std::string(); }
    void Play(const std::string& clip, int layer, float normalizedTime) override;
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
        engine::Handle<engine::Component> animator;
        std::string clip;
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
