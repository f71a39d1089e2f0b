#include "platform/media/Asset.h"

#include <cmath>
#include <utility>

#include "platform/media/Ffmpeg.h"

namespace media {
namespace {

constexpr float kFallbackFrameRate = 30.0f;

// Tries the stream's average rate, then FFmpeg's guess, then 30, so the result is positive and
// AssetReader can divide by it; 30000/1001 gives about 29.97.
float NominalFrameRate(AVFormatContext* format, AVStream* stream) {
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = av_guess_frame_rate(format, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) return kFallbackFrameRate;
    float value = static_cast<float>(av_q2d(rate));
    return std::isfinite(value) && value > 0 ? value : kFallbackFrameRate;
}

std::vector<AssetTrack> TracksOf(AVFormatContext* format) {
    std::vector<AssetTrack> tracks;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        AssetTrack track;
        track.streamIndex = static_cast<int>(i);
        // An id of 0 counts as not set, and the one-based position stands in: the stream at index
        // 1 without an id gets 2.
        track.trackId = stream->id != 0 ? stream->id : static_cast<int>(i) + 1;
        const AVCodecParameters* codec = stream->codecpar;
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
            if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0) continue;
            // A video track without a size is dropped, since AssetReader scales its frames to
            // exactly this size.
            if (codec->width <= 0 || codec->height <= 0) continue;
            track.type = MediaType::Video;
            track.naturalWidth = codec->width;
            track.naturalHeight = codec->height;
            track.nominalFrameRate = NominalFrameRate(format, stream);
        } else if (codec->codec_type == AVMEDIA_TYPE_AUDIO) {
            track.type = MediaType::Audio;
        } else {
            continue;
        }
        tracks.push_back(track);
    }
    return tracks;
}

}  // namespace

std::shared_ptr<Asset> Asset::Create(const Url& url) {
    if (!url.IsFileUrl() || url.FilePath().empty()) return nullptr;
    return std::shared_ptr<Asset>(new Asset(url.FilePath()));
}

Asset::Asset(std::string path) : path_(std::move(path)) {}

Asset::~Asset() {
    if (!loader_.joinable()) return;
    // The worker never owns the asset, so it cannot be the thread that ends
    // it. Its reading is interrupted, so that joining here waits at most for
    // one read of the file.
    cancelled_ = true;
    if (loader_.get_id() == std::this_thread::get_id())
        loader_.detach();
    else
        loader_.join();
}

void Asset::LoadTracksAsync(std::function<void()> completion) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (status_ == KeyValueStatus::Loaded || status_ == KeyValueStatus::Failed) {
        lock.unlock();
        completion();  // already settled: answer at once, on the caller's thread
        return;
    }
    completions_.push_back(std::move(completion));
    // A load is running: its worker takes the list under this same lock when it settles the
    // status, so the completion just added cannot be missed.
    if (status_ == KeyValueStatus::Loading) return;
    status_ = KeyValueStatus::Loading;
    loader_ = std::thread([this] { LoadTracks(); });
}

void Asset::LoadTracks() {
    std::string error;
    ffmpeg::FormatPtr format = ffmpeg::OpenInput(path_, &error, &cancelled_);
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (format) {
            tracks_ = TracksOf(format.get());
            duration_ = ffmpeg::MediaDurationSeconds(format.get());
            status_ = KeyValueStatus::Loaded;
            if (tracks_.empty()) {
                status_ = KeyValueStatus::Failed;
                error_ = "The file \"" + path_ + "\" has no audio or video track";
            }
        } else {
            status_ = KeyValueStatus::Failed;
            error_ = error;
        }
        completions.swap(completions_);
    }
    for (auto& completion : completions) completion();
}

KeyValueStatus Asset::StatusOfTracks(std::string* error) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (error != nullptr && status_ == KeyValueStatus::Failed) *error = error_;
    return status_;
}

std::vector<AssetTrack> Asset::TracksWithMediaType(MediaType type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<AssetTrack> matching;
    for (const AssetTrack& track : tracks_)
        if (track.type == type) matching.push_back(track);
    return matching;
}

double Asset::DurationSeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return duration_;
}

}  // namespace media
