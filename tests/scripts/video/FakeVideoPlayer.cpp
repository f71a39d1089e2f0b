/*
 * Backs the videoHelper functions with one process-wide World that holds the players, the call log
 * and the template for new players. A function that takes a handle passes it through Enter first,
 * which logs the call and turns a null or destroyed handle into null, for which the function then
 * gives its fixed answer. With a live player it reads or changes that player's fields, which tests
 * reach through Get. No clock runs here: state and position move only when a call or a test moves
 * them. Nothing is locked, so calls and checks belong on one thread.
 */
#include "tests/scripts/video/FakeVideoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "native/video_player/VideoPlayerHelper.h"

namespace fakeplayer {

namespace {

struct World {
    std::deque<Player> players;  // stable addresses: handles point into it
    Player next;
    bool createFails = false;
    std::vector<std::string> calls;
    int misuses = 0;
};

World& W() {
    static World world;
    return world;
}

std::string Num(float v) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits, so 0 is logged as "0" and 4.5 as
    // "4.5"; expected call strings depend on this form.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Records the call; the live player, or null for a null or destroyed handle.
Player* Enter(void* handle, const std::string& name, const std::string& args = "") {
    auto* p = static_cast<Player*>(handle);
    // Logged before the destroyed check, so a call on a dead handle still appears under its old
    // id. A null handle is logged as 0 and does not count as a misuse.
    W().calls.push_back(name + "(" + std::to_string(p ? p->id : 0) + (args.empty() ? "" : ", " + args) + ")");
    if (p && p->destroyed) {
        ++W().misuses;
        return nullptr;
    }
    return p;
}

// A player in state 3 or 7 is refused, so one that is already playing has to leave that state
// before Play works again.
bool CanPlay(int state) { return state <= 2 || state == 4; }

}  // namespace

// Replacing the World frees the players, so handles and Player references taken earlier must not
// be used afterwards. The template and the create failure switch return to their defaults too.
void Reset() { W() = World{}; }
Player& NextPlayer() { return W().next; }
void SetCreateFails(bool fails) { W().createFails = fails; }
const std::vector<std::string>& Calls() { return W().calls; }
void ClearCalls() { W().calls.clear(); }
int PlayerCount() { return static_cast<int>(W().players.size()); }
int Misuses() { return W().misuses; }

std::vector<std::string> CallsNamed(std::initializer_list<std::string> names) {
    std::vector<std::string> out;
    for (const auto& call : W().calls) {
        // Compares the whole name before the bracket, so asking for "Play" finds "Play(1, 0, 0)"
        // but not a longer name that begins the same way.
        const std::string name = call.substr(0, call.find('('));
        if (std::find(names.begin(), names.end(), name) != names.end()) out.push_back(call);
    }
    return out;
}

Player& Get(int id) {
    for (auto& p : W().players)
        if (p.id == id) return p;
    throw std::out_of_range("no fake player " + std::to_string(id));
}

}  // namespace fakeplayer

using fakeplayer::Enter;
using fakeplayer::Num;
using fakeplayer::Player;
using fakeplayer::W;

