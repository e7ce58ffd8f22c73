/*
 * Makes audio clips and moves their samples between WAV files and interleaved floats in memory. A
 * file is read in two steps: the header parser checks the layout and locates the data, then the
 * sample reader converts it, so a clip can know its length before it holds samples. LoadAudioData
 * runs that read either at once or as a task; task results wait in a shared pending list until
 * FinishBackgroundLoads puts them into their clips. The state field decides what each call may do:
 * samples are readable and writable only when Loaded, and a clip that is Loading can be neither
 * unloaded nor loaded twice. A generation number ties each task result to the request that started
 * it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/data/Files.h"

namespace engine {

namespace {
// Callers may pass null when they don't want the reason.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// WAV numbers are little-endian; building them from bytes gives the same value on any host and
// needs no alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift, since a top byte of 128 or more shifted by 24
// would not fit a signed int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Sample data above this is refused (about 45 minutes of 48 kHz stereo floats).
constexpr std::streamoff kMaxWavDataBytes = std::streamoff{512} << 20;

// Filled by ReadWavHeader and complete only when that returned true. dataBytes is what the file
// really holds, which can be less than its header states.
struct WavFormat {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    bool isFloat = false;
    std::streamoff dataOffset = 0;
    uint32_t dataBytes = 0;
};

// Reads the RIFF header and finds the format and data chunks.
bool ReadWavHeader(std::ifstream& in, const std::string& what, WavFormat& f, std::string* error) {
    uint8_t riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        SetError(error, "not a WAV file: " + what);
        return false;
    }
    bool haveFmt = false;
    // Walks the chunks in file order until the data chunk; running out of file first ends the loop
    // and reports a file without data.
    for (;;) {
        uint8_t hdr[8];
        if (!in.read(reinterpret_cast<char*>(hdr), 8)) break;
        const uint32_t size = U32(hdr + 4);
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 16, so a shorter chunk would be read past its
            // end. The upper bound keeps a corrupt size from causing a large allocation.
            if (size < 16 || size > 1024) {
                SetError(error, "bad WAV format chunk: " + what);
                return false;
            }
            std::vector<uint8_t> fmt(size);
            if (!in.read(reinterpret_cast<char*>(fmt.data()), size)) break;
            uint16_t tag = U16(&fmt[0]);
            f.channels = U16(&fmt[2]);
            f.frequency = static_cast<int>(U32(&fmt[4]));
            f.bits = U16(&fmt[14]);
            if (tag == 0xFFFE && size >= 26) tag = U16(&fmt[24]);  // extensible: the sub-format's tag
            if (tag == 1) {
                f.isFloat = false;
            } else if (tag == 3) {
                f.isFloat = true;
            } else {
                SetError(error, "unsupported WAV encoding " + std::to_string(tag) + ": " + what);
                return false;
            }
            haveFmt = true;
        } else if (std::memcmp(hdr, "data", 4) == 0) {
            if (!haveFmt) {
                SetError(error, "WAV data before its format: " + what);
                return false;
            }
            f.dataOffset = in.tellg();
            // A truncated file keeps the frames it holds.
            in.seekg(0, std::ios::end);
            // The smaller of the stated and the present size wins: a header stating 1000 bytes
            // with 600 left in the file gives 600.
            const std::streamoff avail = in.tellg() - f.dataOffset;
            f.dataBytes = static_cast<uint32_t>(std::min<std::streamoff>(avail, size));
            if (static_cast<std::streamoff>(f.dataBytes) > kMaxWavDataBytes) {
                SetError(error, "WAV data of " + std::to_string(f.dataBytes) + " bytes is more than the " +
                                    std::to_string(kMaxWavDataBytes) + " allowed: " + what);
                return false;
            }
            // Checked here, so that the sample reader can rely on whole bytes per sample and on at
            // least one channel when it divides by them.
            const bool okBits =
                f.isFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
            if (!okBits || f.channels < 1 || f.channels > 8 || f.frequency < 1 || f.frequency > 384000) {
                SetError(error, "unsupported WAV layout (" + std::to_string(f.channels) + " channels, " +
                                    std::to_string(f.bits) + " bits, " + std::to_string(f.frequency) + " Hz): " + what);
                return false;
            }
            return true;
        } else {
            // Chunks are padded to an even length, so an unknown chunk of 5 bytes is skipped as 6.
            in.seekg(size + (size & 1u), std::ios::cur);
        }
    }
    SetError(error, "WAV file without data: " + what);
    return false;
}

bool ReadWavSamples(std::ifstream& in, const WavFormat& f, std::vector<float>& out) {
    const int bytesPer = f.bits / 8;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames and 8 bytes read.
    const size_t frames = f.dataBytes / static_cast<size_t>(bytesPer * f.channels);
    std::vector<uint8_t> raw(frames * static_cast<size_t>(bytesPer * f.channels));
    // The header search leaves the stream at the end of the file, so it has to go back to the
    // data; clearing first matters because a seek does nothing on a stream marked as failed.
    in.clear();
    in.seekg(f.dataOffset);
    if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()))) return false;
    out.resize(frames * static_cast<size_t>(f.channels));
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = raw.data() + i * static_cast<size_t>(bytesPer);
        float v = 0.0f;
        if (f.isFloat) {
            std::memcpy(&v, p, 4);
            // NaN and infinity become silence, so they can't spread through later mixing. Finite
            // values outside -1..1 are kept as they are.
            if (!std::isfinite(v)) v = 0.0f;
        } else if (f.bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about
            // 0.992.
            v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        } else if (f.bits == 16) {
            v = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        } else if (f.bits == 24) {
            int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                             (static_cast<uint32_t>(p[2]) << 16));
            // Extends the sign from 24 to 32 bits: the bytes FF FF FF read as 16777215 and become
            // -1.
            if (s & 0x800000) s -= 0x1000000;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
        }
        out[i] = v;
    }
    return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples < 0 || channels < 1 || channels > 8 || frequency < 1 || frequency > 384000) {
        Log::Error("AudioClip.Create: bad clip '" + name + "' (" + std::to_string(lengthSamples) + " samples, " +
                   std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz)");
        return nullptr;
    }
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->samples_ = lengthSamples;
    c->channels_ = channels;
    c->frequency_ = frequency;
    // Both factors are widened first, so the product isn't computed in int. The zero fill is the
    // clip's silence.
    c->data_.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    c->state_ = AudioDataLoadState::Loaded;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::WithLength(std::string name, double seconds, int channels, int frequency) {
    // Written as a negated comparison because NaN fails every comparison and would slip past a
    // plain seconds < 0.
    if (!(seconds >= 0.0) || !std::isfinite(seconds) || channels < 1 || channels > 8 || frequency < 1 ||
        frequency > 384000) {
        Log::Error("AudioClip.WithLength: bad clip '" + name + "'");
        return nullptr;
    }
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->samples_ = static_cast<int>(std::llround(seconds * frequency));
    c->channels_ = channels;
    c->frequency_ = frequency;
    // With this flag set, loading, unloading, GetData and SetData all leave the clip alone, and
    // Sample returns 0 because data_ stays empty.
    c->lengthOnly_ = true;
    c->state_ = AudioDataLoadState::Loaded;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds, int channels, int frequency) {
    // Caps the silence at 64 million floats, about 256 MB. Counting at least one channel keeps a
    // zero or negative count from defeating the cap; such a count is then refused by Create.
    if (!(seconds >= 0.0) || !std::isfinite(seconds) || seconds * frequency * std::max(1, channels) > 64.0e6) {
        Log::Error("AudioClip.Silent: bad length for clip '" + name + "'");
        return nullptr;
    }
    std::shared_ptr<AudioClip> c =
        Create(std::move(name), static_cast<int>(std::llround(seconds * frequency)), channels, frequency);
    // Without a source file, this flag is what lets LoadAudioData and UnloadAudioData treat the
    // clip as one that can be made again.
    if (c) c->silent_ = true;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, bool preload, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + file.string());
        return nullptr;
    }
    WavFormat f;
    if (!ReadWavHeader(in, file.string(), f, error)) return nullptr;
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = file.stem().string();
    c->channels_ = f.channels;
    c->frequency_ = f.frequency;
    // Frames, not single samples: 176400 bytes of 16-bit stereo are 44100 frames. Known even
    // without preload, so the length is right before any samples are read.
    c->samples_ = static_cast<int>(f.dataBytes / static_cast<uint32_t>(f.bits / 8 * f.channels));
    c->file_ = file;
    c->preload_ = preload;
    c->state_ = AudioDataLoadState::Unloaded;
    // A new clip isn't marked for background loading, so this reads at once and its result is
    // final. The state must be Unloaded by now, or the call would return early without reading.
    if (preload && !c->LoadAudioData()) {
        SetError(error, "cannot read the samples of " + file.string());
        return nullptr;
    }
    return c;
}

namespace {
// The outcome of a read of a clip's samples, made off the clip so that a worker
// can produce it.
struct SampleRead {
    std::vector<float> data;
    bool ok = false;
    std::string why;
};

// Works on plain values and returns a result of its own, which lets the direct and the background
// path share it. Every failure ends with ok false and no data, so partly read samples never reach
// a clip.
std::shared_ptr<SampleRead> ReadSamples(const std::filesystem::path& file, bool silent, int samples, int channels,
                                        int frequency) {
    auto r = std::make_shared<SampleRead>();
    if (silent) {
        r->data.assign(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f);
        r->ok = true;
        return r;
    }
    std::ifstream in(file, std::ios::binary);
    WavFormat f;
    if (!in) {
        r->why = "cannot open " + file.string();
    } else if (ReadWavHeader(in, file.string(), f, &r->why)) {
        // A load replaces the samples but not the clip's channels or frequency, so a file whose
        // layout changed since the clip was made would play wrongly. A changed length is accepted.
        if (f.channels != channels || f.frequency != frequency) {
            r->why = "the file's layout changed (" + std::to_string(f.channels) + " channels, " +
                     std::to_string(f.frequency) + " Hz)";
        } else if (!ReadWavSamples(in, f, r->data)) {
            r->why = "cannot read the samples";
        } else {
            r->ok = true;
        }
    }
    if (!r->ok) r->data.clear();
    return r;
}

// Holds the clip weakly, so a waiting load doesn't keep alive a clip that nobody uses any more.
struct PendingLoad {
    std::weak_ptr<AudioClip> clip;
    uint64_t generation = 0;
    Task<std::shared_ptr<SampleRead>> task;
};

// The list has no lock, so background requests and their completion belong on one thread.
std::vector<PendingLoad>& Pending() {
    static std::vector<PendingLoad> pending;
    return pending;
}
}  // namespace

bool AudioClip::LoadAudioData() {
    // Nothing to load from: clips made in memory and length-only ones just report the state they
    // have. A Failed clip with a source passes both checks, so calling again retries.
    if (lengthOnly_ || (file_.empty() && !silent_)) return state_ == AudioDataLoadState::Loaded;
    if (state_ == AudioDataLoadState::Loaded || state_ == AudioDataLoadState::Loading) return true;
    state_ = AudioDataLoadState::Loading;
    const uint64_t generation = ++loadGeneration_;
    // The task gets copies of the fields and never the clip itself, so the clip may be changed or
    // destroyed while the read runs.
    const std::filesystem::path file = file_;
    const bool silent = silent_;
    const int samples = samples_, channels = channels_, frequency = frequency_;
    auto read = [file, silent, samples, channels, frequency] {
        return ReadSamples(file, silent, samples, channels, frequency);
    };
    if (background_) {
        Pending().push_back({weak_from_this(), generation, Task<std::shared_ptr<SampleRead>>::Run(read)});
        return true;
    }
    std::shared_ptr<SampleRead> r = read();
    if (!r->ok) {
        state_ = AudioDataLoadState::Failed;
        data_.clear();
        Log::Error("AudioClip '" + name_ + "': cannot load " + file_.string() + (r->why.empty() ? "" : ": " + r->why));
        return false;
    }
    data_ = std::move(r->data);
    // The file may have grown or shrunk since its header was first read, so the length follows the
    // samples actually loaded.
    samples_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
    state_ = AudioDataLoadState::Loaded;
    return true;
}

bool AudioClip::UnloadAudioData() {
    if (lengthOnly_ || (file_.empty() && !silent_)) return false;
    if (state_ == AudioDataLoadState::Loading) return false;
    // samples_ is kept, so an unloaded clip still reports its length.
    data_.clear();
    data_.shrink_to_fit();
    state_ = AudioDataLoadState::Unloaded;
    return true;
}

int AudioClip::FinishBackgroundLoads() {
    std::vector<PendingLoad> pending;
    // Taking the whole list first leaves an empty one behind, so a load requested during this call
    // waits for the next.
    pending.swap(Pending());
    int completed = 0;
    for (PendingLoad& p : pending) {
        std::shared_ptr<SampleRead> r;
        try {
            r = p.task.Result();
        } catch (const std::exception& e) {
            r = std::make_shared<SampleRead>();
            r->why = e.what();
        }
        std::shared_ptr<AudioClip> clip = p.clip.lock();
        // Drops the result when the clip is gone, no longer loading, or has started a newer load;
        // dropped results are not counted, while failed ones are.
        if (!clip || clip->state_ != AudioDataLoadState::Loading || clip->loadGeneration_ != p.generation) continue;
        if (r && r->ok) {
            clip->data_ = std::move(r->data);
            clip->samples_ = static_cast<int>(clip->data_.size() / static_cast<size_t>(clip->channels_));
            clip->state_ = AudioDataLoadState::Loaded;
        } else {
            clip->data_.clear();
            clip->state_ = AudioDataLoadState::Failed;
            Log::Error("AudioClip '" + clip->name_ + "': cannot load " + clip->file_.string() +
                       (r && !r->why.empty() ? ": " + r->why : ""));
        }
        ++completed;
    }
    return completed;
}

int AudioClip::PendingBackgroundLoads() { return static_cast<int>(Pending().size()); }

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (lengthOnly_ || state_ != AudioDataLoadState::Loaded || offsetSamples < 0) return false;
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // The offset counts frames: offset 2 in a stereo clip starts at float 4. The part of the
    // buffer beyond the clip is filled with zeros, so no old content remains.
    for (size_t i = 0; i < data.size(); ++i) data[i] = start + i < data_.size() ? data_[start + i] : 0.0f;
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (lengthOnly_ || state_ != AudioDataLoadState::Loaded || offsetSamples < 0) return false;
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // Samples beyond the end are dropped and the call still succeeds. For a clip with a source,
    // the written values last until the next unload, since loading replaces data_.
    for (size_t i = 0; i < data.size() && start + i < data_.size(); ++i) data_[start + i] = data[i];
    return true;
}

float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= samples_ || channel < 0 || channel >= channels_) return 0.0f;
    const size_t i = static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    // samples_ can be positive while data_ is empty, as in an unloaded or length-only clip, so the
    // range check above isn't enough.
    return i < data_.size() ? data_[i] : 0.0f;
}

bool WriteWav16(const std::filesystem::path& file, std::span<const float> interleaved, int channels, int frequency,
                std::string* error) {
    if (channels < 1 || frequency < 1) {
        SetError(error, "bad WAV layout");
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto put = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    put("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, so it is the 44-byte header less 8,
    // plus the data: 1000 samples give 2036.
    u32(36 + dataBytes);
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(frequency));
    // Bytes per second: 48000 Hz stereo at 2 bytes a sample gives 192000.
    u32(static_cast<uint32_t>(frequency * channels * 2));
    u16(static_cast<uint32_t>(channels * 2));
    u16(16);
    put("data");
    u32(dataBytes);
    for (float s : interleaved) {
        // Non-finite samples are replaced before rounding, because lround has no defined result
        // for them. Infinity therefore becomes 0, not full scale.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps +1 within int16_t: 1 gives 32767, -1 gives -32767 and 0.5 gives
        // 16384. Reading divides by 32768, so full scale comes back as about 0.99997.
        const auto v = static_cast<int16_t>(std::lround(c * 32767.0f));
        u16(static_cast<uint16_t>(v));
    }
    try {
        WriteFileAtomically(file, out);
    } catch (const std::exception& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

}  // namespace engine
