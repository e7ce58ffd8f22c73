/*
 * Decodes a whole video into memory with FFmpeg and plays it by copying one stored picture at a
 * time into a texture. Prepare checks the URL and starts Decode on a worker thread; the next
 * Update collects the result, waiting if it must, and begins playback if Play was called
 * meanwhile. After that each Update advances a clock and picks the picture for that time, while an
 * AudioSource plays the sound track on its own. Decoding errors are thrown as exceptions, cross
 * over in the future and reach listeners through errorReceived.
 */
#include "engine/video/VideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Thrown on the worker thread, this is stored in the future and comes out again at get() in
// TakeInPrepared.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw std::runtime_error("video \"" + path + "\": " + why);
}

// Owners of the FFmpeg objects of one decode.
struct FormatCloser {
    // FFmpeg's closing functions take the address of a pointer and null it. The parameter is a
    // local copy, so its address will do; sws_freeContext below takes the plain pointer.
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleCloser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleCloser {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

// The caller owns the returned context, which is never null, since every failure throws. The
// stream's parameters have to be copied in before the decoder is opened.
std::unique_ptr<AVCodecContext, CodecCloser> OpenDecoder(const std::string& path, AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) Fail(path, "no decoder for its codec");
    std::unique_ptr<AVCodecContext, CodecCloser> ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) Fail(path, "bad codec parameters");
    ctx->thread_count = 1;  // the same decode every run
    if (int rc = avcodec_open2(ctx.get(), codec, nullptr); rc < 0)
        Fail(path, "cannot open the decoder: " + AvError(rc));
    return ctx;
}

// What the decode loop gathers.
struct Sink {
    // Path and out are references, so a Sink must not outlive the Decode call that made it.
    const std::string& path;
    DecodedVideo& out;
    std::unique_ptr<SwsContext, ScaleCloser> scale;
    std::unique_ptr<SwrContext, ResampleCloser> resample;
    // Interleaved: one value for each channel, then the next moment in time.
    std::vector<float> samples;
    int channels = 0;
    // Pictures and sound count towards the same limit.
    std::size_t decodedBytes = 0;

    void Picture(const AVFrame& f) {
        // All pictures share one size because the target texture is made once for the whole video.
        if (f.width != out.width || f.height != out.height) Fail(path, "the picture size changes");
        decodedBytes += static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u;
        // Checked before this picture's buffers are allocated. A 1920 by 1080 picture takes
        // 8,294,400 bytes, so one second at 25 pictures needs about 207 MB.
        if (decodedBytes > VideoPlayer::kMaxDecodedBytes) Fail(path, "too long to hold decoded");
        // sws_getCachedContext either reuses the context it is given or frees it and makes
        // another. Ownership is therefore released first; otherwise the old context could be freed
        // twice.
        scale.reset(sws_getCachedContext(scale.release(), f.width, f.height, static_cast<AVPixelFormat>(f.format),
                                         out.width, out.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr));
        if (!scale) Fail(path, "cannot convert its pictures");
        std::vector<uint8_t> rgba(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u);
        uint8_t* dst[1] = {rgba.data()};
        const int dstStride[1] = {out.width * 4};
        sws_scale(scale.get(), f.data, f.linesize, 0, f.height, dst, dstStride);
        std::vector<Color32> picture(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        // Textures hold their bottom row first; video pictures come top row first.
        for (int y = 0; y < out.height; ++y) {
            // With a height of 4, output row 0 reads video row 3 and output row 3 reads video row
            // 0.
            const uint8_t* row =
                rgba.data() + static_cast<std::size_t>(out.height - 1 - y) * static_cast<std::size_t>(out.width) * 4u;
            for (int x = 0; x < out.width; ++x) {
                const uint8_t* p = row + static_cast<std::size_t>(x) * 4u;
                picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                        static_cast<std::size_t>(x)] = Color32{p[0], p[1], p[2], p[3]};
            }
        }
        out.frames.push_back(std::move(picture));
    }