extern "C" {

void* videoHelperCreate(void) {
    if (W().createFails) {
        W().calls.push_back("Create() -> 0");
        return nullptr;
    }
    // A copy, so later changes to the template leave this player alone.
    Player p = W().next;
    // Destroyed players stay in the list, so an id is not reused before Reset.
    p.id = static_cast<int>(W().players.size()) + 1;
    W().players.push_back(p);
    W().calls.push_back("Create() -> " + std::to_string(p.id));
    return &W().players.back();
}

int videoHelperDestroy(void* handle) {
    Player* p = Enter(handle, "Destroy");
    if (!p) return 0;
    // Only marked, not removed: a second Destroy on the handle finds the mark, counts as a misuse
    // and returns 0.
    p->destroyed = true;
    return 1;
}

int videoHelperLoad(void* handle, const char* path, int mediaType, int playImmediately, float startPosition) {
    Player* p = Enter(handle, "Load",
                      std::string(path ? path : "(null)") + ", " + std::to_string(mediaType) + ", " +
                          std::to_string(playImmediately) + ", " + Num(startPosition));
    if (!p) return 0;
    // A refused load leaves the path, media type and state as they were. The play-at-once flag and
    // start position are only logged; a test sets stateAfterLoad to choose what follows.
    if (p->loadAnswer != 0) {
        p->path = path ? path : "";
        p->mediaType = mediaType;
        p->state = p->stateAfterLoad;
    }
    return p->loadAnswer;
}

int videoHelperUnload(void* handle) {
    Player* p = Enter(handle, "Unload");
    if (!p) return 0;
    p->state = 5;
    return 1;
}

int videoHelperIsPlayableOnTexture(void* handle) {
    Player* p = Enter(handle, "IsPlayableOnTexture");
    return p ? p->playableOnTexture : 0;
}

int videoHelperIsPlayableFullscreen(void* handle) {
    Player* p = Enter(handle, "IsPlayableFullscreen");
    return p ? p->playableFullscreen : 0;
}

int videoHelperSetVideoTextureID(void* handle, int textureID) {
    Player* p = Enter(handle, "SetVideoTextureID", std::to_string(textureID));
    if (!p) return 0;
    p->textureName = textureID;
    return 1;
}

int videoHelperGetStatus(void* handle) {
    Player* p = Enter(handle, "GetStatus");
    return p ? p->state : 5;
}

int videoHelperGetVideoWidth(void* handle) {
    Player* p = Enter(handle, "GetVideoWidth");
    return p ? p->width : 0;
}

int videoHelperGetVideoHeight(void* handle) {
    Player* p = Enter(handle, "GetVideoHeight");
    return p ? p->height : 0;
}

float videoHelperGetLength(void* handle) {
    Player* p = Enter(handle, "GetLength");
    return p ? p->length : 0.0f;
}

int videoHelperPlay(void* handle, int fullScreen, float position) {
    Player* p = Enter(handle, "Play", std::to_string(fullScreen) + ", " + Num(position));
    // A refused play changes neither state nor position.
    if (!p || p->refusePlay || !fakeplayer::CanPlay(p->state)) return 0;
    p->state = fullScreen ? 7 : 3;
    p->position = position;
    return 1;
}

int videoHelperPause(void* handle) {
    Player* p = Enter(handle, "Pause");
    // Only playback on the texture (state 3) can be paused; full screen (state 7) is refused.
    if (!p || p->state != 3) return 0;
    p->state = 1;
    return 1;
}

int videoHelperStop(void* handle) {
    Player* p = Enter(handle, "Stop");
    if (!p || (p->state != 1 && p->state != 3)) return 0;
    p->state = 2;
    p->position = 0;
    return 1;
}

int videoHelperUpdateVideoData(void* handle) {
    Player* p = Enter(handle, "UpdateVideoData");
    if (!p) return 5;
    // Counts updates made while playing on the texture, so a test can tell them from updates in
    // other states.
    if (p->state == 3) ++p->uploads;
    return p->state;
}

int videoHelperSeekTo(void* handle, float position) {
    Player* p = Enter(handle, "SeekTo", Num(position));
    if (!p) return 0;
    // Taken in any state and not limited to the video's length.
    p->position = position;
    return 1;
}

float videoHelperGetCurrentPosition(void* handle) {
    Player* p = Enter(handle, "GetCurrentPosition");
    return p ? p->position : 0.0f;
}

int videoHelperSetVolume(void* handle, float volume) {
    Player* p = Enter(handle, "SetVolume", Num(volume));
    return p ? 1 : 0;
}

int videoHelperReservedQuery(void* handle) {
    // The result is not needed, but the call is logged and a destroyed handle is still counted.
    Enter(handle, "ReservedQuery");
    return 0;
}

void videoHelperOnPause(void* handle) {
    Player* p = Enter(handle, "OnPause");
    if (p && p->state == 7) p->state = 4;  // the native side leaves full screen
}

}  // extern "C"
