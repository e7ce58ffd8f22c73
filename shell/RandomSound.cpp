/*
 * Draws a clip, a volume and a pitch at random and plays them on a source the caller supplies.
 */
#include "shell/RandomSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/runtime/Object.h"

namespace ZELT::Data {

std::shared_ptr<engine::AudioClip> RandomSound::GetRandomClip() const {
    if (clips.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: with 3 clips the index is 0, 1 or
    // 2.
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

float RandomSound::GetVolume() const { return engine::Random::Range(volumeRange.x, volumeRange.y); }

float RandomSound::GetPitch() const { return engine::Random::Range(pitchRange.x, pitchRange.y); }

void RandomSound::PlayRandomSound(engine::AudioSource* source) const {
    if (source == nullptr) return;
    source->SetVolume(GetVolume());
    source->SetPitch(GetPitch());
    source->SetSpatialBlend(spatialBlend);
    source->SetLoop(false);
    // Volume, pitch, blend and looping are set by now, even if nothing plays.
    if (!source->object().activeInHierarchy() || clips.empty()) return;
    source->PlayOneShot(GetRandomClip());
}

}  // namespace ZELT::Data
