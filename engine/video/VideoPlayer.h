// A video player component on FFmpeg's libraries. The source is a URL: the path of a file inside
// the streaming-assets folder. Prepare opens, probes and decodes the file on a worker thread (the
// pictures as RGBA frames, the first sound track as a clip); the player takes the result in at its
// next frame update, so a run does not depend on the worker's speed. Playing advances the picture
// with scaled frame time into targetTexture and plays the sound track over the target audio
// source.
//
// A URL outside the streaming-assets folder, a file that is missing, too large, or that cannot be
// opened, probed or decoded raises errorReceived with a message naming the file; the player then
// stays unprepared.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"

namespace engine {

enum class VideoSource { VideoClip = 0, Url = 1 };
enum class VideoAudioOutputMode { None = 0, AudioSource = 1 };

// What a prepared video holds.
struct DecodedVideo {
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    // One RGBA picture per frame, rows bottom first (as textures hold them).
    std::vector<std::vector<Color32>> frames;
    std::shared_ptr<AudioClip> soundTrack;
};

class VideoPlayer : public Component {
public:
    // Files larger than this are refused, as are videos whose decoded pictures would exceed
    // kMaxDecodedBytes or whose sides exceed kMaxSide.
    static constexpr std::uintmax_t kMaxFileBytes = 512u * 1024u * 1024u;
    static constexpr std::size_t kMaxDecodedBytes = 512u * 1024u * 1024u;
    static constexpr int kMaxSide = 4096;

    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    VideoSource source() const { return source_; }
    void SetSource(VideoSource s) { source_ = s; }
    const std::string& url() const { return url_; }
    // A new URL drops what was prepared.
    void SetUrl(std::string url);
    bool isLooping() const { return isLooping_; }
    void SetLooping(bool loop) { isLooping_ = loop; }

    VideoAudioOutputMode audioOutputMode() const { return audioOutputMode_; }
    void SetAudioOutputMode(VideoAudioOutputMode mode) { audioOutputMode_ = mode; }
    int controlledAudioTrackCount() const { return controlledAudioTrackCount_; }
    void SetControlledAudioTrackCount(int count);
    void EnableAudioTrack(int track, bool enabled);
    bool IsAudioTrackEnabled(int track) const;
    void SetTargetAudioSource(int track, AudioSource* source);
    AudioSource* GetTargetAudioSource(int track) const;

    // Made at the first prepared frame with the video's size, unless set beforehand.
    std::shared_ptr<Texture2D> targetTexture;

    void Prepare();
    bool isPrepared() const { return prepared_ != nullptr; }
    // Prepares first when needed; playback starts once prepared.
    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    // Seconds into the video and the frame shown (-1 before the first).
    double time() const { return time_; }
    int64_t frame() const { return shownFrame_; }
    uint64_t frameCount() const;
    double frameRate() const;
    double length() const;

    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*, std::string> errorReceived;
    // Raised when playback reaches the end (each time round for a looping video).
    Event<VideoPlayer*> loopPointReached;

    void Update() override;
    void OnDisable() override;

    // Opens, probes and decodes a file (for the worker; callable on any thread). Throws
    // std::runtime_error naming the file on failure.
    static std::shared_ptr<const DecodedVideo> Decode(const std::string& path);

private:
    void TakeInPrepared();
    void ShowFrame(int64_t index);
    void StartSound();

    VideoSource source_ = VideoSource::VideoClip;
    std::string url_;
    bool isLooping_ = false;
    VideoAudioOutputMode audioOutputMode_ = VideoAudioOutputMode::None;
    int controlledAudioTrackCount_ = 0;
    std::vector<bool> trackEnabled_;
    Handle<AudioSource> target_;

    std::shared_future<std::shared_ptr<const DecodedVideo>> pending_;
    std::shared_ptr<const DecodedVideo> prepared_;
    bool playRequested_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    int64_t shownFrame_ = -1;
};

}  // namespace engine
