#pragma once
// A scripted stand-in for the native player's entry functions, linked in
// place of the real library. It records every call in order and answers
// from per-player fields that a test sets.
//
// Handles point at players that live until Reset, so a call on a destroyed
// handle is counted (misuses()) instead of touching freed memory.

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace fakeplayer {

struct Player {
    int id = 0;
    bool destroyed = false;
    // Answers and state; a test may change any of them at any time.
    int state = 5;
    int loadAnswer = 1;     // what videoHelperLoad returns
    int stateAfterLoad = 5; // state after an accepted load
    int playableOnTexture = 1;
    int playableFullscreen = 1;
    bool refusePlay = false;  // play is refused whatever the state
    int width = 64;
    int height = 32;
    float length = 10.0f;
    float position = 0.0f;
    // What the calls left behind.
    std::string path;
    int mediaType = -1;
    int textureName = -1;
    int uploads = 0;
};

// Forgets every player and call; the next players take `NextPlayer()`'s values.
void Reset();
// The template for players made by the next videoHelperCreate calls.
Player& NextPlayer();
// When true, videoHelperCreate answers a null handle.
void SetCreateFails(bool fails);

// Every call as "Name(id, args...)", e.g. "Load(1, Videos/a.mp4, 2, 0, 0)";
// a null handle shows as id 0. Create shows as "Create() -> id".
const std::vector<std::string>& Calls();
// The calls whose name is one of `names`, in order.
std::vector<std::string> CallsNamed(std::initializer_list<std::string> names);
void ClearCalls();

// The player with that id (1 for the first one made); throws when none.
Player& Get(int id);
int PlayerCount();
// Calls made with a handle that had already been destroyed.
int Misuses();

}  // namespace fakeplayer
