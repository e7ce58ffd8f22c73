// The manager of the two looping sound channels that outlive scene changes: ambience and music.
// Each channel cross-fades between two sources when a new clip is asked for; both play at 0.6 at
// full volume. Instance() makes the manager on a persistent object "[AmbientAudioManager]" when
// there is none, except while the application is ending (then it makes nothing and returns none).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace ZELT::Audio {

class AmbientAudioManager : public engine::Component {
public:
    // Volume of a channel's current source once its fade has ended.
    static constexpr float kFullVolume = 0.6f;

    // One channel: two sources, one current, the other silent or fading out.
    class CrossFadeSource {
    public:
        engine::Handle<engine::AudioSource> m_source1;
        engine::Handle<engine::AudioSource> m_source2;
        // True while m_source1 is the current source.
        bool playingFirstSource = false;

        // On scaled time: the other source starts the clip at volume 0 and rises to 0.6 while the
        // current one falls to 0 and stops. A fade time of 0 or less completes at once.
        engine::Routine CrossFade(std::shared_ptr<engine::AudioClip> newClip, float fadeTime);
        // Pitch 0 on both sources when pausing (the channel stands still), 1 when resuming.
        void Pause(bool pause);
    };

    AmbientAudioManager() = default;
    AmbientAudioManager(const AmbientAudioManager&) = delete;
    ~AmbientAudioManager() override;

    // The live manager, made when there is none (not while the application is ending).
    static AmbientAudioManager* Instance();
    // The live manager or nullptr, making nothing.
    static AmbientAudioManager* Existing() { return instance_.get(); }

    // The channels, made on first use.
    CrossFadeSource& AmbientSource();
    CrossFadeSource& MusicSource();
    bool hasAmbientSource() const { return m_ambientSource.has_value(); }
    bool hasMusicSource() const { return m_musicSource.has_value(); }
    // Two looping children name + "_1" and name + "_2", each with a source that does not play when
    // enabled.
    CrossFadeSource CreateCrossFadeObjects(const std::string& name);

    // Stop the channel's running fade and start a cross-fade to the clip on the live manager.
    static void PlayNewAmbient(std::shared_ptr<engine::AudioClip> clip, float fadeTime);
    static void PlayNewMusic(std::shared_ptr<engine::AudioClip> clip, float fadeTime);
    // Each channel that exists: pitch 0 (pause) or 1 (resume).
    void PauseAll(bool pause);

    // The running fade of each channel (never cleared; stopping a finished one is harmless).
    inline static engine::RoutineHandle ambientRoutine;
    inline static engine::RoutineHandle musicRoutine;

    void Awake() override;
    void OnDestroy() override;

private:
    static void PlayNew(std::shared_ptr<engine::AudioClip> clip, float fadeTime, bool music);

    std::optional<CrossFadeSource> m_ambientSource;
    std::optional<CrossFadeSource> m_musicSource;
    inline static engine::Handle<AmbientAudioManager> instance_;
};

}  // namespace ZELT::Audio