    void Sound(const AVFrame& f) {
        // Without a resampler there is no sound track to fill.
        if (!resample) return;
        // nb_samples counts per channel, so 1024 stereo samples need room for 2048 floats.
        std::vector<float> block(static_cast<std::size_t>(f.nb_samples) * static_cast<std::size_t>(channels));
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(block.data())};
        const int n =
            swr_convert(resample.get(), dst, f.nb_samples, const_cast<const uint8_t**>(f.extended_data), f.nb_samples);
        if (n < 0) Fail(path, "cannot convert its sound");
        // swr_convert returns the samples per channel it really wrote, so the unused tail is cut
        // off before appending.
        block.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(channels));
        samples.insert(samples.end(), block.begin(), block.end());
        decodedBytes += block.size() * sizeof(float);
        if (decodedBytes > VideoPlayer::kMaxDecodedBytes) Fail(path, "too long to hold decoded");
    }
};

// One packet can yield no frame or several, so this reads until the decoder wants more input
// (EAGAIN) or has been flushed to its end (EOF).
void Drain(const std::string& path, AVCodecContext& ctx, AVFrame& frame, Sink& sink, bool video) {
    for (;;) {
        const int rc = avcodec_receive_frame(&ctx, &frame);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        if (rc < 0) Fail(path, "cannot decode: " + AvError(rc));
        if (video)
            sink.Picture(frame);
        else
            sink.Sound(frame);
        av_frame_unref(&frame);
    }
}

}  // namespace

// Touches no player state, which lets it run on another thread. The size limits are checked early,
// before anything large is decoded.
std::shared_ptr<const DecodedVideo> VideoPlayer::Decode(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) Fail(path, "cannot be read (" + ec.message() + ")");
    if (size > kMaxFileBytes) Fail(path, "larger than " + std::to_string(kMaxFileBytes) + " bytes");

    AVFormatContext* raw = nullptr;
    if (int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); rc < 0)
        Fail(path, "cannot be opened: " + AvError(rc));
    // Ownership starts only after a successful open, because avformat_open_input frees the context
    // itself when it fails.
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
    if (int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0)
        Fail(path, "cannot be probed: " + AvError(rc));
    const int videoIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) Fail(path, "holds no video stream");
    // Passing the video stream asks for sound that belongs with it. A negative index just means a
    // silent video.
    const int audioIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);

    AVStream* vs = format->streams[videoIndex];
    auto vctx = OpenDecoder(path, vs);
    auto out = std::make_shared<DecodedVideo>();
    out->width = vctx->width;
    out->height = vctx->height;
    if (out->width <= 0 || out->height <= 0 || out->width > kMaxSide || out->height > kMaxSide)
        Fail(path, "has an unusable picture size");
    AVRational rate = av_guess_frame_rate(format.get(), vs, nullptr);
    // An unknown rate becomes 25, so the rate stays above zero and length can divide by it.
    out->frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;

    Sink sink{path, *out, nullptr, nullptr, {}, 0, 0};
    std::unique_ptr<AVCodecContext, CodecCloser> actx;
    if (audioIndex >= 0) {
        actx = OpenDecoder(path, format->streams[audioIndex]);
        // At least 1, since the sample count is divided by it further down.
        sink.channels = std::max(1, actx->ch_layout.nb_channels);
        SwrContext* swr = nullptr;
        AVChannelLayout layout;
        av_channel_layout_default(&layout, sink.channels);
        // Only the sample format and channel layout change. The rate is the same on both sides, so
        // a block never grows in length.
        if (swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_FLT, actx->sample_rate, &actx->ch_layout, actx->sample_fmt,
                                actx->sample_rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            // No owner holds the raw pointer yet, so it has to be freed before Fail throws.
            swr_free(&swr);
            Fail(path, "cannot convert its sound");
        }
        sink.resample.reset(swr);
    }

    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    for (;;) {
        const int rc = av_read_frame(format.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0) Fail(path, "cannot be read: " + AvError(rc));
        // Packets of other streams, such as subtitles or a second sound track, get no decoder and
        // are dropped.
        AVCodecContext* ctx = packet->stream_index == videoIndex             ? vctx.get()
                              : (actx && packet->stream_index == audioIndex) ? actx.get()
                                                                             : nullptr;
        if (ctx) {
            if (int s = avcodec_send_packet(ctx, packet.get()); s < 0 && s != AVERROR(EAGAIN))
                Fail(path, "cannot decode: " + AvError(s));
            Drain(path, *ctx, *frame, sink, ctx == vctx.get());
        }
        // The packet is filled again on the next read, so its buffer is given up here whether it
        // was decoded or not.
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that the input is over. It then hands out the pictures it
    // held back for reordering, which would otherwise be missing from the end.
    avcodec_send_packet(vctx.get(), nullptr);
    Drain(path, *vctx, *frame, sink, true);
    if (actx) {
        avcodec_send_packet(actx.get(), nullptr);
        Drain(path, *actx, *frame, sink, false);
    }
    if (out->frames.empty()) Fail(path, "holds no decodable picture");
    if (!sink.samples.empty()) {
        // A clip's length counts per channel: 88200 stereo values make 44100.
        const int length = static_cast<int>(sink.samples.size() / static_cast<std::size_t>(sink.channels));
        out->soundTrack =
            AudioClip::Create(std::filesystem::path(path).stem().string(), length, sink.channels, actx->sample_rate);
        if (out->soundTrack) out->soundTrack->SetData(sink.samples, 0);
    }
    return out;
}

