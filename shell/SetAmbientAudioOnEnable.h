// Switches the ambience or music channel of the ambient manager each time its object is enabled.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Component.h"

namespace ZELT::Audio {

enum class AudioTrackChannel { Ambience = 0, Music = 1 };

struct AudioChange {
    AudioTrackChannel trackChannel = AudioTrackChannel::Ambience;
    std::shared_ptr<engine::AudioClip> newClip;
    float fadeTime = 0.0f;
};

class SetAmbientAudioOnEnable : public engine::Component {
public:
    // Applied in order.
    std::vector<AudioChange> newAudio;

    void OnEnable() override;
};

}  // namespace ZELT::Audio
