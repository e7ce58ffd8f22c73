/*
 * Keeps one world's sound in step with real time. A FrameStart service hands the frame's delta to
 * Tick, which finishes clip loads, advances the mixers, appends a block to a running mix-down and
 * then advances the world's sources. BeginMixDown and EndMixDown bracket a recording: its samples
 * gather in mix_ and reach the disk only when it ends, so memory grows with its length.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
std::vector<AudioSystem*>& Live() {
    static std::vector<AudioSystem*> live;
    return live;
}
}  // namespace

AudioSystem::AudioSystem(World& world) : world_(&world) {
    service_ = world_->AddService(LoopPhase::FrameStart, [this] { Tick(Time::unscaledDeltaTime()); });
    Live().push_back(this);
}

AudioSystem::~AudioSystem() {
    if (mixing_) {
        std::string error;
        if (!EndMixDown(&error)) Log::Error("Audio mix-down: " + error);
    }
    // The service's lambda holds this pointer, so the service has to go before the object does.
    world_->RemoveService(service_);
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// The newest system still alive, or null when there is none.
AudioSystem* AudioSystem::Current() {
    auto& live = Live();
    return live.empty() ? nullptr : live.back();
}

void AudioSystem::Tick(double realSeconds) {
    // Background clip loads requested since the last frame start are seen done here.
    AudioClip::FinishBackgroundLoads();
    // Written as a negation so that NaN is turned away along with zero and negative deltas.
    if (!(realSeconds > 0.0)) return;
    for (AudioMixer* m : AudioMixer::LiveMixers()) m->Advance(realSeconds);

    std::vector<AudioSource*> sources;
    for (AudioSource* s : AudioSource::Enabled())
        if (&s->world() == world_) sources.push_back(s);
    const bool listenerPaused = AudioListener::pause();

    if (mixing_) {
        // At 8000 Hz and 1/60 s a tick is worth 133.33 frames: three ticks give 133, 134 and 133,
        // with carries of 0.33, -0.33 and 0.
        const double exact = realSeconds * mixFrequency_ + mixCarry_;
        // Rounded, with the remainder carried (it may be negative), so that the
        // total stays within half a frame of the real time however the deltas fall.
        const auto frames = static_cast<size_t>(std::max(0.0, std::round(exact)));
        mixCarry_ = exact - static_cast<double>(frames);
        const size_t start = mix_.size();
        // The new samples start as zeros, so without an active listener the file still gets
        // silence of the right length.
        mix_.resize(start + frames * static_cast<size_t>(mixChannels_), 0.0f);
        std::span<float> block(mix_.data() + start, frames * static_cast<size_t>(mixChannels_));
        if (AudioListener::Active()) {
            const float master = AudioListener::volume();
            for (const AudioSource* s : sources) {
                if (listenerPaused && !s->ignoreListenerPause()) continue;
                float gain = master;
                if (const AudioMixerGroup* g = s->outputAudioMixerGroup()) {
                    gain *= std::pow(10.0f, g->volumeDb() / 20.0f);
                    // Decibels become a factor, -20 dB being 0.1. The master's is applied on top
                    // for other groups only, or the master group would count twice.
                    if (g->audioMixer() && g != &g->audioMixer()->master())
                        gain *= std::pow(10.0f, g->audioMixer()->master().volumeDb() / 20.0f);
                }
                s->MixInto(block, mixChannels_, mixFrequency_, gain);
            }
        }
    }

    // Sources move on only after the mixing, so the block begins at the position they held before
    // this tick.
    for (AudioSource* s : sources) {
        if (listenerPaused && !s->ignoreListenerPause()) continue;
        s->Advance(realSeconds);
    }
}

bool AudioSystem::BeginMixDown(std::filesystem::path file, int frequency, int channels) {
    if (mixing_) {
        Log::Error("Audio mix-down: already running");
        return false;
    }
    if (frequency < 8000 || frequency > 192000 || (channels != 1 && channels != 2) || file.empty()) {
        Log::Error("Audio mix-down: bad settings (" + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
                   " channels)");
        return false;
    }
    mixing_ = true;
    mixFile_ = std::move(file);
    mixFrequency_ = frequency;
    mixChannels_ = channels;
    mixCarry_ = 0.0;
    mix_.clear();
    return true;
}

bool AudioSystem::EndMixDown(std::string* error) {
    if (!mixing_) {
        if (error) *error = "no mix-down is running";
        return false;
    }
    // Reset before the write, so even a failed write ends the mix-down and drops its samples.
    mixing_ = false;
    const bool ok = WriteWav16(mixFile_, mix_, mixChannels_, mixFrequency_, error);
    mix_.clear();
    mix_.shrink_to_fit();
    return ok;
}

}  // namespace engine
