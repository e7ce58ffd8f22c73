/*
 * Drives engine audio sources from component callbacks. The fades run as routines that change the
 * volume a little each frame and test the source's handle again after each wait, because the
 * source may be gone by then. The moving-part sound is a four-state machine: Update asks
 * CheckMovementDelta whether the part moved, and SwitchArmState changes clip and state together.
 * Collision sounds, and enable sounds on objects without a source, go to AudioPool. The pause
 * control works from a list taken in Start, so its pause does not reach sources created later.
 */
#include "shell/AudioBehaviours.h"

#include <algorithm>

#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "shell/AudioPool.h"

namespace ZELT::Audio {

using engine::Time;

// ---- AudioFadeBehaviour ----

void AudioFadeBehaviour::Awake() {
    if (!audioSource) audioSource = object().GetComponent<engine::AudioSource>();
}

void AudioFadeBehaviour::FadeAudioOutOverTime(float time) {
    if (audioSource) StartRoutine(FadeAudioOutOverTimeRoutine(time));
}

// The volume is the share of the time still left: 0.5 s into a 2 s fade it is 1.5 / 2 = 0.75. A
// time of 0 or less skips the loop, so t / s never divides by zero.
engine::Routine AudioFadeBehaviour::FadeAudioOutOverTimeRoutine(float t) {
    const float s = t;
    while (t > 0.0f) {
        if (!audioSource) co_return;
        audioSource->SetVolume(std::clamp(t / s, 0.0f, 1.0f));
        t -= Time::deltaTime();
        co_await engine::EndOfFrame{};
    }
    if (audioSource) audioSource->SetVolume(0.0f);
}

// ---- CollisionAudio ----

void CollisionAudio::Update() { timer -= Time::deltaTime(); }

void CollisionAudio::OnCollisionEnter(const engine::Collision& collision) {
    // The timer must fall below 0 before the next sound; at exactly 0 the collision is still
    // ignored.
    if (timer >= 0.0f || collision.contacts.empty()) return;
    timer = m_timeBetweenPlays;
    const engine::Vector3 point = collision.contacts.front().point;
    if (m_audioMode == AudioMode::AudioClip)
        AudioPool::PlayAtPosition(m_audioClip, point, 1.0f, 1.0f, 1.0f);
    else
        AudioPool::PlayAtPosition(m_randomSound, point);
}

// ---- HydraulicAudioBehaviour ----

void HydraulicAudioBehaviour::Awake() {
    if (!m_targetTransform) m_targetTransform = &transform();
    auto& source = m_targetTransform->object().AddComponent<engine::AudioSource>();
    source.SetPitch(pitch);
    source.SetVolume(volume);
    source.SetSpatialBlend(spatialBlend);
    m_audioSource = &source;
    Invoke(&HydraulicAudioBehaviour::SetStartVars, kStartVarsDelay);
}

void HydraulicAudioBehaviour::SetStartVars() {
    if (!m_targetTransform) return;
    previousPos = m_targetTransform->position();
    previousRot = m_targetTransform->rotation();
}

bool HydraulicAudioBehaviour::CheckMovementDelta() {
    // With the counter back at 0, Update lets one frame pass before it checks again, so movement
    // is measured on every second frame.
    frameCounter = 0;
    if (!m_targetTransform) return false;
    switch (checkType) {
        case DeltaType::Position: {
            const engine::Vector3 now = m_targetTransform->position();
            // The squared distance is compared: a threshold of 0.01 is passed beyond 0.1 units.
            // previousPos moves on only then, so slow movement adds up over several checks until
            // it counts.
            if ((now - previousPos).sqrMagnitude() <= startThreshold) return false;
            previousPos = now;
            return true;
        }
        case DeltaType::Rotation: {
            const engine::Quaternion now = m_targetTransform->rotation();
            // Yaw jumps between 360 and 0, so the difference is wrapped: going from 10 to 350
            // degrees gives -340, then 20.
            float d = previousRot.eulerAngles().y - now.eulerAngles().y;
            while (d > 180.0f) d -= 360.0f;
            while (d <= -180.0f) d += 360.0f;
            // The size of the turn counts, whichever way it goes.
            if (std::abs(d) <= startThreshold) return false;
            previousRot = now;
            return true;
        }
        case DeltaType::Script: return overrideVal > startThreshold;
    }
    return false;
}

void HydraulicAudioBehaviour::Update() {
    if (Time::timeSinceLevelLoad() < kCheckDelay) return;
    if (frameCounter <= 0) {
        ++frameCounter;
        return;
    }
    const bool moving = CheckMovementDelta();
    const bool sounding = m_audioSource && m_audioSource->isPlaying();
    switch (movementState) {
        case MovementState::Idle:
            if (moving) SwitchArmState(MovementState::Start);
            break;
        // The loop follows once the start clip has ended. Without a source, sounding is false and
        // the Moving state follows at the next check that still finds movement.
        case MovementState::Start:
            if (!moving)
                SwitchArmState(MovementState::End);
            else if (!sounding)
                SwitchArmState(MovementState::Moving);
            break;
        case MovementState::Moving:
            if (!moving) SwitchArmState(MovementState::End);
            break;
        // Movement during the end sound cuts it off and starts again. Once that sound is over the
        // state passes through Idle first, and a moving part starts at a later check.
        case MovementState::End:
            if (!sounding)
                SwitchArmState(MovementState::Idle);
            else if (moving)
                SwitchArmState(MovementState::Start);
            break;
    }
}

void HydraulicAudioBehaviour::SwitchArmState(MovementState newState) {
    // The loop flag is written for each clip because the source keeps the last one. Idle has no
    // clip and leaves the source stopped. The state changes even without a source, so the machine
    // runs on silently.
    if (engine::AudioSource* source = m_audioSource.get()) {
        source->Stop();
        const std::shared_ptr<engine::AudioClip>* clip = nullptr;
        bool loop = false;
        switch (newState) {
            case MovementState::Start: clip = &m_audioStart; break;
            case MovementState::Moving:
                clip = &m_audioLoop;
                loop = true;
                break;
            case MovementState::End: clip = &m_audioEnd; break;
            case MovementState::Idle: break;
        }
        if (clip) {
            source->SetClip(*clip);
            source->SetLoop(loop);
            source->Play();
        }
    }
    movementState = newState;
    frameCounter = 0;
}

// ---- PlayRandomSoundOnEnable ----

void PlayRandomSoundOnEnable::OnEnable() {
    if (!_randomSound) return;
    if (auto* source = object().GetComponent<engine::AudioSource>())
        _randomSound->PlayRandomSound(source);
    else
        AudioPool::PlayAtPosition(_randomSound, transform().position());
}

}  // namespace ZELT::Audio

