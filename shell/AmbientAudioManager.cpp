/*
 * Plays looping clips by fading between paired sources, with each fade running as a routine on one
 * persistent component. A request to play goes through Instance(), stops the channel's running
 * fade, builds the channel if needed and starts a new fade. The component registers itself in
 * Awake and clears the entry in OnDestroy, so a later request can make another.
 */
#include "shell/AmbientAudioManager.h"

#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace ZELT::Audio {

using engine::AudioSource;

engine::Routine AmbientAudioManager::CrossFadeSource::CrossFade(std::shared_ptr<engine::AudioClip> newClip,
                                                                float fadeTime) {
    AudioSource* oldSource = playingFirstSource ? m_source1.get() : m_source2.get();
    AudioSource* newSource = playingFirstSource ? m_source2.get() : m_source1.get();
    // Flipped before the first wait, so a fade stopped midway still leaves the flag on the source
    // that was coming in.
    playingFirstSource = !playingFirstSource;
    // A source may be destroyed while the routine waits for a frame; the handles are therefore
    // tested again at each use.
    engine::Handle<AudioSource> oldHandle(oldSource);
    engine::Handle<AudioSource> newHandle(newSource);
    if (newSource != nullptr) {
        newSource->SetVolume(0.0f);
        newSource->SetClip(std::move(newClip));
        newSource->Play();
    }
    float t = 0.0f;
    // With a fade time of 2 and t = 0.5 the new source is at 0.15 and the old at 0.45. A time of 0
    // or less skips the loop, and with it the division.
    while (t < fadeTime) {
        if (newHandle) newHandle->SetVolume(t / fadeTime * kFullVolume);
        if (oldHandle) oldHandle->SetVolume((1.0f - t / fadeTime) * kFullVolume);
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    // The last pass of the loop has t below fadeTime, so the exact end volumes are set here.
    if (newHandle) newHandle->SetVolume(kFullVolume);
    if (oldHandle) {
        oldHandle->SetVolume(0.0f);
        oldHandle->Stop();
    }
}

// Only the pitch changes; a running fade keeps moving the volumes.
void AmbientAudioManager::CrossFadeSource::Pause(bool pause) {
    const float pitch = pause ? 0.0f : 1.0f;
    if (m_source1) m_source1->SetPitch(pitch);
    if (m_source2) m_source2->SetPitch(pitch);
}

AmbientAudioManager::~AmbientAudioManager() = default;

AmbientAudioManager* AmbientAudioManager::Instance() {
    if (AmbientAudioManager* live = instance_.get()) return live;
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr || world->isQuitting()) return nullptr;
    engine::Object& holder = world->CreateObject("[AmbientAudioManager]");
    // Adding the component has to run Awake, which sets instance_, before the return below reads
    // it.
    holder.AddComponent<AmbientAudioManager>();
    world->MarkPersistent(holder);
    return instance_.get();
}

void AmbientAudioManager::Awake() { instance_ = this; }

void AmbientAudioManager::OnDestroy() { instance_.Reset(); }

AmbientAudioManager::CrossFadeSource AmbientAudioManager::CreateCrossFadeObjects(const std::string& name) {
    CrossFadeSource channel;
    for (int i = 1; i <= 2; ++i) {
        engine::Object& child = world().CreateObject(name + "_" + std::to_string(i), &transform());
        AudioSource& source = child.AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetLoop(true);
        (i == 1 ? channel.m_source1 : channel.m_source2) = &source;
    }
    return channel;
}

AmbientAudioManager::CrossFadeSource& AmbientAudioManager::AmbientSource() {
    if (!m_ambientSource) m_ambientSource = CreateCrossFadeObjects("AmbientSource");
    return *m_ambientSource;
}

AmbientAudioManager::CrossFadeSource& AmbientAudioManager::MusicSource() {
    if (!m_musicSource) m_musicSource = CreateCrossFadeObjects("MusicSource");
    return *m_musicSource;
}

void AmbientAudioManager::PlayNew(std::shared_ptr<engine::AudioClip> clip, float fadeTime, bool music) {
    AmbientAudioManager* manager = Instance();
    if (manager == nullptr) return;
    engine::RoutineHandle& running = music ? musicRoutine : ambientRoutine;
    // Two fades on one channel would both write the same volumes each frame.
    if (running.IsRunning()) manager->StopRoutine(running);
    CrossFadeSource& channel = music ? manager->MusicSource() : manager->AmbientSource();
    // The routine keeps using this channel object, which stays in place inside the manager's
    // optional.
    running = manager->StartRoutine(channel.CrossFade(std::move(clip), fadeTime));
}

void AmbientAudioManager::PlayNewAmbient(std::shared_ptr<engine::AudioClip> clip, float fadeTime) {
    PlayNew(std::move(clip), fadeTime, false);
}

void AmbientAudioManager::PlayNewMusic(std::shared_ptr<engine::AudioClip> clip, float fadeTime) {
    PlayNew(std::move(clip), fadeTime, true);
}

void AmbientAudioManager::PauseAll(bool pause) {
    if (m_ambientSource) m_ambientSource->Pause(pause);
    if (m_musicSource) m_musicSource->Pause(pause);
}

}  // namespace ZELT::Audio
