// Small components that add motion and variety to scene objects: particle systems that trail a
// moving object, a time-scale or physics-step setter, animator triggers fired on request or at
// random intervals, a wrinkle-map driver that hands a face's four strongest expressions to its
// material, and a random material picked each time an object is enabled.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "shell/TransformTools.h"

namespace ZELT::FX {

enum class ParticleSynchMode { Velocity = 0, Force = 1 };

// After all frame updates, sets each particle system's force-over-lifetime (Force mode, scaled
// by multiplier) or velocity-over-lifetime (Velocity mode) constants to the followed object's
// motion reversed: -displacement / frame time. A frame of zero frame time (a paused game) is
// skipped: the division would give infinite forces.
class ParticleSynchronizer : public engine::Component {
public:
    ParticleSynchMode particleSynchMode = ParticleSynchMode::Force;
    float multiplier = 1.0f;
    // The followed object's velocity monitor (its displacement over the last frame); while
    // empty nothing is set.
    engine::Handle<ZELT::TransformTools::VelocityMonitor> velocityMonitor;
    std::vector<engine::Handle<engine::ParticleSystem>> particles;

    void LateUpdate() override;
};

enum class TimeMode { DeltaTime = 0, FixedDeltaTime = 1 };

// When created, sets the engine's time scale (DeltaTime) or the fixed physics step in seconds
// (FixedDeltaTime) to m_timeScale.
class SetTimeScaleOnAwake : public engine::Component {
public:
    TimeMode timeMode = TimeMode::DeltaTime;
    float m_timeScale = 1.0f;

    void SetTimeScale(float newTimeScale);
    void Awake() override;
};

}  // namespace ZELT::FX

namespace ZELT::Animation {

// A trigger request (SetTrigger or TriggerAnimation) acts in the next frame update: the trigger
// parameter triggerName is set on every animator of animatorsToTrigger, in order, once however
// often it was requested.
class AnimatorTriggerBehaviour : public engine::Component {
public:
    std::string triggerName;
    std::vector<engine::Handle<engine::Animator>> animatorsToTrigger;
    bool triggerNow = false;

    void SetTrigger(const std::string& newTrigger);
    void TriggerAnimation();
    void Update() override;
};

enum class TriggerType { Float = 0, Bool = 1 };

// Every transitionTimeRange seconds (drawn anew each time, both ends included; the first change
// in the first frame) flips the bool parameter triggerName of each animator (Bool), or blends its
// float parameter over transitionTime seconds towards a whole number drawn from
// 0..animationCount - 1 (Float). With animationCount <= 0 there is nothing to draw from: the
// float parameters are left alone.
class RandomAnimationTrigger : public engine::Component {
public:
    TriggerType triggerType = TriggerType::Bool;
    std::vector<engine::Handle<engine::Animator>> animators;
    std::string triggerName = "F_LoopVar";
    engine::Vector2 transitionTimeRange{5.0f, 10.0f};
    float transitionTime = 1.0f;
    int animationCount = 2;
    float timer = 0.0f;

    void Update() override;

private:
    engine::Routine Blend(engine::Handle<engine::Animator> animator, float target);
};

// Each frame ranks the face's blend shapes by weight (the four strongest, ties to the earlier
// shape, weights of 0 never ranked) and sets on the renderer's shared material the vector
// "_ExpressionIndices", the colour "_ExpressionStrengths" (strengths / 100) and the float
// "_ExpressionMagnitude" (SmoothStep of that colour's length, clamped to 0..1).
class WrinkemapDriver : public engine::Component {
public:
    engine::Handle<engine::SkinnedMeshRenderer> smr;
    std::array<float, 4> rankedExpressions{};
    std::array<float, 4> rankedStrengths{};

    void Update() override;
};

}  // namespace ZELT::Animation

namespace ZELT::Behaviours {

// Each time it is enabled, gives the renderer on its own object a uniformly drawn entry of
// possibleMaterials; with no entries (or no renderer) nothing changes.
class RandomMaterialOnEnable : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Material>> possibleMaterials;

    void OnEnable() override;
};

}  // namespace ZELT::Behaviours
