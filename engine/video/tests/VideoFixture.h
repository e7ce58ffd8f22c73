// Tiny video files made for the tests with the same libraries' encoders: a lossless picture
// stream of solid grey frames, each a step brighter than the one before, and optionally a tone.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace videotest {

// Grey level of frame i (video range).
inline int FrameLuma(int i) { return 30 + 18 * i; }

// FFmpeg calls report failure as a negative code, while zero and positive results are success, so
// only a value below zero throws.
inline void Check(int rc, const char* what) {
    if (rc < 0) throw std::runtime_error(std::string("fixture: ") + what + " failed");
}

// Sends one frame, then takes out whatever packets the encoder has ready, which can be none. A
// null frame tells the encoder that input is over, and the same loop then drains what it held
// back.
inline void Encode(AVFormatContext* fmt, AVCodecContext* ctx, AVStream* st, AVFrame* frame, AVPacket* pkt) {
    Check(avcodec_send_frame(ctx, frame), "send frame");
    while (avcodec_receive_packet(ctx, pkt) == 0) {
        // The encoder stamps packets in its own time base, the file in the stream's. From 1/10 to
        // Matroska's 1/1000, pts 3 becomes 300.
        av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
        pkt->stream_index = st->index;
        // The muxer takes over the packet's data and leaves pkt blank, so the next round can reuse
        // it without an unref.
        Check(av_interleaved_write_frame(fmt, pkt), "write");
    }
}

// `frames` frames of 16 x 8 at `fps`, in a Matroska file; with a 1 kHz mono tone when asked.
inline void MakeVideo(const std::filesystem::path& file, int frames, int fps, bool withSound) {
    AVFormatContext* fmt = nullptr;
    Check(avformat_alloc_output_context2(&fmt, nullptr, "matroska", file.string().c_str()), "output");
    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (!vcodec) throw std::runtime_error("fixture: no FFV1 encoder");
    AVStream* vs = avformat_new_stream(fmt, nullptr);
    AVCodecContext* v = avcodec_alloc_context3(vcodec);
    v->width = 16;
    v->height = 8;
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->time_base = AVRational{1, fps};
    v->framerate = AVRational{fps, 1};
    v->gop_size = 1;
    // Must be set before avcodec_open2: the encoder then puts its header into extradata, which the
    // parameter copy below hands to the muxer.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(v, vcodec, nullptr), "open video encoder");
    Check(avcodec_parameters_from_context(vs->codecpar, v), "video parameters");
    vs->time_base = v->time_base;

    AVCodecContext* a = nullptr;
    AVStream* as = nullptr;
    if (withSound) {
        const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        as = avformat_new_stream(fmt, nullptr);
        a = avcodec_alloc_context3(acodec);
        a->sample_fmt = AV_SAMPLE_FMT_S16;
        a->sample_rate = 8000;
        av_channel_layout_default(&a->ch_layout, 1);
        a->time_base = AVRational{1, 8000};
        Check(avcodec_open2(a, acodec, nullptr), "open sound encoder");
        Check(avcodec_parameters_from_context(as->codecpar, a), "sound parameters");
        as->time_base = a->time_base;
    }
    Check(avio_open(&fmt->pb, file.string().c_str(), AVIO_FLAG_WRITE), "open file");
    // Both streams must have been added by now. Writing the header may replace their time bases,
    // so Encode reads st->time_base afresh for each packet.
    Check(avformat_write_header(fmt, nullptr), "header");

    AVPacket* pkt = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    f->format = v->pix_fmt;
    f->width = v->width;
    f->height = v->height;
    Check(av_frame_get_buffer(f, 0), "frame buffer");
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold a reference to the previous picture; this gives f a buffer of
        // its own before the pixels are overwritten.
        Check(av_frame_make_writable(f), "writable");
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x) f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(FrameLuma(i));
        // In 4:2:0 the two colour planes have half the width and height, here 8 x 4. The value 128
        // is neutral, which keeps the picture grey.
        for (int y = 0; y < f->height / 2; ++y)
            for (int x = 0; x < f->width / 2; ++x) {
                f->data[1][y * f->linesize[1] + x] = 128;
                f->data[2][y * f->linesize[2] + x] = 128;
            }
        f->pts = i;
        Encode(fmt, v, vs, f, pkt);
    }
    Encode(fmt, v, vs, nullptr, pkt);
    if (a) {
        // Ten frames at 10 fps give 8000 samples, one second, sent as ten blocks of 800. A total
        // that is no multiple of 800 is rounded up to a whole block.
        const int total = 8000 * frames / fps;
        AVFrame* s = av_frame_alloc();
        s->format = a->sample_fmt;
        s->nb_samples = 800;
        av_channel_layout_copy(&s->ch_layout, &a->ch_layout);
        s->sample_rate = 8000;
        Check(av_frame_get_buffer(s, 0), "sound buffer");
        for (int start = 0; start < total; start += 800) {
            Check(av_frame_make_writable(s), "writable");
            auto* d = reinterpret_cast<int16_t*>(s->data[0]);
            // 1000 Hz at 8000 samples a second is 8 samples a period. Using start + k keeps the
            // phase continuous from block to block.
            for (int k = 0; k < 800; ++k)
                d[k] = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * 1000.0 * (start + k) / 8000.0));
            s->pts = start;
            Encode(fmt, a, as, s, pkt);
        }
        Encode(fmt, a, as, nullptr, pkt);
        av_frame_free(&s);
        avcodec_free_context(&a);
    }
    // The trailer is still written through fmt->pb, so it has to come before avio_closep.
    Check(av_write_trailer(fmt), "trailer");
    av_frame_free(&f);
    av_packet_free(&pkt);
    avcodec_free_context(&v);
    avio_closep(&fmt->pb);
    avformat_free_context(fmt);
}

}  // namespace videotest
