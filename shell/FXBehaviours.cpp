/*
 * Small independent components that push values into particle systems, the engine clock, animators
 * and materials, some once on waking or enabling and others frame by frame. The animator trigger
 * separates request from action: callers set a flag, and the next Update fires it. The random
 * animator draws a new target when its timer runs out and leaves the movement toward it to a
 * routine per animator.
 */
#include "shell/FXBehaviours.h"

#include <cmath>
#include <utility>

#include "engine/core/Random.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "shell/VectorMath.h"

namespace ZELT::FX {

void ParticleSynchronizer::LateUpdate() {
    const ZELT::TransformTools::VelocityMonitor* monitor = velocityMonitor.get();
    if (monitor == nullptr) return;
    const float dt = engine::Time::deltaTime();
    // Both modes divide by dt, so a frame without elapsed time leaves the particle values as they
    // were.
    if (dt == 0.0f) return;
    const engine::Vector3 v = monitor->Velocity();
    for (const auto& handle : particles) {
        engine::ParticleSystem* system = handle.get();
        if (system == nullptr) continue;
        if (particleSynchMode == ParticleSynchMode::Force) {
            auto& force = system->forceOverLifetime();
            // For v.x = 2, multiplier 0.5 and dt = 0.02 the force is -(2 * 0.5) / 0.02 = -50,
            // opposite to the motion.
            force.x.SetConstant(-(v.x * multiplier) / dt);
            force.y.SetConstant(-(v.y * multiplier) / dt);
            force.z.SetConstant(-(v.z * multiplier) / dt);
        } else {
            auto& velocity = system->velocityOverLifetime();
            velocity.x.SetConstant(-v.x / dt);
            velocity.y.SetConstant(-v.y / dt);
            velocity.z.SetConstant(-v.z / dt);
        }
    }
}

void SetTimeScaleOnAwake::SetTimeScale(float newTimeScale) {
    if (timeMode == TimeMode::DeltaTime)
        engine::Time::SetTimeScale(newTimeScale);
    else
        engine::Time::SetFixedDeltaTime(newTimeScale);
}

void SetTimeScaleOnAwake::Awake() { SetTimeScale(m_timeScale); }

}  // namespace ZELT::FX

namespace ZELT::Animation {

// Calls before the next Update collapse into one firing, with the last name given.
void AnimatorTriggerBehaviour::SetTrigger(const std::string& newTrigger) {
    triggerName = newTrigger;
    triggerNow = true;
}

void AnimatorTriggerBehaviour::TriggerAnimation() { triggerNow = true; }

void AnimatorTriggerBehaviour::Update() {
    if (!triggerNow) return;
    for (const auto& animator : animatorsToTrigger)
        if (animator) animator->SetTrigger(triggerName);
    triggerNow = false;
}

void RandomAnimationTrigger::Update() {
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) return;
    timer = engine::Random::Range(transitionTimeRange.x, transitionTimeRange.y);
    const bool haveValues = animationCount > 0;
    // One draw per round, so the animators blend toward the same target; the count is checked
    // first because an empty range has no value to pick.
    const int value = haveValues ? engine::Random::Range(0, animationCount) : 0;
    for (const auto& animator : animators) {
        if (!animator) continue;
        if (triggerType == TriggerType::Bool)
            animator->SetBool(triggerName, !animator->GetBool(triggerName));
        else if (haveValues)
            StartRoutine(Blend(animator, static_cast<float>(value)));
    }
}

engine::Routine RandomAnimationTrigger::Blend(engine::Handle<engine::Animator> animator, float target) {
    const float start = animator->GetFloat(triggerName);
    float u = 0.0f;
    while (u < transitionTime) {
        // The animator may have been destroyed while the routine was suspended, so the handle is
        // tested again after each wait.
        if (!animator) co_return;
        animator->SetFloat(triggerName, start + (target - start) * u / transitionTime);
        u += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Lands exactly on the target, which the loop stops short of; with a transition time of 0 this
    // is the whole blend.
    if (animator) animator->SetFloat(triggerName, target);
}

void WrinkemapDriver::Update() {
    engine::SkinnedMeshRenderer* renderer = smr.get();
    if (renderer == nullptr) return;
    rankedExpressions.fill(0.0f);
    rankedStrengths.fill(0.0f);
    const int count = renderer->blendShapeCount();
    for (int shape = 0; shape < count; ++shape) {
        const float w = renderer->GetBlendShapeWeight(shape);
        for (size_t r = 0; r < rankedStrengths.size(); ++r) {
            // The strict comparison keeps the earlier shape ahead on ties and leaves zero weights
            // out. Weights 30, 80, 50 rank as strengths 80, 50, 30, 0 with indices 1, 2, 0, 0.
            if (!(w > rankedStrengths[r])) continue;
            // Shifts from the end toward r, so no entry is overwritten before it has been copied
            // down; the last one drops out.
            for (size_t k = rankedStrengths.size() - 1; k > r; --k) {
                rankedStrengths[k] = rankedStrengths[k - 1];
                rankedExpressions[k] = rankedExpressions[k - 1];
            }
            rankedStrengths[r] = w;
            rankedExpressions[r] = static_cast<float>(shape);
            break;
        }
    }
    const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
    if (!material) return;
    const engine::Color strengths{rankedStrengths[0] / 100.0f, rankedStrengths[1] / 100.0f, rankedStrengths[2] / 100.0f,
                                  rankedStrengths[3] / 100.0f};
    const float length = std::sqrt(strengths.r * strengths.r + strengths.g * strengths.g + strengths.b * strengths.b +
                                   strengths.a * strengths.a);
    material->SetVector("_ExpressionIndices", engine::Vector4{rankedExpressions[0], rankedExpressions[1],
                                                              rankedExpressions[2], rankedExpressions[3]});
    material->SetColor("_ExpressionStrengths", strengths);
    // Four shapes at 100 give a length of 2, hence the clamp before smoothing; 80, 50, 30 give
    // about 0.99.
    material->SetFloat("_ExpressionMagnitude", ZELT::Helpers::VectorMath::SmoothStep(engine::Mathf::Clamp01(length)));
}

}  // namespace ZELT::Animation

namespace ZELT::Behaviours {

void RandomMaterialOnEnable::OnEnable() {
    // An empty list has no element for the pick below to index.
    if (possibleMaterials.empty()) return;
    auto* renderer = object().GetComponent<engine::Renderer>();
    if (renderer == nullptr) return;
    const int pick = engine::Random::Range(0, static_cast<int>(possibleMaterials.size()));
    renderer->SetSharedMaterial(possibleMaterials[static_cast<size_t>(pick)]);
}

}  // namespace ZELT::Behaviours
