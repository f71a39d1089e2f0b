#pragma once
// Reads the decoded frames of an asset's video track, from a start time to
// the end, converted to 32-bit BGRA of the track's natural size. Times are
// media time: 0 is the first presentation time of the file, whatever time
// its container starts at.
//
// As the platform's reader does, it decodes a few frames ahead on a thread
// of its own, so that a caller that must not wait can ask first whether the
// next frame is there. One thread at a time may use a reader.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/media/Asset.h"
#include "platform/media/SampleBuffer.h"

namespace media {

// The platform's reader states.
enum class AssetReaderStatus { Unknown = 0, Reading = 1, Completed = 2, Failed = 3, Cancelled = 4 };

struct AssetReaderOptions {
    int decoderThreads = 1;  // 0 lets FFmpeg choose
};

namespace ffmpeg {
class FileDescriptor;
}

class AssetReader {
public:
    explicit AssetReader(std::shared_ptr<Asset> asset, AssetReaderOptions options = {});
    // Stops the decoding; waits at most for the frame being decoded.
    ~AssetReader();
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    // Chooses the track whose frames are read in BGRA; false when the track
    // is not a video track of the asset or an output is already set.
    bool CanAddBgraOutput(const AssetTrack& track) const;
    void AddBgraOutput(const AssetTrack& track);

    // Frames that end before `startSeconds` are skipped; reading goes on to
    // the end of the asset. Only before StartReading.
    void SetTimeRangeFrom(double startSeconds);

    // Opens the file and starts decoding on the reader's thread; never waits
    // for the decoding. False, with status Failed, when the file cannot be
    // opened; a failure found later shows at the reads.
    bool StartReading();

    // Reading until every frame has been copied, then Completed or Failed.
    AssetReaderStatus Status() const;
    std::string ErrorDescription() const;

    // Whether CopyNextSampleBuffer would answer without waiting: a frame is
    // decoded, or the reading has ended.
    bool IsSampleBufferReady() const;

    // The next frame, owned by the caller, waiting for it to be decoded;
    // none only when the status is Completed or Failed afterwards.
    SampleBufferPtr CopyNextSampleBuffer();

private:
    void DecodeAhead(ffmpeg::FileDescriptor file);
    void DecodeFrames(ffmpeg::FileDescriptor file);
    void EndDecoding(AssetReaderStatus status, const std::string& error);
    bool Fail(const std::string& reason);
    bool EndedLocked() const;

    const std::shared_ptr<Asset> asset_;
    const AssetReaderOptions options_;
    AssetTrack track_;
    bool hasOutput_ = false;
    double start_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    AssetReaderStatus status_ = AssetReaderStatus::Unknown;  // guarded by mutex_
    std::string error_;                                      // guarded by mutex_
    std::deque<SampleBufferPtr> decoded_;                    // guarded by mutex_
    bool decodingEnded_ = false;                             // guarded by mutex_
    AssetReaderStatus endStatus_ = AssetReaderStatus::Completed;  // guarded by mutex_
    std::atomic<bool> cancelled_{false};
    std::thread decoder_;
};

}  // namespace media