// Copies the settings but not the decoded video, a running decode, the clock or the play state, so
// the copy has to be prepared on its own. Both players share the target texture until one of them
// replaces it.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other),
      targetTexture(other.targetTexture),
      source_(other.source_),
      url_(other.url_),
      isLooping_(other.isLooping_),
      audioOutputMode_(other.audioOutputMode_),
      controlledAudioTrackCount_(other.controlledAudioTrackCount_),
      trackEnabled_(other.trackEnabled_),
      target_(other.target_) {}

// Waits for a running decode, so that no worker outlives its player.
VideoPlayer::~VideoPlayer() {
    if (pending_.valid()) pending_.wait();
}

// Setting the same URL changes nothing, even during playback. A new one stops playback, waits out
// a running decode and drops both results; left in place, either would make Prepare return at
// once.
void VideoPlayer::SetUrl(std::string url) {
    if (url == url_) return;
    Stop();
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    prepared_.reset();
    url_ = std::move(url);
}

void VideoPlayer::SetControlledAudioTrackCount(int count) {
    controlledAudioTrackCount_ = std::max(0, count);
    // Added tracks start enabled and existing ones keep their setting. Going from 2 to 1 and back
    // to 2 forgets that the second was disabled.
    trackEnabled_.resize(static_cast<std::size_t>(controlledAudioTrackCount_), true);
}

void VideoPlayer::EnableAudioTrack(int track, bool enabled) {
    if (track < 0 || track >= controlledAudioTrackCount_) return;
    trackEnabled_[static_cast<std::size_t>(track)] = enabled;
}

