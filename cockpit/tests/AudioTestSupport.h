// Shared pieces of the orbiter audio tests: a scene with the orbiter's audio
// component and silent clips of known lengths, and helpers that advance playback.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/AudioSourcesBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/World.h"

namespace KORV::Audio::testing {

using Setup::EAudioClips;
using Setup::ERadioClips;

// Every array gets a silent clip named after its sound, `seconds` long.
inline void GiveSilentClips(AudioSourcesBehaviour& b, double seconds = 1.0) {
    for (int i = 0; i < Setup::kAudioClipCount; ++i) {
        const auto c = static_cast<EAudioClips>(i);
        b.Clips(c)[0] = engine::AudioClip::WithLength(Setup::ToString(c), seconds);
    }
    for (int i = 0; i < Setup::kRadioClipCount; ++i) {
        const auto c = static_cast<ERadioClips>(i);
        b.Clips(c)[0] = engine::AudioClip::WithLength(Setup::ToString(c), seconds);
    }
}

// Names of the clips a source is playing, main voice first.
inline std::vector<std::string> Playing(const engine::AudioSource& s) {
    std::vector<std::string> names;
    for (const auto& v : s.voices()) names.push_back(v.clip ? v.clip->name() : "<null>");
    return names;
}

struct AudioScene {
    engine::World world;
    engine::Object& orbiter = world.CreateObject("Orbiter");
    AudioSourcesBehaviour* audio = nullptr;

    explicit AudioScene(double clipSeconds = 1.0) {
        AudioReplayFrame::Collect();  // entries left by an earlier test
        auto batch = world.DeferActivation();
        audio = &orbiter.AddComponent<AudioSourcesBehaviour>();
        GiveSilentClips(*audio, clipSeconds);
    }
    ~AudioScene() { AudioReplayFrame::Collect(); }

    AudioSourcesBehaviour& b() { return *audio; }
    engine::AudioSource& radio() { return *audio->SourceRadio; }

    // Advances every source by `seconds` in steps of `step`, servicing the queues after
    // each step as the frame hook does; returns the clips the radio started meanwhile.
    std::vector<std::string> Run(double seconds, double step = 0.05) {
        std::vector<std::string> started;
        const int steps = static_cast<int>(seconds / step + 0.5);
        for (int i = 0; i < steps; ++i) {
            for (engine::AudioSource* s : engine::AudioSource::Enabled()) s->Advance(step);
            const size_t before = radio().voices().size();
            audio->Update();
            if (radio().voices().size() > before) started.push_back(radio().voices().back().clip->name());
        }
        return started;
    }
};

}  // namespace KORV::Audio::testing
