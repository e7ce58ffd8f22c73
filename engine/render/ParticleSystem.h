// Particle-effect state: play, stop, pause, clear and the module parameters
// that callers set (main, emission, velocity over lifetime, force over
// lifetime). Nothing is simulated visually; the system keeps its playback time
// and an estimate of its live particle count from the emission rate and the
// start lifetime.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/runtime/Component.h"

namespace engine {

// A value that is a constant, a random pick between two constants, or a curve over the
// particle's normalised lifetime (0 at birth, 1 at death) times a multiplier.
struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants, Curve };
    Mode mode = Mode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    AnimationCurve curve;
    float curveMultiplier = 0.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float constant)  // NOLINT: implicit like the engine's
        : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}
    MinMaxCurve(float multiplier, AnimationCurve c)
        : mode(Mode::Curve), curve(std::move(c)), curveMultiplier(multiplier) {}
    // The constant (the upper one of two constants).
    float constant() const { return constantMax; }
    void SetConstant(float c) {
        mode = Mode::Constant;
        constantMin = constantMax = c;
    }
    // The value at a normalised lifetime (clamped to 0..1): the curve times the multiplier in
    // curve mode, else the constant (the upper one of two).
    float Evaluate(float normalisedTime) const {
        if (mode != Mode::Curve) return constantMax;
        return curve.Evaluate(Mathf::Clamp01(normalisedTime)) * curveMultiplier;
    }
};

// A colour that is a constant or a random pick between two colours.
struct MinMaxGradient {
    enum class Mode { Color, TwoColors };
    Mode mode = Mode::Color;
    Color colorMin = Color::white();
    Color colorMax = Color::white();

    MinMaxGradient() = default;
    MinMaxGradient(Color c)  // NOLINT: implicit like the engine's
        : colorMin(c), colorMax(c) {}
    MinMaxGradient(Color a, Color b) : mode(Mode::TwoColors), colorMin(a), colorMax(b) {}
    Color color() const { return colorMax; }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        MinMaxCurve startDelay = 0.0f;
        MinMaxCurve startLifetime = 5.0f;
        MinMaxCurve startSpeed = 5.0f;
        MinMaxCurve startSize = 1.0f;
        MinMaxGradient startColor = Color::white();
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10.0f;
        MinMaxCurve rateOverDistance = 0.0f;
    };
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x = 0.0f;
        MinMaxCurve y = 0.0f;
        MinMaxCurve z = 0.0f;
        MinMaxCurve speedModifier = 1.0f;
        // Multiplier of speedModifier.
        float speedModifierMultiplier = 1.0f;
        ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    };
    struct ForceOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x = 0.0f;
        MinMaxCurve y = 0.0f;
        MinMaxCurve z = 0.0f;
        ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    };

    ParticleSystem() = default;
    // A copy has the modules and none of the playback state (it plays on awake
    // when its main module says so, like a new system).
    ParticleSystem(const ParticleSystem& other)
        : Component(other),
          main_(other.main_),
          emission_(other.emission_),
          velocity_(other.velocity_),
          force_(other.force_) {}

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    VelocityOverLifetimeModule& velocityOverLifetime() { return velocity_; }
    const VelocityOverLifetimeModule& velocityOverLifetime() const { return velocity_; }
    ForceOverLifetimeModule& forceOverLifetime() { return force_; }
    const ForceOverLifetimeModule& forceOverLifetime() const { return force_; }

    // With children: also the particle systems below this object (in hierarchy order).
    // Play: starts (or resumes a paused system, or restarts the emission of a
    // stopping one); no change while playing and emitting.
    void Play(bool withChildren = true);
    // Stops emitting. With StopEmitting the system goes on playing (isPlaying
    // true) until its live particles have died; with StopEmittingAndClear it
    // stops at once and the particles are removed.
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the live particles; a stopping system then stops.
    void Clear(bool withChildren = true);
    // Emits count particles at once.
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Playing, or particles still alive.
    bool IsAlive() const { return isPlaying() || particleCount() > 0; }
    // Seconds since Play (within the duration for a looping system).
    float time() const { return static_cast<float>(time_); }
    // Estimated live particles.
    int particleCount() const;

    // Starts playing when enabled if main().playOnAwake.
    void OnEnable() override;
    // Advances the playback time by the frame time × simulation speed.
    void Update() override;
    // What Update does, for a given time step (before the simulation speed).
    void Simulate(float deltaSeconds);

private:
    enum class State { Stopped, Playing, Paused };
    void ForEach(bool withChildren, void (ParticleSystem::*fn)());
    void PlaySelf();
    void StopSelf();
    void StopAndClearSelf();
    void PauseSelf();
    void ClearSelf();
    void Prune();

    MainModule main_;
    EmissionModule emission_;
    VelocityOverLifetimeModule velocity_;
    ForceOverLifetimeModule force_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    bool awoke_ = false;
    double time_ = 0.0;  // playback time since Play
    // Emission history: (time of the emission, count), pruned past the lifetime.
    struct Burst {
        double at;
        double count;
    };
    std::vector<Burst> bursts_;
    double clock_ = 0.0;  // simulated seconds, for ageing particles
};

}  // namespace engine
