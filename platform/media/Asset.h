#pragma once
// A media file and its tracks. The tracks are read on a worker thread when
// asked for; until then, and when reading them fails, the asset has none.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/Url.h"

namespace media {

enum class MediaType { Video, Audio };

struct AssetTrack {
    int trackId = 0;
    MediaType type = MediaType::Video;
    int streamIndex = -1;        // index of the stream in the file
    double naturalWidth = 0;     // video only
    double naturalHeight = 0;    // video only
    float nominalFrameRate = 0;  // video only; never 0 for a video track
};

// Status of a key that loads asynchronously; the values are the platform's.
enum class KeyValueStatus { Unknown = 0, Loading = 1, Loaded = 2, Failed = 3, Cancelled = 4 };

class Asset {
public:
    // An asset for a file URL; none for any other URL. Nothing is opened yet.
    static std::shared_ptr<Asset> Create(const Url& url);
    ~Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // Reads the tracks on a worker thread and then calls `completion` once,
    // on that thread. A call while loading adds its completion to that load;
    // a call after the load has ended calls its completion at once.
    void LoadTracksAsync(std::function<void()> completion);

    // Status of the "tracks" key; on failure `error` (if given) receives the
    // reason.
    KeyValueStatus StatusOfTracks(std::string* error) const;

    // Tracks of one type in stream order; attached pictures are left out.
    std::vector<AssetTrack> TracksWithMediaType(MediaType type) const;
    // Media time from the first presentation time to the end of the longest
    // stream, whatever time the container starts at.
    double DurationSeconds() const;
    const std::string& Path() const { return path_; }

private:
    explicit Asset(std::string path);
    void LoadTracks();

    const std::string path_;
    mutable std::mutex mutex_;
    KeyValueStatus status_ = KeyValueStatus::Unknown;
    std::string error_;
    std::vector<AssetTrack> tracks_;
    double duration_ = 0;
    std::vector<std::function<void()>> completions_;
    std::atomic<bool> cancelled_{false};  // set when the asset goes while loading
    std::thread loader_;
};

}  // namespace media
