#pragma once
// Small owners and helpers around FFmpeg's C structures, shared by the asset,
// the reader and the audio player. Not part of the layer's interface.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace media::ffmpeg {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScaleFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct ResampleFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using ScalePtr = std::unique_ptr<SwsContext, ScaleFreer>;
using ResamplePtr = std::unique_ptr<SwrContext, ResampleFreer>;

// FFmpeg's text for an error code.
std::string ErrorText(int code);

// Opens a file and reads its stream information. On failure gives none and
// fills `error` with a readable reason.
FormatPtr OpenInput(const std::string& path, std::string* error);

// Opens a decoder for one stream with `threads` decoding threads (0: FFmpeg
// picks). On failure gives none and fills `error`.
CodecPtr OpenDecoder(const AVStream* stream, int threads, std::string* error);

// Seconds of a time stamp in a stream's time base.
double Seconds(int64_t timestamp, AVRational timeBase);

// The media time origin of an opened file, in seconds of its time stamps:
// the container's start time when it has one, else the earliest start time
// of its streams, else 0. Every position the layer reports, and every
// position it is asked for, is media time: time stamp minus this origin, so
// that each clip starts at 0 whatever its container wrote. Video and audio
// share the one origin, which keeps their relation as the file has it.
double MediaOriginSeconds(const AVFormatContext* format);

// Media time of a stream's time stamp (see MediaOriginSeconds).
double MediaSeconds(int64_t timestamp, const AVStream* stream, double originSeconds);

// Silences FFmpeg's own console messages below errors, once per process.
void QuietLibraryLog();

}  // namespace media::ffmpeg
