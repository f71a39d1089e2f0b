// vpplay: plays one video headless through the native player's shared
// library, into a GL texture of its own, and prints what happens: the state,
// the position and how many pictures the texture has shown.
//
//   vpplay [--resources DIR] [--seconds S] [--start S] [--volume V] [--rate HZ] VIDEO
//
// A relative VIDEO resolves against --resources (default: $ARV_RESOURCES,
// then the current folder). Exits 0 when the video played to its end or for
// the requested time, 1 when it failed or was refused.

#include <CLI/CLI.hpp>
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/vpplay/TexturePeek.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/gl/EglContext.h"
#include "platform/media/MainQueue.h"

namespace {

struct Options {
    std::string video;
    std::string resources;
    double seconds = 0;  // 0: until the end
    float start = 0;
    float volume = 1;
    double rate = 60;
};

// The index is the player's state number; the code below relies on 3 (playing), 4 (ready), 5 (not
// ready) and 6 (failed).
const char* StateName(int state) {
    static const char* const names[] = {"end reached", "paused",  "stopped", "playing on texture",
                                        "ready",       "not ready", "failed", "playing full screen"};
    return state >= 0 && state <= 7 ? names[state] : "unknown";
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Drains the main queue at the frame rate until the load settles.
int WaitForLoad(void* player, double rate) {
    auto start = Clock::now();
    int state = videoHelperGetStatus(player);
    // State 5 means the load is still under way. After 30 seconds the loop gives up and returns 5,
    // which Run treats like any other state but 4: it stops with exit code 1.
    while (state == 5 && SecondsSince(start) < 30) {
        mainQueueDrain();
        std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / rate));
        state = videoHelperGetStatus(player);
    }
    return state;
}

// Updates count passes of the loop, pictures only those in which the texture's middle row changed.
// A 25 Hz clip played for 4 seconds at rate 60 gives about 240 updates and at most about 100
// pictures.
struct PlayResult {
    int state = 5;
    long pictures = 0;
    long updates = 0;
};

PlayResult PlayToEnd(void* player, unsigned texture, int width, int height, const Options& options) {
    PlayResult result;
    // Lives only as long as this function, so its framebuffer is gone before Run deletes the
    // texture.
    TexturePeek peek(texture, width, height);
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.rate));
    auto start = Clock::now();
    auto nextFrame = start;
    double nextReport = 0;
    for (;;) {
        mainQueueDrain();
        // The update comes before the peek, so that a picture it uploads is counted in the same
        // pass.
        result.state = videoHelperUpdateVideoData(player);
        ++result.updates;
        if (peek.Changed()) ++result.pictures;
        double elapsed = SecondsSince(start);
        // The threshold moves by half a second per report, not to the current time. If a stall
        // ends at 1.7 with the next report due at 0.5, three passes in a row print before it
        // reaches 2.0.
        if (elapsed >= nextReport) {
            std::printf("t=%6.2f  state=%d (%s)  position=%6.2f  pictures=%ld\n", elapsed, result.state,
                        StateName(result.state), static_cast<double>(videoHelperGetCurrentPosition(player)),
                        result.pictures);
            std::fflush(stdout);
            nextReport += 0.5;
        }
        // Any state but playing ends the loop, be it the end, a pause or a failure. Both exits are
        // tested after the update, so even a very short time limit gets one.
        if (result.state != 3) break;
        if (options.seconds > 0 && elapsed >= options.seconds) break;
        // Deadlines are counted from the start rather than from the end of the last pass, so the
        // cost of the work does not add up to a drift. After a slow pass the loop runs without
        // sleeping until it has caught up.
        nextFrame += period;
        std::this_thread::sleep_until(nextFrame);
    }
    return result;
}

int Run(const Options& options) {
    // Set before the player exists, replacing any value from the caller's environment.
    if (!options.resources.empty()) setenv("ARV_RESOURCES", options.resources.c_str(), 1);
    // Declared before the player and the texture are made, so it outlives both on every return
    // path.
    gl::EglContext context;
    void* player = videoHelperCreate();
    if (player == nullptr) return 1;
    std::printf("loading %s\n", options.video.c_str());
    if (videoHelperLoad(player, options.video.c_str(), 0, 0, options.start) == 0) {
        std::printf("load refused\n");
        videoHelperDestroy(player);
        return 1;
    }
    if (videoHelperIsPlayableOnTexture(player) == 0) {
        std::printf("not playable on a texture (URLs play full screen only)\n");
        videoHelperDestroy(player);
        return 1;
    }
    int state = WaitForLoad(player, options.rate);
    std::printf("state=%d (%s)\n", state, StateName(state));
    // The size and the length are read only once the player is ready.
    if (state != 4) {
        videoHelperDestroy(player);
        return 1;
    }
    int width = videoHelperGetVideoWidth(player);
    int height = videoHelperGetVideoHeight(player);
    std::printf("size=%dx%d  length=%.2f s\n", width, height, static_cast<double>(videoHelperGetLength(player)));
    // Only the name is made here, without storage; until the player uploads a picture, TexturePeek
    // finds the framebuffer incomplete and reports no change.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    videoHelperSetVideoTextureID(player, static_cast<int>(texture));
    videoHelperSetVolume(player, options.volume);
    videoHelperPlay(player, 0, -1.0f);
    PlayResult result = PlayToEnd(player, texture, width, height, options);
    // Still 3 here means the time limit ended the loop, not the player. The line below asks for
    // the status again, so it can differ from result.state, which decides the exit code.
    if (result.state == 3) videoHelperPause(player);
    std::printf("done: state=%d (%s)  pictures shown=%ld  updates=%ld\n", videoHelperGetStatus(player),
                StateName(videoHelperGetStatus(player)), result.pictures, result.updates);
    // The player goes first, then the work left in the main queue is run, and the texture the
    // player was given is deleted last, with the context still current.
    videoHelperDestroy(player);
    mainQueueDrain();
    glDeleteTextures(1, &texture);
    return result.state == 6 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Plays a video headless through the native player and prints its progress"};
    app.add_option("video", options.video, "Video file, relative to the resource folder or absolute")->required();
    app.add_option("--resources", options.resources, "Resource folder for relative video paths");
    app.add_option("--seconds", options.seconds, "Stop after this many seconds (0: play to the end)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--start", options.start, "Start position in seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--volume", options.volume, "Audio volume, 0 to 1")->check(CLI::Range(0.0f, 1.0f));
    // The lower bound also keeps 1.0 / rate finite and a pass no longer than one second of
    // waiting.
    app.add_option("--rate", options.rate, "Updates per second, as an engine's frame rate")
        ->check(CLI::Range(1.0, 1000.0));
    // Returns from main by itself on --help or a bad argument, so Run only sees values that passed
    // the checks.
    CLI11_PARSE(app, argc, argv);
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vpplay: %s\n", error.what());
        return 1;
    }
}
