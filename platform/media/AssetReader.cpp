/*
 * Decodes one video track frame by frame on the caller's thread and hands out BGRA pictures with
 * their times. The output and the start time are set first; StartReading then opens the file anew,
 * seeks near the start and moves the status from Unknown to Reading. CopyNextSampleBuffer feeds
 * packets to the decoder until it yields a frame worth keeping, which Convert scales. Once the
 * status is Completed or Failed the decoder is freed, and the reader cannot be started again.
 */
#include "platform/media/AssetReader.h"

#include <utility>

#include "platform/media/Ffmpeg.h"

namespace media {

// Seconds of slack when deciding whether a frame ends before the start, so
// that a start on a frame boundary keeps the frame that begins there.
constexpr double kBoundarySlack = 1e-6;

// Holds what exists only while reading. The scaler fields record the input that the cached scaler
// was built for, and lastPts lets a frame without a timestamp follow the one before it.
struct AssetReader::Decoder {
    ffmpeg::FormatPtr format;
    ffmpeg::CodecPtr codec;
    ffmpeg::PacketPtr packet{av_packet_alloc()};
    ffmpeg::FramePtr frame{av_frame_alloc()};
    ffmpeg::ScalePtr scaler;
    int scalerWidth = 0, scalerHeight = 0, scalerFormat = -1;
    AVStream* stream = nullptr;
    bool draining = false;
    double lastPts = -1;
};

AssetReader::AssetReader(std::shared_ptr<Asset> asset, AssetReaderOptions options)
    : asset_(std::move(asset)), options_(options) {}

AssetReader::~AssetReader() = default;

bool AssetReader::CanAddBgraOutput(const AssetTrack& track) const {
    if (hasOutput_ || !asset_ || track.type != MediaType::Video) return false;
    // Tracks are matched by stream index against the asset's loaded list, so nothing matches
    // before the asset has loaded its tracks.
    for (const AssetTrack& candidate : asset_->TracksWithMediaType(MediaType::Video))
        if (candidate.streamIndex == track.streamIndex) return true;
    return false;
}

void AssetReader::AddBgraOutput(const AssetTrack& track) {
    if (!CanAddBgraOutput(track)) return;
    track_ = track;
    hasOutput_ = true;
}

void AssetReader::SetTimeRangeFrom(double startSeconds) {
    if (status_ == AssetReaderStatus::Unknown) start_ = startSeconds;
}

bool AssetReader::Fail(const std::string& reason) {
    status_ = AssetReaderStatus::Failed;
    error_ = reason;
    // This destroys the Decoder, so code holding a reference to it must return straight after; the
    // false result lets StartReading fail in one statement.
    decoder_.reset();
    return false;
}

bool AssetReader::StartReading() {
    if (status_ != AssetReaderStatus::Unknown) return false;
    if (!hasOutput_) return Fail("The reader has no output");
    // Built in a local and moved to decoder_ only when all steps have succeeded, so an early
    // return releases whatever was opened.
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->packet || !decoder->frame) return Fail("Out of memory");
    std::string error;
    decoder->format = ffmpeg::OpenInput(asset_->Path(), &error);
    if (!decoder->format) return Fail(error);
    // The index comes from the asset's earlier reading of the file, which may have changed since
    // then.
    if (track_.streamIndex >= static_cast<int>(decoder->format->nb_streams))
        return Fail("The video track is missing from the file");
    decoder->stream = decoder->format->streams[track_.streamIndex];
    decoder->codec = ffmpeg::OpenDecoder(decoder->stream, options_.decoderThreads, &error);
    if (!decoder->codec) return Fail(error);
    if (start_ > 0) {
        // Seek to the key frame at or before the start; the frames between
        // it and the start are decoded and skipped.
        auto target = static_cast<int64_t>(start_ / av_q2d(decoder->stream->time_base));
        // The target is in time-base units: 2.5 seconds at 1/90000 is 225000. A failed seek is not
        // an error: decoding goes on from where the file stands, and CopyNextSampleBuffer drops
        // what ends before the start.
        if (av_seek_frame(decoder->format.get(), track_.streamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(decoder->codec.get());
    }
    decoder_ = std::move(decoder);
    status_ = AssetReaderStatus::Reading;
    return true;
}

SampleBufferPtr AssetReader::Convert() {
    Decoder& d = *decoder_;
    AVFrame* frame = d.frame.get();
    if (!d.scaler || d.scalerWidth != frame->width || d.scalerHeight != frame->height ||
        d.scalerFormat != frame->format) {
        // The decoded size can differ from the natural size (and change
        // mid-stream); the picture is always scaled to the natural size.
        d.scaler.reset(sws_getContext(frame->width, frame->height,
                                      static_cast<AVPixelFormat>(frame->format),
                                      static_cast<int>(track_.naturalWidth),
                                      static_cast<int>(track_.naturalHeight), AV_PIX_FMT_BGRA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr));
        d.scalerWidth = frame->width;
        d.scalerHeight = frame->height;
        d.scalerFormat = frame->format;
    }
    if (!d.scaler) return nullptr;
    auto sample = std::make_unique<SampleBuffer>(SampleBuffer{
        0, PixelBuffer(static_cast<int>(track_.naturalWidth), static_cast<int>(track_.naturalHeight))});
    // BGRA is packed in one plane, so only the first of the four plane pointers and strides is
    // used.
    uint8_t* destination[4] = {sample->pixels.BaseAddress(), nullptr, nullptr, nullptr};
    int destinationStride[4] = {sample->pixels.BytesPerRow(), 0, 0, 0};
    sws_scale(d.scaler.get(), frame->data, frame->linesize, 0, frame->height, destination,
              destinationStride);
    return sample;
}

SampleBufferPtr AssetReader::CopyNextSampleBuffer() {
    if (status_ != AssetReaderStatus::Reading) return nullptr;
    Decoder& d = *decoder_;
    const double framePeriod = 1.0 / track_.nominalFrameRate;
    for (;;) {
        // Frames are taken out before new packets go in, since one packet can yield several frames
        // or none.
        int result = avcodec_receive_frame(d.codec.get(), d.frame.get());
        if (result == 0) {
            int64_t stamp = d.frame->best_effort_timestamp;
            double pts = stamp == AV_NOPTS_VALUE ? d.lastPts + framePeriod
                                                 : ffmpeg::Seconds(stamp, d.stream->time_base);
            double duration = d.frame->pkt_duration > 0
                                  ? ffmpeg::Seconds(d.frame->pkt_duration, d.stream->time_base)
                                  : framePeriod;
            d.lastPts = pts;
            // At 30 frames per second and a start of 1.0, the frame at 0.9667 ends at 1.0 and is
            // dropped, while the one at 1.0 is returned; a frame that straddles the start is kept.
            if (pts + duration <= start_ + kBoundarySlack) {
                av_frame_unref(d.frame.get());
                continue;
            }
            SampleBufferPtr sample = Convert();
            av_frame_unref(d.frame.get());
            if (!sample) {
                Fail("The decoded picture cannot be converted to BGRA");
                return nullptr;
            }
            sample->presentationTime = pts;
            return sample;
        }
        if (result == AVERROR_EOF) {
            status_ = AssetReaderStatus::Completed;
            decoder_.reset();
            return nullptr;
        }
        if (result != AVERROR(EAGAIN)) {
            Fail("Decoding failed: " + ffmpeg::ErrorText(result));
            return nullptr;
        }
        if (d.draining) {  // a drained decoder answers EOF, never EAGAIN
            status_ = AssetReaderStatus::Completed;
            decoder_.reset();
            return nullptr;
        }
        result = av_read_frame(d.format.get(), d.packet.get());
        if (result == AVERROR_EOF) {
            // A null packet tells the decoder that no input follows; the loop then collects the
            // frames it still holds until it reports the end.
            d.draining = true;
            avcodec_send_packet(d.codec.get(), nullptr);
            continue;
        }
        if (result < 0) {
            Fail("Reading the file failed: " + ffmpeg::ErrorText(result));
            return nullptr;
        }
        if (d.packet->stream_index == track_.streamIndex) {
            result = avcodec_send_packet(d.codec.get(), d.packet.get());
            // A damaged packet is skipped; the decoder recovers at the next
            // key frame, as players do.
            if (result < 0 && result != AVERROR_INVALIDDATA && result != AVERROR(EAGAIN)) {
                // Must come before Fail, which frees the decoder and this packet with it.
                av_packet_unref(d.packet.get());
                Fail("Decoding failed: " + ffmpeg::ErrorText(result));
                return nullptr;
            }
        }
        av_packet_unref(d.packet.get());
    }
}

}  // namespace media
