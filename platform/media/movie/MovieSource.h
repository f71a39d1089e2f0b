#pragma once
// An opened movie for the headless movie player: probes a content URL with
// FFmpeg and decodes the picture at a given time as RGBA. Only `file://`,
// `http://` and `https://` URLs are opened, each with the protocols it needs
// and no others, and every blocking read gives up after a few seconds or as
// soon as its owner cancels it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

struct MovieInfo {
    double durationSeconds = 0.0;
    int width = 0;   // 0 when the media has no video
    int height = 0;
};

struct MoviePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// What FFmpeg is asked to open for a content URL.
struct MovieLocation {
    std::string target;             // the path or URL handed to FFmpeg
    std::string protocolWhitelist;  // the protocols it may use for it
};

// Checks a content URL and says how to open it; an empty `error` means it
// may be opened. File URLs are percent-decoded to a path.
struct MovieLocationResult {
    MovieLocation location;
    std::string error;
};
MovieLocationResult ResolveMovieLocation(const std::string& url);

class MovieSource {
public:
    struct OpenResult {
        std::unique_ptr<MovieSource> source;  // none on failure
        std::string error;
    };

    // Opens and probes the URL. Blocks (network), so callers run it off the
    // main thread; `cancel` turning true makes it give up quickly.
    static OpenResult Open(const std::string& url, std::shared_ptr<const std::atomic<bool>> cancel);

    ~MovieSource();
    MovieSource(const MovieSource&) = delete;
    MovieSource& operator=(const MovieSource&) = delete;

    const MovieInfo& Info() const { return info_; }

    // The picture shown at `seconds` (the last frame that starts at or before
    // it); none for media without video or when decoding fails.
    std::optional<MoviePicture> PictureAt(double seconds);

private:
    struct Impl;
    explicit MovieSource(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    MovieInfo info_;
};

}  // namespace media
