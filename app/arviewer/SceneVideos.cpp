#include "app/arviewer/SceneVideos.h"

#include <algorithm>
#include <future>
#include <stdexcept>

#include "platform/engine/LocalFiles.h"
#include "platform/engine/Object.h"
#include "platform/engine/Printable.h"
#include "platform/media/Asset.h"
#include "platform/media/ResourceFolder.h"
#include "platform/media/Url.h"
#include "scripts/video/NativeVideoPlayer.h"
#include "scripts/video/VideoSurface.h"

namespace arviewer {
namespace {

// Empty when the file reads as media, else the media layer's reason.
std::string MediaProblem(const std::string& path) {
    auto asset = media::Asset::Create(media::Url::FileUrl(path));
    if (!asset) return "not a file";
    // Makes the asynchronous load a blocking one: wait returns once the callback has fulfilled the
    // promise. The callback has to come exactly once, as without it the wait would not end.
    std::promise<void> loaded;
    asset->LoadTracksAsync([&loaded] { loaded.set_value(); });
    loaded.get_future().wait();
    std::string error;
    if (asset->StatusOfTracks(&error) != media::KeyValueStatus::Loaded) return error.empty() ? "unreadable" : error;
    return "";
}

// Only the syntax of a remote URL is checked: nothing is fetched before the run.
std::string UrlProblem(const std::string& name) {
    const auto url = media::Url::FromString(name);
    if (!url) return "is not a valid URL";
    if (url->Scheme() != "http" && url->Scheme() != "https") return "is a URL the player cannot open (only file, http and https)";
    return "";
}

// Empty when the named file is a video, or is missing; else what is wrong.
std::string LocalVideoProblem(const std::string& file) {
    const auto real = engine::RealPathInside(media::ResourceFolder(), file).path;
    const engine::FileKind kind = engine::KindOfFile(real);
    if (kind == engine::FileKind::Missing) return "";
    // Looked at before it is opened: opening a FIFO or a device could block.
    if (kind != engine::FileKind::Regular) return engine::NotARegularFile(kind);
    const std::string problem = MediaProblem(real.string());
    return problem.empty() ? "" : "is not a video the player can read (" + problem + ")";
}

std::string VideoProblem(const std::string& name) {
    const std::string refused = scripts::NativeVideoPlayer::NameProblem(name);
    if (!refused.empty()) return refused;
    const std::string file = scripts::NativeVideoPlayer::LocalFileOf(name);
    return file.empty() ? UrlProblem(name) : LocalVideoProblem(file);
}

}  // namespace

void CheckSceneVideos(const std::string& sceneName) {
    for (const auto& surface : engine::Object::FindObjectsOfType<scripts::VideoSurface>()) {
        const std::string& name = surface->videoPath;
        if (name.empty()) continue;
        const std::string problem = VideoProblem(name);
        if (problem.empty()) continue;
        const bool local = name.find("://") == std::string::npos;
        const std::string shown = local ? scripts::NativeVideoPlayer::kVideoFolderPrefix + name : name;
        // The name is quoted: a NUL in it would cut the message short.
        throw std::runtime_error(engine::Printable(sceneName + ": the video plane \"" + surface->name() + "\" names " +
                                                   shown + ", which " + problem));
    }
}

void VideoPlayTally::Observe() {
    const auto surfaces = engine::Object::FindObjectsOfType<scripts::VideoSurface>();
    // Keeps the largest number seen in one frame: if 3 planes become 2, the summary still counts
    // 3.
    planes_ = std::max(planes_, static_cast<int>(surfaces.size()));
    for (const auto& surface : surfaces) {
        const auto state = surface->State();
        // The address serves only as a key, so a plane that plays five times counts once.
        const void* plane = surface.Identity();
        if (state == scripts::MediaState::PlayingOnTexture || state == scripts::MediaState::PlayingFullscreen)
            played_.insert(plane);
        // A full-screen play is in both sets, so PlayedFullscreen never exceeds Played.
        if (state == scripts::MediaState::PlayingFullscreen) fullscreen_.insert(plane);
    }
}

}  // namespace arviewer
