// A sound asset: clips to choose from, volume and pitch ranges and a spatial blend. One random
// clip is played with a random volume and pitch. Draws use the engine's process-wide generator,
// so runs with the same start value repeat.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
}

namespace ZELT::Data {

class RandomSound {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // Minimum and maximum, both included.
    engine::Vector2 volumeRange{1.0f, 1.0f};
    engine::Vector2 pitchRange{1.0f, 1.0f};
    float spatialBlend = 1.0f;

    // A clip at a uniformly drawn index; none (and no draw) when there are no clips.
    std::shared_ptr<engine::AudioClip> GetRandomClip() const;
    float GetVolume() const;
    float GetPitch() const;
    // Sets a random volume, then a random pitch, the spatial blend and looping off on the source;
    // then, when the source's object is active, plays a random clip once over it (the source's
    // own clip stays). Without clips nothing is played.
    void PlayRandomSound(engine::AudioSource* source) const;
};

}  // namespace ZELT::Data
