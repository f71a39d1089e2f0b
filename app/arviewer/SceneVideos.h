#pragma once
// The video planes of the loaded scene, as the run sees them: their files
// are checked before anything runs, and the plays are tallied for the
// closing summary.

#include <set>
#include <string>

namespace arviewer {

// Throws std::runtime_error naming `sceneName`, the plane and its video when
// a plane names a video that cannot be played: a name the player refuses
// (one that leaves the resource folder, by ".." or by a link, or holds a
// NUL), a file that is not a regular one (a FIFO, a device, a folder) or
// does not read as media, a URL that is not valid or not http or https. A
// file URL is a local file like any other. A missing file is left to the
// app, which shows the plane's error icon and goes on.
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
