/*
 * Plays clips as a set of voices: at most one main voice, made by Play from the source's own clip,
 * plus one-shots. Sound comes from MixInto, which renders from the present positions without
 * moving them, and Advance moves them on, so the caller must run both for playback to be heard and
 * to progress. OnEnable and OnDisable maintain the shared list of sources. The listener's pause
 * and volume are plain globals that AudioSource does not consult; applying them is up to the
 * caller.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {
std::vector<AudioSource*>& EnabledSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

void Unregister(AudioSource* s) {
    auto& v = EnabledSources();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

// A voice whose position is within this of the end has ended (float frame deltas
// summed in double leave crumbs of that order).
constexpr double kEndTolerance = 1e-7;

bool gListenerPause = false;
float gListenerVolume = 1.0f;
}  // namespace

// Members are listed by hand, so a new setting must be added here or copies silently get its
// default. Voices, the pause and the pending time are left out on purpose of playing nothing.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      spatialBlend_(other.spatialBlend_),
      playOnAwake_(other.playOnAwake_),
      ignoreListenerPause_(other.ignoreListenerPause_),
      group_(other.group_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_) {}

AudioSource::~AudioSource() { Unregister(this); }

const std::vector<AudioSource*>& AudioSource::Enabled() { return EnabledSources(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves the main voice running.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.oneShot; }),
                  voices_.end());
    // A pause never outlasts the voices it holds; otherwise the next one-shot would start out
    // paused.
    if (voices_.empty()) paused_ = false;
}

void AudioSource::SetVolume(float v) { volume_ = std::isfinite(v) ? Mathf::Clamp01(v) : volume_; }
void AudioSource::SetPitch(float p) { pitch_ = std::isfinite(p) ? Mathf::Clamp(p, 0.0f, 3.0f) : pitch_; }
void AudioSource::SetSpatialBlend(float b) { spatialBlend_ = std::isfinite(b) ? Mathf::Clamp01(b) : spatialBlend_; }

AudioSource::Voice* AudioSource::MainVoice() {
    for (auto& v : voices_)
        if (!v.oneShot) return &v;
    return nullptr;
}

const AudioSource::Voice* AudioSource::MainVoice() const {
    for (const auto& v : voices_)
        if (!v.oneShot) return &v;
    return nullptr;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.oneShot; }),
                  voices_.end());
    paused_ = false;
    if (!clip_) return;
    Voice v;
    v.clip = clip_;
    // A time set while stopped is used here once: SetTime(2) and then Play starts 2 seconds in. It
    // is clamped again because the clip may have been changed for a shorter one since.
    v.position = std::clamp(pendingTime_, 0.0, clip_->lengthSeconds());
    pendingTime_ = 0.0;
    voices_.insert(voices_.begin(), std::move(v));
}

void AudioSource::Stop() {
    voices_.clear();
    paused_ = false;
    pendingTime_ = 0.0;
}

void AudioSource::Pause() {
    // Ignored when nothing plays. A one-shot added during a pause is held with the others until
    // UnPause.
    if (!voices_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Error("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    Voice v;
    v.clip = std::move(clip);
    // A negative scale becomes silence and a non-finite one counts as 1; there is no upper limit.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    v.oneShot = true;
    voices_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const { return !paused_ && !voices_.empty(); }

float AudioSource::time() const {
    const Voice* m = MainVoice();
    return m ? static_cast<float>(m->position) : static_cast<float>(pendingTime_);
}

void AudioSource::SetTime(float seconds) {
    const double len = clip_ ? clip_->lengthSeconds() : 0.0;
    const double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, len) : 0.0;
    if (Voice* m = MainVoice())
        m->position = t;
    else
        pendingTime_ = t;
}

int AudioSource::timeSamples() const {
    const Voice* m = MainVoice();
    if (!m || !m->clip) return 0;
    // The small addition keeps rounding from losing a sample: 0.00999999999 seconds at 8000 Hz is
    // 79.99999992, which would floor to 79 and not 80.
    return static_cast<int>(std::floor(m->position * m->clip->frequency() + 1e-6));
}

int AudioSource::voiceCount() const { return static_cast<int>(voices_.size()); }

void AudioSource::OnEnable() {
    auto& v = EnabledSources();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unregister(this);
}

void AudioSource::Advance(double realSeconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (paused_ || voices_.empty() || !(realSeconds > 0.0)) return;
    const double step = realSeconds * pitch_;
    for (auto& v : voices_) {
        const double len = v.clip ? v.clip->lengthSeconds() : 0.0;
        v.position += step;
        if (!v.oneShot && loop_ && len > 0.0 && v.position >= len - kEndTolerance) {
            // The overshoot is kept so that loops stay in time: in a 2 second clip, 2.15 wraps to
            // 0.15. A position just short of the end, such as 1.99999995, passes through fmod
            // unchanged, so the next line sets it to 0.
            v.position = std::fmod(v.position, len);
            if (len - v.position <= kEndTolerance) v.position = 0.0;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     const double len = v.clip ? v.clip->lengthSeconds() : 0.0;
                                     const bool looping = !v.oneShot && loop_ && len > 0.0;
                                     // A voice with no clip or a zero-length one has len 0 and is
                                     // dropped here even when looping, so it cannot keep
                                     // isPlaying() true forever.
                                     return !looping && v.position >= len - kEndTolerance;
                                 }),
                  voices_.end());
    if (voices_.empty()) paused_ = false;
}

void AudioSource::MixInto(std::span<float> out, int outChannels, int outFrequency, float gain) const {
    if (paused_ || mute_ || outChannels < 1 || outFrequency < 1) return;
    const size_t frames = out.size() / static_cast<size_t>(outChannels);
    for (const Voice& v : voices_) {
        const AudioClip* c = v.clip.get();
        // Advance does not look at the load state, so a voice whose data is still loading moves on
        // unheard and joins in part-way through once the data is there.
        if (!c || !c->hasSampleData() || c->loadState() != AudioDataLoadState::Loaded || c->samples() == 0) continue;
        const float amp = gain * volume_ * v.volumeScale;
        if (amp == 0.0f) continue;
        const int n = c->samples();
        const int ch = c->channels();
        const float* data = c->data().data();
        // The reads below index up to n * ch floats without further checks, so a shorter buffer is
        // skipped.
        if (c->data().size() < static_cast<size_t>(n) * static_cast<size_t>(ch)) continue;
        const bool looping = !v.oneShot && loop_;
        // Source frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output steps by
        // 0.5, so every second output frame falls between two source frames.
        const double step = static_cast<double>(pitch_) * c->frequency() / outFrequency;
        const bool direct = ch == outChannels || ch == 1;
        double pos = v.position * c->frequency();
        float* o = out.data();
        for (size_t f = 0; f < frames; ++f, pos += step, o += outChannels) {
            if (pos >= n) {
                if (!looping) break;
                pos = std::fmod(pos, static_cast<double>(n));
            }
            const int i0 = static_cast<int>(pos);
            // The last frame blends into the first one when looping, which avoids a click at the
            // seam; otherwise it blends with itself and never reads past the end.
            const int i1 = i0 + 1 < n ? i0 + 1 : (looping ? 0 : i0);
            const float frac = static_cast<float>(pos - i0);
            const float* a = data + static_cast<size_t>(i0) * static_cast<size_t>(ch);
            const float* b = data + static_cast<size_t>(i1) * static_cast<size_t>(ch);
            if (direct) {
                for (int oc = 0; oc < outChannels; ++oc) {
                    const int cc = ch == 1 ? 0 : oc;
                    o[oc] += (a[cc] + (b[cc] - a[cc]) * frac) * amp;
                }
            } else {
                // Other layouts fold every channel into each output channel.
                float sum = 0.0f;
                for (int k = 0; k < ch; ++k) sum += a[k] + (b[k] - a[k]) * frac;
                // Dividing by the channel count averages them, so stereo samples of 0.4 and 0.2
                // reach a mono output as 0.3 before amp, no louder than the source.
                const float sv = sum / static_cast<float>(ch) * amp;
                for (int oc = 0; oc < outChannels; ++oc) o[oc] += sv;
            }
        }
    }
}

bool AudioListener::pause() { return gListenerPause; }
void AudioListener::SetPause(bool p) { gListenerPause = p; }
float AudioListener::volume() { return gListenerVolume; }
void AudioListener::SetVolume(float v) { gListenerVolume = std::isfinite(v) ? Mathf::Clamp01(v) : gListenerVolume; }

AudioListener* AudioListener::Active() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    // With several usable listeners, the order of this search decides which one is returned.
    for (AudioListener* l : w->FindObjectsOfType<AudioListener>(false))
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