bool VideoPlayer::IsAudioTrackEnabled(int track) const {
    return track >= 0 && track < controlledAudioTrackCount_ && trackEnabled_[static_cast<std::size_t>(track)];
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    // Only track 0 has an output; a source given for another track is ignored, and asking for it
    // returns null.
    if (track == 0) target_ = source;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const { return track == 0 ? target_.get() : nullptr; }

// Does nothing while a video is ready or being decoded. A bad URL raises errorReceived before this
// returns, on the caller's thread.
void VideoPlayer::Prepare() {
    if (prepared_ || pending_.valid()) return;
    std::string path;
    try {
        if (source_ != VideoSource::Url || url_.empty()) throw std::runtime_error("no URL to play");
        const std::filesystem::path folder = DataFolders::StreamingAssetsPath();
        // The closing slash keeps a sibling folder from matching: with a folder named Assets, a
        // path in AssetsOld does not pass.
        const std::string prefix = folder.generic_string() + "/";
        if (url_.rfind(prefix, 0) != 0)
            throw std::runtime_error("video \"" + url_ + "\": not inside the streaming-assets folder " +
                                     folder.string());
        path = ResolveInside(folder, url_.substr(prefix.size())).string();
    } catch (const std::exception& e) {
        errorReceived.Raise(this, e.what());
        return;
    }
    // The path is captured by value and the player is not, so the worker shares nothing with it.
    pending_ = std::async(std::launch::async, [path] { return Decode(path); }).share();
}

void VideoPlayer::TakeInPrepared() {
    if (!pending_.valid()) return;
    // Emptied before get(), so a listener called below can start Prepare again without meeting the
    // old future.
    auto pending = std::exchange(pending_, {});
    try {
        // Blocks until the decode is done and rethrows its exception.
        prepared_ = pending.get();
    } catch (const std::exception& e) {
        playRequested_ = false;
        errorReceived.Raise(this, e.what());
        return;
    }
    // A texture of the right size is kept, so whoever already shows it needs no change. Otherwise
    // it is replaced, and listeners to prepareCompleted find the new one in place.
    if (!targetTexture || targetTexture->width() != prepared_->width || targetTexture->height() != prepared_->height)
        targetTexture = std::make_shared<Texture2D>(prepared_->width, prepared_->height);
    time_ = 0.0;
    shownFrame_ = -1;
    prepareCompleted.Raise(this);
}

void VideoPlayer::Play() {
    if (!prepared_) {
        // Remembered until Update has taken in the decoded video and calls Play again.
        playRequested_ = true;
        Prepare();
        return;
    }
    if (!playing_) {
        playing_ = true;
        // After a pause the source resumes where it was; a fresh start sets clip, loop and
        // position anew.
        if (paused_) {
            paused_ = false;
            if (AudioSource* s = target_.get()) s->UnPause();
        } else {
            StartSound();
        }
        // -1 means nothing has been shown since preparing or stopping, so the first picture
        // appears without waiting for an Update.
        if (shownFrame_ < 0) ShowFrame(0);
    }
}

void VideoPlayer::StartSound() {
    AudioSource* s = target_.get();
    if (!s || !prepared_ || !prepared_->soundTrack || audioOutputMode_ != VideoAudioOutputMode::AudioSource ||
        !IsAudioTrackEnabled(0))
        return;
    s->SetClip(prepared_->soundTrack);
    // The source loops by itself; Update does not restart the sound when the picture wraps round.
    s->SetLoop(isLooping_);
    s->SetTime(static_cast<float>(time_));
    s->Play();
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    if (AudioSource* s = target_.get()) s->Pause();
}

void VideoPlayer::Stop() {
    // Also withdraws a Play still waiting for its decode. The texture keeps its last picture.
    playRequested_ = false;
    if (playing_ || paused_) {
        if (AudioSource* s = target_.get()) s->Stop();
    }
    playing_ = paused_ = false;
    time_ = 0.0;
    shownFrame_ = -1;
}

uint64_t VideoPlayer::frameCount() const { return prepared_ ? prepared_->frames.size() : 0u; }
double VideoPlayer::frameRate() const { return prepared_ ? prepared_->frameRate : 0.0; }
// 50 pictures at 25 a second last 2 s. Decode refuses a video without pictures, so a prepared
// video is longer than zero.
double VideoPlayer::length() const {
    return prepared_ ? static_cast<double>(prepared_->frames.size()) / prepared_->frameRate : 0.0;
}

void VideoPlayer::ShowFrame(int64_t index) {
    // Skipping the picture already shown saves an upload when frames come faster than pictures.
    // The sign is checked before the cast to unsigned.
    if (!prepared_ || index == shownFrame_ || index < 0 || static_cast<uint64_t>(index) >= frameCount()) return;
    shownFrame_ = index;
    if (targetTexture) {
        targetTexture->SetPixels32(prepared_->frames[static_cast<std::size_t>(index)]);
        targetTexture->Apply();
    }
}

void VideoPlayer::Update() {
    if (pending_.valid()) {
        TakeInPrepared();
        if (prepared_ && playRequested_) {
            playRequested_ = false;
            Play();
        }
        // The clock does not move in the frame that takes in a decode, so a long wait skips no
        // pictures.
        return;
    }
    if (!playing_ || !prepared_) return;
    time_ += static_cast<double>(Time::deltaTime());
    const double len = length();
    if (time_ >= len) {
        if (isLooping_) {
            // Keeps the overshoot: 2.03 s into a 2 s video becomes 0.03 s, and a step longer than
            // the whole video also lands inside it.
            time_ = std::fmod(time_, len);
            shownFrame_ = -1;
            ShowFrame(static_cast<int64_t>(time_ * prepared_->frameRate));
        } else {
            time_ = len;
            playing_ = false;
            // The time now equals the length, which would give an index one past the end, so the
            // last picture is named directly.
            ShowFrame(static_cast<int64_t>(frameCount()) - 1);
        }
        // Raised last, after the state is settled, so a listener may call Stop or SetUrl.
        loopPointReached.Raise(this);
        return;
    }
    // Rounds down: 0.1 s at 25 a second is 2.5, so picture 2 is shown. Long frames skip pictures
    // rather than slow the video.
    ShowFrame(static_cast<int64_t>(time_ * prepared_->frameRate));
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace engine
