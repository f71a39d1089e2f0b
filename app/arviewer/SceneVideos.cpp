/*
 * Finds the scene's video planes through the engine and looks at them in two ways. Before the run,
 * CheckSceneVideos opens each local file that exists and throws at the first one the media layer
 * cannot read. During the run, the tally samples the planes' states and remembers which have
 * played. The check needs a loaded scene and the resource folder already set.
 */
#include "app/arviewer/SceneVideos.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <stdexcept>

#include "platform/media/Asset.h"
#include "platform/media/ResourceFolder.h"
#include "platform/media/Url.h"
#include "platform/engine/Object.h"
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

}  // namespace

void CheckSceneVideos(const std::string& sceneName) {
    for (const auto& surface : engine::Object::FindObjectsOfType<scripts::VideoSurface>()) {
        const std::string& name = surface->videoPath;
        if (name.empty() || name.find("://") != std::string::npos) continue;
        const std::string relative = std::string(scripts::NativeVideoPlayer::kVideoFolderPrefix) + name;
        const std::string path = media::AppendPathComponent(media::ResourceFolder(), relative);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        const std::string problem = MediaProblem(path);
        if (!problem.empty())
            throw std::runtime_error(sceneName + ": the video plane \"" + surface->name() + "\" names " + relative +
                                     ", which is not a video the player can read (" + problem + ")");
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
