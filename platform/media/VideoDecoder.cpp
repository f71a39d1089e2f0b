#include "platform/media/VideoDecoder.h"

#include <utility>

namespace media {
namespace {

// Seconds of slack when deciding whether a frame ends before the start, so
// that a start on a frame boundary keeps the frame that begins there.
constexpr double kBoundarySlack = 1e-6;

// How far before the start a seek first looks again for a key frame when
// the one it landed after lies past the start; it doubles each time.
constexpr double kFirstStepBack = 1.0;

}  // namespace

VideoDecoder::VideoDecoder(const AssetTrack& track, int decoderThreads, std::atomic<bool>* cancelled)
    : track_(track), decoderThreads_(decoderThreads), cancelled_(cancelled) {}

double VideoDecoder::MediaTimeOf(int64_t timestamp) const {
    return ffmpeg::MediaSeconds(timestamp, stream_, origin_);
}

bool VideoDecoder::Open(ffmpeg::FileDescriptor file, const std::string& path, double startSeconds,
                        std::string* error) {
    if (!packet_ || !frame_) {
        *error = "Out of memory";
        return false;
    }
    format_ = ffmpeg::OpenInput(std::move(file), path, error, cancelled_);
    if (!format_) return false;
    if (track_.streamIndex >= static_cast<int>(format_->nb_streams)) {
        *error = "The video track is missing from the file";
        return false;
    }
    // Only this track is read; the demuxer skips the others' packets.
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (static_cast<int>(i) != track_.streamIndex) format_->streams[i]->discard = AVDISCARD_ALL;
    stream_ = format_->streams[track_.streamIndex];
    codec_ = ffmpeg::OpenDecoder(stream_, decoderThreads_, error);
    if (!codec_) return false;
    origin_ = ffmpeg::MediaOriginSeconds(format_.get());
    start_ = startSeconds;
    converter_ = std::make_unique<BgraConverter>(static_cast<int>(track_.naturalWidth),
                                                 static_cast<int>(track_.naturalHeight));
    if (start_ > 0) SeekToKeyFrameAtOrBefore(start_);
    return true;
}

// Containers with an index of key frames (MP4, Matroska) land on one at
// once. Others (MPEG-TS) land by time stamps on any frame, and decoding from
// there would show nothing until the next key frame, which may lie past the
// start or past the end; such a seek is tried again from further back until
// a key frame at or before the start comes first.
void VideoDecoder::SeekToKeyFrameAtOrBefore(double seconds) {
    for (double back = 0;; back = back == 0 ? kFirstStepBack : back * 2) {
        const double from = seconds - back;
        if (from <= 0 || Cancelled()) break;
        if (av_seek_frame(format_.get(), stream_->index, ffmpeg::StreamTimestamp(from, stream_, origin_),
                          AVSEEK_FLAG_BACKWARD) < 0)
            break;
        if (FindKeyFrameUpTo(seconds)) return;
    }
    SeekToBeginning();
}

// Reads the track's packets up to its first key frame; true when that lies
// at or before `seconds`, and it then waits in packet_ to be decoded first.
bool VideoDecoder::FindKeyFrameUpTo(double seconds) {
    while (!Cancelled() && av_read_frame(format_.get(), packet_.get()) >= 0) {
        if (packet_->stream_index == stream_->index) {
            const int64_t stamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
            const bool known = stamp != AV_NOPTS_VALUE;
            const bool beforeEnd = !known || MediaTimeOf(stamp) <= seconds + kBoundarySlack;
            const bool key = (packet_->flags & AV_PKT_FLAG_KEY) != 0;
            if (key && beforeEnd) {
                packetPending_ = true;
                return true;
            }
            if (key || !beforeEnd) {
                av_packet_unref(packet_.get());
                return false;
            }
        }
        av_packet_unref(packet_.get());
    }
    return false;
}

void VideoDecoder::SeekToBeginning() {
    packetPending_ = false;
    const int64_t first = stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0;
    av_seek_frame(format_.get(), stream_->index, first, AVSEEK_FLAG_BACKWARD);
}

bool VideoDecoder::EndsBeforeStart(const AVPacket& packet) const {
    if (packet.pts == AV_NOPTS_VALUE) return false;
    const double duration = packet.duration > 0 ? ffmpeg::Seconds(packet.duration, stream_->time_base)
                                                : 1.0 / track_.nominalFrameRate;
    return MediaTimeOf(packet.pts) + duration <= start_ + kBoundarySlack;
}

// Sends the track's next packet to the decoder, or the end of the stream.
bool VideoDecoder::Feed(std::string* error) {
    if (!packetPending_) {
        int result = av_read_frame(format_.get(), packet_.get());
        if (result == AVERROR_EOF) {
            draining_ = true;
            avcodec_send_packet(codec_.get(), nullptr);
            return true;
        }
        if (result < 0) {
            *error = "Reading the file failed: " + ffmpeg::ErrorText(result);
            return false;
        }
    }
    packetPending_ = false;
    if (packet_->stream_index == stream_->index) {
        // A frame that nothing refers to and that ends before the start is
        // never shown: the decoder may leave it out, which shortens the way
        // from a far key frame.
        codec_->skip_frame = EndsBeforeStart(*packet_) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        int result = avcodec_send_packet(codec_.get(), packet_.get());
        // A damaged packet is skipped; the decoder recovers at the next key
        // frame, as players do.
        if (result < 0 && result != AVERROR_INVALIDDATA && result != AVERROR(EAGAIN)) {
            av_packet_unref(packet_.get());
            *error = "Decoding failed: " + ffmpeg::ErrorText(result);
            return false;
        }
    }
    av_packet_unref(packet_.get());
    return true;
}

bool VideoDecoder::Cancelled() const { return cancelled_ != nullptr && cancelled_->load(); }

VideoDecoder::Result VideoDecoder::Next(SampleBufferPtr* frame, std::string* error) {
    const double framePeriod = 1.0 / track_.nominalFrameRate;
    for (;;) {
        // Skipping to a start far from its key frame decodes many frames in
        // this one call; the reader may be going away meanwhile.
        if (Cancelled()) {
            *error = "The reading was cancelled";
            return Result::Failed;
        }
        int result = avcodec_receive_frame(codec_.get(), frame_.get());
        if (result == 0) {
            const int64_t stamp = frame_->best_effort_timestamp;
            const double pts = stamp == AV_NOPTS_VALUE ? lastPts_ + framePeriod : MediaTimeOf(stamp);
            const double duration = frame_->pkt_duration > 0
                                        ? ffmpeg::Seconds(frame_->pkt_duration, stream_->time_base)
                                        : framePeriod;
            lastPts_ = pts;
            if (pts + duration <= start_ + kBoundarySlack) {
                av_frame_unref(frame_.get());
                continue;
            }
            SampleBufferPtr sample = converter_->Convert(*frame_);
            av_frame_unref(frame_.get());
            if (!sample) {
                *error = "The decoded picture cannot be converted to BGRA";
                return Result::Failed;
            }
            sample->presentationTime = pts;
            *frame = std::move(sample);
            return Result::Frame;
        }
        if (result == AVERROR_EOF) return Result::End;
        if (result != AVERROR(EAGAIN)) {
            *error = "Decoding failed: " + ffmpeg::ErrorText(result);
            return Result::Failed;
        }
        if (draining_) return Result::End;  // a drained decoder answers EOF, never EAGAIN
        if (!Feed(error)) return Result::Failed;
    }
}

}  // namespace media
