// Small sound components placed on scene objects: a fade-out, a collision sound through the
// audio pool, the start/loop/end sounds of a moving machine part, a random sound on enable and
// a scene-wide pause and resume with volume fades.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "shell/RandomSound.h"

namespace ZELT::Audio {

// Fades a source out over a time; the source keeps playing at volume 0.
class AudioFadeBehaviour : public engine::Component {
public:
    // Left empty, the source on the same object, taken when the component is created.
    engine::Handle<engine::AudioSource> audioSource;

    void Awake() override;
    void FadeAudioOutOverTime(float time);

private:
    engine::Routine FadeAudioOutOverTimeRoutine(float t);
};

// A sound at the first contact point of a collision, at most one per m_timeBetweenPlays.
class CollisionAudio : public engine::Component {
public:
    enum class AudioMode { AudioClip = 0, RandomSound = 1 };

    AudioMode m_audioMode = AudioMode::AudioClip;
    std::shared_ptr<engine::AudioClip> m_audioClip;
    const Data::RandomSound* m_randomSound = nullptr;
    float m_timeBetweenPlays = 0.25f;
    float timer = 0.0f;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

// Start, loop and end sounds of a moving part, by position, yaw or an outside measure.
class HydraulicAudioBehaviour : public engine::Component {
public:
    enum class MovementState { Idle = 0, Start = 1, Moving = 2, End = 3 };
    enum class DeltaType { Position = 0, Rotation = 1, Script = 2 };

    // Movement checks begin this long after the scene loaded; the reference pose is taken
    // kStartVarsDelay after creation.
    static constexpr float kCheckDelay = 0.5f;
    static constexpr float kStartVarsDelay = 0.4f;

    float startThreshold = 0.0f;
    float spatialBlend = 1.0f;
    float volume = 1.0f;
    float pitch = 1.0f;
    std::shared_ptr<engine::AudioClip> m_audioStart;
    std::shared_ptr<engine::AudioClip> m_audioLoop;
    std::shared_ptr<engine::AudioClip> m_audioEnd;
    float overrideVal = 0.0f;
    engine::Handle<engine::Transform> m_targetTransform;
    engine::Handle<engine::AudioSource> m_audioSource;
    MovementState movementState = MovementState::Idle;
    DeltaType checkType = DeltaType::Position;
    engine::Vector3 previousPos{};
    engine::Quaternion previousRot = engine::Quaternion::identity();
    int frameCounter = 0;

    void Awake() override;
    void Update() override;
    void SetStartVars();
    // True when the part moved past the threshold since the reference pose.
    bool CheckMovementDelta();
    void SwitchArmState(MovementState newState);
};

// A random sound each time the object is enabled: over its own source, else through the pool.
class PlayRandomSoundOnEnable : public engine::Component {
public:
    const Data::RandomSound* _randomSound = nullptr;

    void OnEnable() override;
};

}  // namespace ZELT::Audio

// Pauses and resumes the sounds that were active in the loaded scenes when it started.
class AudioSourcePauseControl : public engine::Component {
public:
    struct AudioData {
        engine::Handle<engine::AudioSource> audioSource;
        float cashedStartVolume = 0.0f;
    };

    std::vector<engine::Handle<engine::AudioSource>> allSceneAudioSources;
    std::vector<AudioData> audioSourcesData;

    void Start() override;
    void PausePlayingAudioSources();
    void ResumeAudioSources();
    // maxVolume is clamped to 0..1; a fade of 0 s or less jumps to its end.
    void FadeInAudio(engine::AudioSource* source, float maxVolume, float fadeTime);
    void FadeOutAudio(engine::AudioSource* source, float fadeTime);

private:
    engine::Routine FadeIn(engine::Handle<engine::AudioSource> source, float maxVolume, float fadeTime);
    engine::Routine FadeOut(engine::Handle<engine::AudioSource> source, float fadeTime);
};
