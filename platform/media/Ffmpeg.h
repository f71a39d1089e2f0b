#pragma once
// Small owners and helpers around FFmpeg's C structures, shared by the asset,
// the reader and the audio player. Not part of the layer's interface.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <memory>
#include <string>

namespace media::ffmpeg {

// Closes the demuxer and the file input it reads through (see OpenInput).
struct FormatCloser {
    void operator()(AVFormatContext* context) const;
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

// A local file open for reading; -1 when none. Closed with the owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    int Release();

private:
    int fd_ = -1;
};

// Opens a regular file for reading. Anything else (a FIFO, a device, a
// folder) is refused without being opened in a way that could block, and so
// is a path that is swapped for one between the test and the open. On
// failure gives -1 and fills `error`.
FileDescriptor OpenRegularFile(const std::string& path, std::string* error);

// Opens the demuxer on a file opened by OpenRegularFile (the descriptor then
// belongs to the result) and reads its stream information. `cancelled`, when
// given, interrupts the reading as soon as it turns true; it must outlive the
// result. On failure gives none and fills `error`.
FormatPtr OpenInput(FileDescriptor file, const std::string& path, std::string* error,
                    std::atomic<bool>* cancelled = nullptr);

// Both steps at once.
FormatPtr OpenInput(const std::string& path, std::string* error, std::atomic<bool>* cancelled = nullptr);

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

// A stream's time stamp for a media time (the inverse of MediaSeconds),
// saturated to the stamps' range.
int64_t StreamTimestamp(double mediaSeconds, const AVStream* stream, double originSeconds);

// The length of an opened file in media time: from the origin to the end of
// its longest stream. Some containers (an MP4 whose streams start late) count
// their own duration from 0 rather than from the first stamp, so the streams'
// own ends come first; the container's duration only when no stream has one.
double MediaDurationSeconds(const AVFormatContext* format);

// Silences FFmpeg's own console messages below errors, once per process.
void QuietLibraryLog();

}  // namespace media::ffmpeg
