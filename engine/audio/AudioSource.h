// Audio sources and the listener. A source plays its clip (one main voice) and
// any number of one-shots over it; it is playing while any of its voices plays.
// Playback advances with real (unscaled) time × pitch, driven by the audio
// service (AudioSystem) once per frame.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy keeps the settings and the clip, and plays nothing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // ---- Settings ----
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the main voice.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    // Clamped to 0..3 (a pitch of 0 holds the voices where they are).
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    // A muted source goes on playing, silently.
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }
    // 0 flat, 1 fully positional; clamped to 0..1.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);
    // Plays the clip when the component is enabled (default true, as in the engine).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
    // Keeps playing while the listener is paused.
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool v) { ignoreListenerPause_ = v; }
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* g) { group_ = g; }
    // Distance range of a positional source (kept for callers; the mix-down is flat).
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d) { minDistance_ = d; }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d) { maxDistance_ = d; }

    // ---- Playback ----
    // Starts the clip from the beginning (stopping the main voice first). Without a
    // clip nothing plays. On a disabled source or inactive object: the warning
    // "Can not play a disabled audio source" and nothing plays.
    void Play();
    // Stops every voice (one-shots included) and rewinds.
    void Stop();
    // Holds every voice; isPlaying() reads false until UnPause or Play.
    void Pause();
    void UnPause();
    // Plays a clip once over whatever is playing, with volume × volumeScale; the
    // source's own clip is untouched. A null clip logs the error
    // "PlayOneShot was called with a null AudioClip." and does nothing.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // True while any voice plays (not while paused by Pause). The listener's global
    // pause does not change it.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Playback position of the main voice in seconds (0 when stopped).
    float time() const;
    // Moves the main voice (clamped to the clip).
    void SetTime(float seconds);
    int timeSamples() const;
    // Voices now playing (the main voice and the one-shots).
    int voiceCount() const;

    void OnEnable() override;
    void OnDisable() override;

    // ---- For the audio service ----
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0.0;  // seconds into the clip
        float volumeScale = 1.0f;
        bool oneShot = false;
    };
    const std::vector<Voice>& voices() const { return voices_; }
    // Advances every voice by real seconds × pitch (nothing while paused); voices
    // that reach their end stop (the main voice wraps when looping).
    void Advance(double realSeconds);
    // Adds what the voices play over the next out.size()/outChannels frames at the
    // output rate (volume × gain, linear resampling by pitch) into interleaved
    // output; changes nothing (Advance moves the voices). Muted sources, paused
    // sources and clips without loaded data add nothing.
    void MixInto(std::span<float> out, int outChannels, int outFrequency, float gain) const;
    // Live sources (enabled components on active objects) in the order they were
    // enabled.
    static const std::vector<AudioSource*>& Enabled();

private:
    Voice* MainVoice();
    const Voice* MainVoice() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    AudioMixerGroup* group_ = nullptr;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool paused_ = false;
    double pendingTime_ = 0.0;  // set by SetTime while stopped
    std::vector<Voice> voices_;
};

class AudioListener : public Component {
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = default;

    // Global pause of every source that does not ignore it: playback stands still.
    static bool pause();
    static void SetPause(bool p);
    // Global volume 0..1.
    static float volume();
    static void SetVolume(float v);
    // The first enabled listener on an active object, or nullptr.
    static AudioListener* Active();
};

}  // namespace engine
