#include "platform/media/AssetReader.h"

#include <exception>
#include <system_error>
#include <utility>

#include "platform/media/Ffmpeg.h"
#include "platform/media/VideoDecoder.h"

namespace media {
namespace {

// Frames decoded ahead of the reads: enough to ride out a slow frame, few
// enough to keep the memory of a 1080p player small (8 MB a frame).
constexpr size_t kFramesAhead = 3;

}  // namespace

AssetReader::AssetReader(std::shared_ptr<Asset> asset, AssetReaderOptions options)
    : asset_(std::move(asset)), options_(options) {}

AssetReader::~AssetReader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    if (decoder_.joinable()) decoder_.join();
}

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
    std::lock_guard<std::mutex> lock(mutex_);
    if (status_ == AssetReaderStatus::Unknown) start_ = startSeconds;
}

bool AssetReader::Fail(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = AssetReaderStatus::Failed;
    error_ = reason;
    return false;
}

bool AssetReader::StartReading() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (status_ != AssetReaderStatus::Unknown) return false;
    }
    if (!hasOutput_) return Fail("The reader has no output");
    std::string error;
    // Opened here, so that a file that is gone fails the start; the open of
    // a regular file never waits, and the decoding happens on the thread.
    ffmpeg::FileDescriptor file = ffmpeg::OpenRegularFile(asset_->Path(), &error);
    if (file.Get() < 0) return Fail(error);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = AssetReaderStatus::Reading;
    }
    try {
        decoder_ = std::thread(&AssetReader::DecodeAhead, this, std::move(file));
    } catch (const std::system_error& failure) {
        return Fail(std::string("The decoding thread could not start: ") + failure.what());
    }
    return true;
}

void AssetReader::DecodeAhead(ffmpeg::FileDescriptor file) {
    try {
        DecodeFrames(std::move(file));
    } catch (const std::exception& failure) {  // out of memory for a picture
        EndDecoding(AssetReaderStatus::Failed, failure.what());
    }
}

void AssetReader::DecodeFrames(ffmpeg::FileDescriptor file) {
    VideoDecoder decoder(track_, options_.decoderThreads, &cancelled_);
    std::string error;
    if (!decoder.Open(std::move(file), asset_->Path(), start_, &error)) {
        EndDecoding(AssetReaderStatus::Failed, error);
        return;
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return cancelled_ || decoded_.size() < kFramesAhead; });
            if (cancelled_) return;
        }
        SampleBufferPtr frame;
        VideoDecoder::Result result = decoder.Next(&frame, &error);
        if (result != VideoDecoder::Result::Frame) {
            EndDecoding(result == VideoDecoder::Result::End ? AssetReaderStatus::Completed
                                                             : AssetReaderStatus::Failed,
                        error);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            decoded_.push_back(std::move(frame));
        }
        changed_.notify_all();
    }
}

void AssetReader::EndDecoding(AssetReaderStatus status, const std::string& error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        decodingEnded_ = true;
        endStatus_ = status;
        if (status == AssetReaderStatus::Failed) error_ = error;
    }
    changed_.notify_all();
}

// The reads have nothing more to come: every decoded frame has been copied
// and the decoding has ended, or the reader never read.
bool AssetReader::EndedLocked() const {
    return status_ != AssetReaderStatus::Reading || (decodingEnded_ && decoded_.empty());
}

AssetReaderStatus AssetReader::Status() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (status_ == AssetReaderStatus::Reading && decodingEnded_ && decoded_.empty()) return endStatus_;
    return status_;
}

std::string AssetReader::ErrorDescription() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

bool AssetReader::IsSampleBufferReady() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !decoded_.empty() || EndedLocked();
}

SampleBufferPtr AssetReader::CopyNextSampleBuffer() {
    SampleBufferPtr frame;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !decoded_.empty() || EndedLocked(); });
        if (decoded_.empty()) return nullptr;
        frame = std::move(decoded_.front());
        decoded_.pop_front();
    }
    changed_.notify_all();  // room for the decoder
    return frame;
}

}  // namespace media
