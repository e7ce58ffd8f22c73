// Audio clips: interleaved float samples (read from a WAV file, made in memory,
// or silence of a stated length), or a length only (no samples at all). A clip
// read from a file or made as silence can drop its sample data and load it
// again; a clip marked load-in-background loads on a worker thread.
//
// Background loads: LoadAudioData on such a clip puts it in the Loading state
// and hands the read to the task pool. The clip stays Loading until the next
// frame start (AudioSystem's FrameStart phase, or FinishBackgroundLoads called
// by hand), which waits for the read, so a load requested in one frame is seen
// done, Loaded or Failed, at the start of the next one on every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // Silent samples in memory (loaded). Channels 1..8, frequency 1..384000 and a
    // non-negative length, else nullptr with an error.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    // A clip with a length only: no sample data (it plays silence for its length).
    static std::shared_ptr<AudioClip> WithLength(std::string name, double seconds, int channels = 1,
                                                 int frequency = 44100);
    // Silence with sample data (loaded): the stand-in of a sound whose file is
    // absent. Unloading drops the samples and loading makes them again. Bad
    // settings as for Create (and a non-finite or negative length) give nullptr.
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds, int channels = 1, int frequency = 8000);
    // PCM WAV (8, 16, 24 or 32-bit integer, 32-bit float; any channel count up to 8).
    // With preload the samples are read now; otherwise only the header is read and
    // LoadAudioData reads them. nullptr with *error when the file is missing or
    // not a supported WAV file. The clip is named after the file's stem.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, bool preload = true,
                                              std::string* error = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // Sample frames (samples per channel).
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0; }

    // Length-only clips never have sample data.
    bool hasSampleData() const { return !lengthOnly_; }
    AudioDataLoadState loadState() const { return state_; }
    bool preloadAudioData() const { return preload_; }
    bool loadInBackground() const { return background_; }
    void SetLoadInBackground(bool on) { background_ = on; }
    // Reads the samples again from the file, or makes the silence again: at once,
    // or on a worker for a load-in-background clip. True when the clip is loaded
    // after the call, or loading in the background; a clip made in memory is
    // always loaded.
    bool LoadAudioData();
    // Drops the samples of a file or silent clip (memory clips keep theirs:
    // nothing to reload them from). A clip still loading is left alone. True
    // when the clip is unloaded after the call.
    bool UnloadAudioData();
    // Completes every background load requested so far (waiting for the ones
    // still reading) and returns how many clips it completed. Main thread only.
    static int FinishBackgroundLoads();
    // Background loads requested and not completed yet.
    static int PendingBackgroundLoads();

    // Interleaved samples from the frame offset; false (and nothing copied) when the
    // data is not loaded, and for a length-only clip. Past the end reads zeros
    // (wrapping, as the engine does, is not offered).
    bool GetData(std::span<float> data, int offsetSamples) const;
    // Writes interleaved samples from the frame offset (clipped to the clip);
    // false when the data is not loaded.
    bool SetData(std::span<const float> data, int offsetSamples);
    // The interleaved samples (empty when not loaded).
    const std::vector<float>& data() const { return data_; }
    // One sample of one channel at a frame; 0 outside or when not loaded.
    float Sample(int frame, int channel) const;

    const std::filesystem::path& sourceFile() const { return file_; }

private:
    AudioClip() = default;
    std::string name_;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    bool lengthOnly_ = false;
    bool silent_ = false;  // the samples are silence, made again on load
    bool preload_ = true;
    bool background_ = false;
    uint64_t loadGeneration_ = 0;  // tells a finished background read whether it still counts
    AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
    std::vector<float> data_;
    std::filesystem::path file_;
};

// Writes interleaved float samples (clamped to −1..1) as 16-bit PCM WAV.
bool WriteWav16(const std::filesystem::path& file, std::span<const float> interleaved, int channels, int frequency,
                std::string* error = nullptr);

}  // namespace engine
