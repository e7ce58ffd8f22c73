/*
 * Keeps parameter values that snapshots drive over time and scripts can override. StartTransition
 * picks the target snapshot and Advance blends the parameters towards it, so a timed transition
 * stands still unless Advance keeps being called. SetFloat writes to a separate slot, so the blend
 * goes on beneath an override and ClearFloat reveals where it has got to.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<AudioMixer*>& Mixers() {
    static std::vector<AudioMixer*> mixers;
    return mixers;
}
}  // namespace

void AudioMixerSnapshot::TransitionTo(float seconds) { mixer_->StartTransition(*this, seconds); }

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, "Master"));
    Mixers().push_back(this);
}

AudioMixer::~AudioMixer() {
    auto& m = Mixers();
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

// Returns a copy, so creating or destroying a mixer does not disturb a caller's loop; the pointers
// do not keep mixers alive.
std::vector<AudioMixer*> AudioMixer::LiveMixers() { return Mixers(); }

AudioMixerGroup& AudioMixer::AddGroup(std::string name) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, std::move(name)));
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) {
    for (auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

void AudioMixer::ExposeParameter(const std::string& name, float defaultValue) {
    Param& p = params_[name];
    p.value = defaultValue;
    p.from = defaultValue;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    it->second.override_ = value;
    it->second.overridden = true;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    value = it->second.overridden ? it->second.override_ : it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    it->second.overridden = false;
    return true;
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string name) {
    snapshots_.push_back(std::make_unique<AudioMixerSnapshot>(this, std::move(name)));
    // The parameters do not change here; they take this snapshot's values at the next Advance.
    if (!current_) current_ = snapshots_.front().get();
    return *snapshots_.back();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) {
    for (auto& s : snapshots_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void AudioMixer::StartTransition(AudioMixerSnapshot& to, float seconds) {
    current_ = &to;
    // Starting from the present value lets a transition that interrupts another carry on from the
    // partial blend without a jump.
    for (auto& [name, p] : params_) p.from = p.value;
    transitionLength_ = seconds > 0.0f ? seconds : 0.0;
    transitionLeft_ = transitionLength_;
    Advance(0.0);
}

void AudioMixer::Advance(double realSeconds) {
    if (!current_) return;
    if (transitionLeft_ > 0.0) transitionLeft_ = std::max(0.0, transitionLeft_ - realSeconds);
    // Going from -20 to 0 over 2 seconds, after 0.5 seconds 1.5 are left, t is 0.25 and the value
    // is -15. Once the time has run out t stays 1, so later edits to the current snapshot still
    // come through.
    const double t = transitionLength_ > 0.0 ? 1.0 - transitionLeft_ / transitionLength_ : 1.0;
    for (auto& [name, p] : params_) {
        auto it = current_->values().find(name);
        if (it == current_->values().end()) continue;
        p.value = static_cast<float>(p.from + (it->second - p.from) * t);
    }
}

}  // namespace engine
