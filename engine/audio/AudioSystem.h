// The audio service of a world. Made once after the World (and destroyed
// before it), it completes the clips' background loads and advances every
// enabled source and every mixer's transition in the loop's FrameStart phase by
// the frame's unscaled delta. Optionally it mixes
// what is audible (an enabled listener, the listener not paused, sources not
// muted) down into a WAV file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/World.h"

namespace engine {

class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();  // finishes a running mix-down
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // What the FrameStart phase runs.
    void Tick(double realSeconds);

    // ---- Mix-down ----
    // Starts collecting the mix at the rate and channel count (1 or 2). The file is
    // written by EndMixDown (or at destruction). False, with an error, for bad
    // settings or when a mix-down is running.
    bool BeginMixDown(std::filesystem::path file, int frequency = 48000, int channels = 2);
    // Writes the file (16-bit PCM); false with *error when it cannot be written.
    bool EndMixDown(std::string* error = nullptr);
    bool mixingDown() const { return mixing_; }
    // Frames mixed so far.
    int64_t mixedFrames() const { return static_cast<int64_t>(mix_.size()) / (mixChannels_ > 0 ? mixChannels_ : 1); }

private:
    World* world_;
    World::ServiceId service_ = -1;
    bool mixing_ = false;
    std::filesystem::path mixFile_;
    int mixFrequency_ = 48000;
    int mixChannels_ = 2;
    double mixCarry_ = 0.0;  // fraction of an output frame carried to the next tick
    std::vector<float> mix_;
};

}  // namespace engine
