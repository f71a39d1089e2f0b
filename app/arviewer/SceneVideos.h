#pragma once
// The video planes of the loaded scene, as the run sees them: their files
// are checked before anything runs, and the plays are tallied for the
// closing summary.

#include <set>
#include <string>

namespace arviewer {

// Throws std::runtime_error naming `sceneName`, the plane and its file when a
// plane's video file exists but cannot be read as media. A missing file is
// left to the app, which shows the plane's error icon and goes on; a URL is
// not looked at.
void CheckSceneVideos(const std::string& sceneName);

// Which planes have played so far, on their texture or full screen.
class VideoPlayTally {
public:
    // Looks at every plane's recorded state; call once per frame.
    void Observe();

    int Planes() const { return planes_; }
    int Played() const { return static_cast<int>(played_.size()); }
    int PlayedFullscreen() const { return static_cast<int>(fullscreen_.size()); }

private:
    int planes_ = 0;
    std::set<const void*> played_;
    std::set<const void*> fullscreen_;
};

}  // namespace arviewer
