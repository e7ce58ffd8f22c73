/*
 * Plays short sounds through a small set of reused sources. The static plays look up the
 * registered pool and do nothing when there is none; the camera-relative member plays then need
 * the player camera before they take a source, place it and start it. GetSource is the one place
 * where the pool grows, and TakeActiveSource adds the test that the source's object is active. A
 * reused source keeps what its last sound set, so a play must write the settings it depends on.
 * CombineClips stands apart and needs no pool.
 */
#include "shell/AudioPool.h"

#include <algorithm>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/World.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/RandomSound.h"

namespace ZELT::Audio {

using engine::AudioClip;
using engine::AudioSource;
using engine::Vector3;

// The source list is left out, so a copied pool starts empty and grows its own sources instead of
// sharing the original's.
AudioPool::AudioPool(const AudioPool& other)
    : engine::Component(other), sourceTemplate(other.sourceTemplate), maxSources(other.maxSources) {}

void AudioPool::Awake() {
    // The list is sized once so that growing the pool never moves it.
    if (maxSources > 0) sourcePool_.reserve(static_cast<size_t>(maxSources));
}

void AudioPool::OnEnable() { instance_ = this; }

void AudioPool::OnDisable() {
    if (instance_.get() == this) instance_.Reset();
}

void AudioPool::RemapReferences(const engine::RemapTable& table) { table.Remap(sourceTemplate); }

AudioSource* AudioPool::GetSource() {
    // The scan starts at the front each time, so early sources are reused first and later ones are
    // made only when sounds overlap.
    for (const auto& pooled : sourcePool_) {
        AudioSource* source = pooled.get();
        if (source != nullptr && !source->isPlaying()) return source;
    }
    if (static_cast<int>(sourcePool_.size()) >= maxSources) return nullptr;
    engine::Object* original = sourceTemplate.get();
    if (original == nullptr) {
        engine::Log::Error("AudioPool on " + name() + ": no source template set");
        return nullptr;
    }
    engine::Object& copy = world().Instantiate(*original, &transform());
    AudioSource* source = copy.GetComponent<AudioSource>();
    if (source == nullptr) {
        engine::Log::Error("AudioPool on " + name() + ": the source template " + original->name() +
                           " has no audio source");
        // The unusable copy is destroyed and not listed; otherwise each further request would
        // leave one more object in the scene.
        world().Destroy(copy);
        return nullptr;
    }
    sourcePool_.emplace_back(source);
    return source;
}

AudioSource* AudioPool::TakeActiveSource() {
    AudioSource* source = GetSource();
    if (source == nullptr || !source->object().activeInHierarchy()) return nullptr;
    return source;
}

void AudioPool::Play(AudioSource& source, std::shared_ptr<AudioClip> clip) {
    source.SetClip(std::move(clip));
    source.Play();
}

void AudioPool::PlayAudioPositional(std::shared_ptr<AudioClip> clip, Vector3 position, float space) {
    if (AudioPool* pool = Instance()) pool->PlayPositional(std::move(clip), position, space);
}

void AudioPool::PlayAudioPositional(std::shared_ptr<AudioClip> clip, Vector3 position, float volume, float pitch,
                                    float space) {
    if (AudioPool* pool = Instance()) pool->PlayPositional(std::move(clip), position, volume, pitch, space);
}

void AudioPool::PlayPositional(std::shared_ptr<AudioClip> clip, Vector3 position, float space) {
    const engine::Transform* camera = PlayerReferenceHolder::Camera();
    // The camera is tested before a source is taken, because taking one may create a copy of the
    // template.
    if (camera == nullptr) return;
    AudioSource* source = TakeActiveSource();
    if (source == nullptr) return;
    const Vector3 head = camera->position();
    // Only the direction of the point matters, not its distance: with the head at (0, 0, 0), a
    // point at (10, 0, 0) puts the source at (3, 0, 0).
    source->transform().SetPosition(head + (position - head).normalized() * kPositionalDistance);
    source->SetSpatialBlend(space);
    Play(*source, std::move(clip));
}

void AudioPool::PlayPositional(std::shared_ptr<AudioClip> clip, Vector3 position, float volume, float pitch,
                               float space) {
    const engine::Transform* camera = PlayerReferenceHolder::Camera();
    if (camera == nullptr) return;
    AudioSource* source = TakeActiveSource();
    if (source == nullptr) return;
    const Vector3 head = camera->position();
    source->transform().SetPosition(head + (position - head).normalized() * kPositionalDistance);
    source->SetPitch(pitch);
    source->SetVolume(volume);
    source->SetSpatialBlend(space);
    Play(*source, std::move(clip));
}

void AudioPool::PlayAtPosition(std::shared_ptr<AudioClip> clip, Vector3 position, float volume, float pitch,
                               float spatialBlend) {
    (void)spatialBlend;  // always fully positional
    AudioPool* pool = Instance();
    if (pool == nullptr) return;
    AudioSource* source = pool->TakeActiveSource();
    if (source == nullptr) return;
    source->transform().SetPosition(position);
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetSpatialBlend(1.0f);
    source->Play();
}

void AudioPool::PlayAtPosition(const Data::RandomSound* randomSound, Vector3 position) {
    if (randomSound == nullptr || randomSound->clips.empty()) return;
    // The draws are separate statements because C++ leaves the evaluation order of call arguments
    // open; inside the call they could change places. They are made even without a pool, which is
    // looked up only in the form called below.
    std::shared_ptr<AudioClip> clip = randomSound->GetRandomClip();
    const float volume = randomSound->GetVolume();
    const float pitch = randomSound->GetPitch();
    PlayAtPosition(std::move(clip), position, volume, pitch, 1.0f);
}

void AudioPool::PlayAudioRandomSphere(const Data::RandomSound* randomSound, float radius) {
    if (AudioPool* pool = Instance()) pool->PlayAudioRandom3DSphere(randomSound, radius);
}

void AudioPool::PlayAudioRandom3DSphere(const Data::RandomSound* randomSound, float radius) {
    const engine::Transform* camera = PlayerReferenceHolder::Camera();
    if (camera == nullptr || randomSound == nullptr) return;
    AudioSource* source = GetSource();
    if (source == nullptr) return;
    source->transform().SetPosition(camera->position() + engine::Random::insideUnitSphere() * radius);
    randomSound->PlayRandomSound(source);
}

void AudioPool::PlayAudioRandomSphere(std::shared_ptr<AudioClip> clip, float radius) {
    (void)clip;
    (void)radius;
}

void AudioPool::PlayAudioRandom3DSphere(std::shared_ptr<AudioClip> clip, float radius) {
    (void)clip;
    (void)radius;
}

// Works in two passes with the same readable test: the first adds up the lengths and logs the
// clips left out, the second copies. Both must accept the same clips, or the samples would not
// match the length the new clip was created with.
std::shared_ptr<AudioClip> AudioPool::CombineClips(const std::shared_ptr<AudioClip>& firstClip,
                                                   const std::vector<std::shared_ptr<AudioClip>>* subsequentClips) {
    if (!firstClip) return nullptr;
    if (subsequentClips == nullptr || subsequentClips->empty()) return firstClip;

    const int channels = firstClip->channels();
    const int frequency = firstClip->frequency();
    // A clip's samples can be read when it holds loaded sample data. Only clips of the first
    // clip's channel count are joined: interleaved samples of another count would be read as the
    // wrong channels.
    auto readable = [channels](const AudioClip& clip) {
        return clip.channels() == channels && clip.hasSampleData() &&
               clip.loadState() == engine::AudioDataLoadState::Loaded;
    };
    // This counts samples over all channels, while samples() counts frames: 1000 stereo frames are
    // 2000 samples. Converting to size_t before the product keeps long clips from overflowing int.
    auto length = [](const AudioClip& clip) {
        return static_cast<size_t>(clip.samples()) * static_cast<size_t>(clip.channels());
    };

    size_t total = 0;
    auto measure = [&](const AudioClip& clip) {
        if (readable(clip)) {
            total += length(clip);
        } else {
            engine::Log::Error("Invalid Settings on " + clip.name());
        }
    };
    measure(*firstClip);
    for (const auto& clip : *subsequentClips)
        if (clip) measure(*clip);
    // This test must stay ahead of the division below: with a channel count of 0 the accepted
    // lengths are 0 too, so the function returns here.
    if (total == 0) return nullptr;

    // The joined clip is the one buffer: each clip's samples are written into it directly.
    const int frames = static_cast<int>(total / static_cast<size_t>(channels));
    // Two stereo clips of 1000 and 500 frames give a total of 3000 samples and so 1500 frames; the
    // second clip is written from frame 1000.
    std::shared_ptr<AudioClip> combined = AudioClip::Create("Combine", frames, channels, frequency);
    if (!combined) return nullptr;
    int offsetFrames = 0;
    auto append = [&](const AudioClip& clip) {
        if (!readable(clip)) return;
        const std::vector<float>& samples = clip.data();
        // The count is cut to the samples really held, so the span cannot reach past the vector.
        // The offset still advances by the whole clip, which keeps later clips at their measured
        // places.
        const size_t n = std::min(length(clip), samples.size());
        combined->SetData(std::span<const float>(samples.data(), n), offsetFrames);
        offsetFrames += clip.samples();
    };
    append(*firstClip);
    for (const auto& clip : *subsequentClips)
        if (clip) append(*clip);
    return combined;
}

}  // namespace ZELT::Audio
