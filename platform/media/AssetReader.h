#pragma once
// Reads the decoded frames of an asset's video track, from a start time to
// the end, converted to 32-bit BGRA of the track's natural size.
//
// One thread at a time may use a reader.

#include <memory>
#include <string>

#include "platform/media/Asset.h"
#include "platform/media/SampleBuffer.h"

namespace media {

// The platform's reader states.
enum class AssetReaderStatus { Unknown = 0, Reading = 1, Completed = 2, Failed = 3, Cancelled = 4 };

struct AssetReaderOptions {
    int decoderThreads = 1;  // 0 lets FFmpeg choose
};

class AssetReader {
public:
    explicit AssetReader(std::shared_ptr<Asset> asset, AssetReaderOptions options = {});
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

    // Opens and positions the decoder. False, with status Failed, when that
    // is not possible.
    bool StartReading();

    AssetReaderStatus Status() const { return status_; }
    std::string ErrorDescription() const { return error_; }

    // The next frame, owned by the caller; none only when the status is
    // Completed or Failed afterwards.
    SampleBufferPtr CopyNextSampleBuffer();

private:
    struct Decoder;
    bool Fail(const std::string& reason);
    SampleBufferPtr Convert();

    std::shared_ptr<Asset> asset_;
    AssetReaderOptions options_;
    AssetTrack track_;
    bool hasOutput_ = false;
    double start_ = 0;
    AssetReaderStatus status_ = AssetReaderStatus::Unknown;
    std::string error_;
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace media
