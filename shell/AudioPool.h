// The scene's pool of reusable audio sources for short sounds, flat or positional. Sources are
// copies of a template object (which carries the audio source whose other settings every pooled
// source inherits), made only when every existing one is busy, at most maxSources, and reused
// afterwards: once grown, a play allocates nothing.
//
// The static plays use the pool enabled last. A pool clears that static only when it is the
// registered one, so the unload of an old scene leaves the next scene's pool in place.
// Camera-relative plays need the player camera of PlayerReferenceHolder; without it they play
// nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"

namespace ZELT::Data {
class RandomSound;
}

namespace ZELT::Audio {

class AudioPool : public engine::Component {
public:
    // Distance from the player camera of a positional play toward its point.
    static constexpr float kPositionalDistance = 3.0f;

    // Set by the scene builder: a template object carrying one audio source.
    engine::Handle<engine::Object> sourceTemplate;
    int maxSources = 20;

    AudioPool() = default;
    AudioPool(const AudioPool& other);

    // The pool enabled last, or nullptr.
    static AudioPool* Instance() { return instance_.get(); }

    // The first pooled source that is not playing; else a new copy of the template while the pool
    // holds fewer than maxSources; else nullptr (the request is dropped).
    engine::AudioSource* GetSource();
    const std::vector<engine::Handle<engine::AudioSource>>& sourcePool() const { return sourcePool_; }

    // 3 m from the player camera toward the point, with the spatial blend `space`. Volume and
    // pitch stay as the source's last use left them (first form) or are set (second form).
    static void PlayAudioPositional(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float space);
    static void PlayAudioPositional(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume,
                                    float pitch, float space);
    void PlayPositional(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float space);
    void PlayPositional(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume, float pitch,
                        float space);

    // At the point itself, fully positional (every caller passes 1 as the blend).
    static void PlayAtPosition(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume,
                               float pitch, float spatialBlend);
    // A random clip, then a random volume, then a random pitch of the asset; nothing without clips.
    static void PlayAtPosition(const Data::RandomSound* randomSound, engine::Vector3 position);

    // At the player camera plus a random point of the ball of that radius, through the asset's
    // PlayRandomSound.
    static void PlayAudioRandomSphere(const Data::RandomSound* randomSound, float radius);
    void PlayAudioRandom3DSphere(const Data::RandomSound* randomSound, float radius);
    // The plain-clip forms play nothing.
    static void PlayAudioRandomSphere(std::shared_ptr<engine::AudioClip> clip, float radius);
    void PlayAudioRandom3DSphere(std::shared_ptr<engine::AudioClip> clip, float radius);

    // Joins the clips' samples into a new clip "Combine" with the first clip's channel count and
    // frequency. Without further clips the first clip itself comes back; none without a first
    // clip or when no samples could be read. A clip whose samples cannot be read, or whose
    // channel count differs from the first clip's (its samples would be misread), is left out
    // with the engine log line "Invalid Settings on " + its name.
    static std::shared_ptr<engine::AudioClip> CombineClips(
        const std::shared_ptr<engine::AudioClip>& firstClip,
        const std::vector<std::shared_ptr<engine::AudioClip>>* subsequentClips);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    // A free source on an active object, else nullptr.
    engine::AudioSource* TakeActiveSource();
    void Play(engine::AudioSource& source, std::shared_ptr<engine::AudioClip> clip);

    std::vector<engine::Handle<engine::AudioSource>> sourcePool_;
    inline static engine::Handle<AudioPool> instance_;
};

}  // namespace ZELT::Audio
