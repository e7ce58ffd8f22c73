// Audio mixers: groups that sources route to, snapshots (named sets of
// parameter values) with timed transitions, and exposed parameters that scripts
// set (overriding the snapshots until cleared).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer* mixer, std::string name) : mixer_(mixer), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    // Group volume in decibels (0: unchanged); applied by the mix-down.
    float volumeDb() const { return volumeDb_; }
    void SetVolumeDb(float db) { volumeDb_ = db; }

private:
    AudioMixer* mixer_;
    std::string name_;
    float volumeDb_ = 0.0f;
};

class AudioMixerSnapshot {
public:
    AudioMixerSnapshot(AudioMixer* mixer, std::string name) : mixer_(mixer), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    // Values of exposed parameters in this snapshot (others keep their value).
    std::map<std::string, float>& values() { return values_; }
    const std::map<std::string, float>& values() const { return values_; }
    // Moves the mixer to this snapshot over the seconds of real time (at once for 0).
    void TransitionTo(float seconds);

private:
    AudioMixer* mixer_;
    std::string name_;
    std::map<std::string, float> values_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    explicit AudioMixer(std::string name);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }

    // ---- Groups ("Master" exists from the start) ----
    AudioMixerGroup& AddGroup(std::string name);
    AudioMixerGroup* FindGroup(const std::string& name);
    AudioMixerGroup& master() { return *groups_.front(); }
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // ---- Exposed parameters ----
    void ExposeParameter(const std::string& name, float defaultValue);
    // False for a name that is not exposed (nothing changes).
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Returns the parameter to snapshot control.
    bool ClearFloat(const std::string& name);

    // ---- Snapshots (the first one added is where the mixer starts) ----
    AudioMixerSnapshot& AddSnapshot(std::string name);
    AudioMixerSnapshot* FindSnapshot(const std::string& name);
    // The snapshot last transitioned to (nullptr when there is none).
    AudioMixerSnapshot* currentSnapshot() const { return current_; }
    bool inTransition() const { return transitionLeft_ > 0.0; }

    // Advances a running transition by real seconds (the audio service calls it).
    void Advance(double realSeconds);
    // Every live mixer, in creation order (for the audio service).
    static std::vector<AudioMixer*> LiveMixers();

private:
    friend class AudioMixerSnapshot;
    void StartTransition(AudioMixerSnapshot& to, float seconds);

    struct Param {
        float value = 0.0f;      // snapshot-driven value
        float override_ = 0.0f;  // value set by SetFloat
        bool overridden = false;
        float from = 0.0f;  // transition start
    };
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    std::map<std::string, Param> params_;
    AudioMixerSnapshot* current_ = nullptr;
    double transitionLength_ = 0.0;
    double transitionLeft_ = 0.0;
};

}  // namespace engine
