/*
 * Models particles as dated bursts of a count, not as single particles. Play, Pause, Clear and
 * Stop go through ForEach to their Self methods; Update passes the frame time to Simulate, which
 * advances the clocks, adds a burst and calls Prune. clock_ only grows and dates the bursts, while
 * time_ is the playback position that starting and stopping reset, so live particles keep ageing
 * correctly across a restart.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace engine {

void ParticleSystem::ForEach(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    for (ParticleSystem* ps : object().GetComponentsInChildren<ParticleSystem>(true)) (ps->*fn)();
}

void ParticleSystem::Play(bool withChildren) { ForEach(withChildren, &ParticleSystem::PlaySelf); }
void ParticleSystem::Pause(bool withChildren) { ForEach(withChildren, &ParticleSystem::PauseSelf); }
void ParticleSystem::Clear(bool withChildren) { ForEach(withChildren, &ParticleSystem::ClearSelf); }
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, behavior == ParticleSystemStopBehavior::StopEmitting ? &ParticleSystem::StopSelf
                                                                               : &ParticleSystem::StopAndClearSelf);
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Playing && emitting_) return;
    // Only a paused system resumes where it was; a start or restart rewinds, so the start delay
    // applies again.
    if (state_ != State::Paused) time_ = 0.0;
    state_ = State::Playing;
    emitting_ = true;
}

void ParticleSystem::StopSelf() {
    if (state_ == State::Stopped) return;
    emitting_ = false;
    time_ = 0.0;
    // Prune moves only a Playing, non-emitting system to Stopped, so both fields must be set
    // before the call. With nothing alive it stops at once.
    state_ = State::Playing;  // until the live particles have died
    Prune();
}

void ParticleSystem::StopAndClearSelf() {
    emitting_ = false;
    time_ = 0.0;
    bursts_.clear();
    state_ = State::Stopped;
}

void ParticleSystem::PauseSelf() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::ClearSelf() {
    bursts_.clear();
    Prune();
}

void ParticleSystem::Prune() {
    // The lifetime is read now, not stored per burst, so changing it also affects particles
    // already emitted.
    const double life = std::max(0.0f, main_.startLifetime.constant());
    bursts_.erase(std::remove_if(bursts_.begin(), bursts_.end(), [&](const Burst& b) { return clock_ - b.at >= life; }),
                  bursts_.end());
    if (state_ == State::Playing && !emitting_ && bursts_.empty()) state_ = State::Stopped;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) bursts_.push_back({clock_, static_cast<double>(count)});
}

int ParticleSystem::particleCount() const {
    const double life = std::max(0.0f, main_.startLifetime.constant());
    double n = 0.0;
    for (const Burst& b : bursts_)
        if (clock_ - b.at < life) n += b.count;
    // The small addition absorbs rounding: ten bursts of 0.1 sum to just under 1 and would floor
    // to 0. maxParticles caps this result only, not the stored bursts.
    return std::min(main_.maxParticles, static_cast<int>(std::floor(n + 1e-9)));
}

void ParticleSystem::OnEnable() {
    if (!awoke_) {
        awoke_ = true;
        if (main_.playOnAwake) PlaySelf();
    }
}

void ParticleSystem::Update() { Simulate(main_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float deltaSeconds) {
    if (state_ == State::Paused) return;
    const double dt = static_cast<double>(deltaSeconds) * main_.simulationSpeed;
    if (dt <= 0.0) return;
    clock_ += dt;
    if (state_ == State::Playing && emitting_) {
        const double before = time_;
        time_ += dt;
        const double delay = std::max(0.0f, main_.startDelay.constant());
        const double end = delay + main_.duration;
        // Emission covers only the part of the step after the delay: a step from 0.9 to 1.1 with
        // delay 1 emits for 0.1 s.
        double emitFor = std::max(0.0, time_ - std::max(before, delay));
        double emittedAt = clock_;  // when this step's emission ended
        if (!main_.loop) {
            emitFor = std::max(0.0, std::min(time_, end) - std::max(before, delay));
            // Backdates the burst to the end of the duration: if a step ends 0.2 s past it, the
            // particles are already 0.2 s old.
            emittedAt = clock_ - (time_ - std::min(time_, end));
            if (time_ >= end) emitting_ = false;  // plays on until the particles die
        } else if (main_.duration > 0.0f && time_ >= end) {
            // Wraps to the end of the delay, so the delay runs once: delay 1, duration 5, time 6.2
            // gives 1.2.
            time_ = delay + std::fmod(time_ - delay, static_cast<double>(main_.duration));
        }
        const double count = emitFor * std::max(0.0f, emission_.rateOverTime.constant());
        if (emission_.enabled && count > 0.0) bursts_.push_back({emittedAt, count});
    }
    Prune();
}

}  // namespace engine