// ---- AudioSourcePauseControl ----

using engine::Time;

void AudioSourcePauseControl::Start() {
    allSceneAudioSources.clear();
    for (engine::AudioSource* s : world().FindObjectsOfType<engine::AudioSource>()) allSceneAudioSources.push_back(s);
}

void AudioSourcePauseControl::PausePlayingAudioSources() {
    // Records of sources still paused by an earlier pause are kept: dropping them would leave
    // those sounds paused for ever, as they are no longer playing to be recorded again.
    std::erase_if(audioSourcesData, [](const AudioData& d) { return !d.audioSource || !d.audioSource->isPaused(); });
    for (const auto& handle : allSceneAudioSources) {
        engine::AudioSource* s = handle.get();
        if (!s || !s->isPlaying()) continue;
        audioSourcesData.push_back({handle, s->volume()});
        s->Pause();
    }
}

void AudioSourcePauseControl::ResumeAudioSources() {
    // The records stay in the list after a resume; the next pause drops those whose source is no
    // longer paused.
    for (const AudioData& d : audioSourcesData)
        if (d.audioSource) d.audioSource->UnPause();
}

void AudioSourcePauseControl::FadeInAudio(engine::AudioSource* source, float maxVolume, float fadeTime) {
    if (!source) return;
    StartRoutine(FadeIn(source, std::clamp(maxVolume, 0.0f, 1.0f), fadeTime));
}

void AudioSourcePauseControl::FadeOutAudio(engine::AudioSource* source, float fadeTime) {
    if (!source) return;
    StartRoutine(FadeOut(source, fadeTime));
}

engine::Routine AudioSourcePauseControl::FadeIn(engine::Handle<engine::AudioSource> source, float maxVolume,
                                                float fadeTime) {
    source->SetVolume(0.0f);
    source->UnPause();
    while (fadeTime > 0.0f && source && source->volume() < maxVolume) {
        const float step = Time::timeScale() == 0.0f ? Time::unscaledDeltaTime() : Time::deltaTime() / fadeTime;
        source->SetVolume(source->volume() + step);
        co_await engine::NextFrame{};
    }
    // The last step can overshoot, so the exact target is set at the end.
    if (source) source->SetVolume(maxVolume);
}

engine::Routine AudioSourcePauseControl::FadeOut(engine::Handle<engine::AudioSource> source, float fadeTime) {
    const float s = source->volume();
    while (fadeTime > 0.0f && source && source->volume() > 0.0f) {
        // While time runs, scaling by the starting volume makes the fade last fadeTime from any
        // level: from 0.8 over 2 s, a frame of 0.5 s takes off 0.5 × 0.8 / 2 = 0.2, so four such
        // frames reach 0.
        const float step = Time::timeScale() == 0.0f ? Time::unscaledDeltaTime() : Time::deltaTime() * s / fadeTime;
        source->SetVolume(source->volume() - step);
        co_await engine::NextFrame{};
    }
    if (!source) co_return;
    source->SetVolume(0.0f);
    source->Pause();
}
