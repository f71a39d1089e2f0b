#pragma once
// Decodes one video track of a file into BGRA frames from a media time on,
// synchronously, on whatever thread calls it (the reader's decoding thread).
//
// Not part of the layer's interface; the asset reader uses it.

#include <atomic>
#include <memory>
#include <string>

#include "platform/media/Asset.h"
#include "platform/media/BgraConverter.h"
#include "platform/media/Ffmpeg.h"
#include "platform/media/SampleBuffer.h"

namespace media {

class VideoDecoder {
public:
    enum class Result { Frame, End, Failed };

    // `cancelled` interrupts the file's reading when it turns true; it must
    // outlive the decoder.
    VideoDecoder(const AssetTrack& track, int decoderThreads, std::atomic<bool>* cancelled);

    // Opens the file's demuxer and decoder and positions them at the key
    // frame at or before `startSeconds` (media time). False, with `error`
    // filled, when that is not possible.
    bool Open(ffmpeg::FileDescriptor file, const std::string& path, double startSeconds, std::string* error);

    // The next frame that does not end before the start, with its media
    // time; End after the last one.
    Result Next(SampleBufferPtr* frame, std::string* error);

private:
    bool Cancelled() const;
    double MediaTimeOf(int64_t timestamp) const;
    void SeekToKeyFrameAtOrBefore(double seconds);
    bool FindKeyFrameUpTo(double seconds);
    bool EndsBeforeStart(const AVPacket& packet) const;
    void SeekToBeginning();
    bool Feed(std::string* error);

    const AssetTrack track_;
    const int decoderThreads_;
    std::atomic<bool>* const cancelled_;
    double start_ = 0;
    double origin_ = 0;
    ffmpeg::FormatPtr format_;
    ffmpeg::CodecPtr codec_;
    ffmpeg::PacketPtr packet_{av_packet_alloc()};
    ffmpeg::FramePtr frame_{av_frame_alloc()};
    std::unique_ptr<BgraConverter> converter_;
    AVStream* stream_ = nullptr;
    bool packetPending_ = false;  // the key frame a seek found, not yet decoded
    bool draining_ = false;
    double lastPts_ = -1;
};

}  // namespace media
