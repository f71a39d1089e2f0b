// The whole app on a 1080 x 1920 screen, as arviewer runs it: the engine's
// frame (kit update, scripts, the video planes' updates and uploads, the
// GUI passes, the drawing of the scene) with 1, 4 and 8 video planes
// playing at once in real time, and the start-up of the demo scene to its
// first drawn frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "platform/engine/render/FrameDrawer.h"
#include "platform/gl/EglContext.h"
#include "platform/kit/Kit.h"
#include "platform/media/MainQueue.h"
#include "platform/media/ResourceFolder.h"
#include "scripts/flow/AppFlowController.h"
#include "scripts/video/VideoSurface.h"

// Every native player the scripts make, so that its counters can be read.
namespace {
std::vector<void*>& Handles() {
    static std::vector<void*> handles;
    return handles;
}
}  // namespace

extern "C" void* __real_videoHelperCreate(void);
extern "C" void* __wrap_videoHelperCreate(void) {
    void* handle = __real_videoHelperCreate();
    if (handle != nullptr) Handles().push_back(handle);
    return handle;
}

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;
constexpr float kFrameRate = 60.0f;

gl::EglContext& Context() {
    static gl::EglContext context;
    return context;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A fresh engine and kit as arviewer prepares them for a portrait phone screen.
void PrepareEngine() {
    engine::Engine::Reset();
    kit::Kit::Reset();
    kit::Kit::Install();
    engine::GUIPassRunner::Install();
    engine::Resources::SetRoot(ARV_BENCH_RESOURCES);
    media::SetResourceFolder(ARV_BENCH_RESOURCES);
    engine::Screen::Configure(1080, 1920, 326);
    engine::Screen::SetDeviceOrientation(engine::ScreenOrientation::Portrait);
    engine::Screen::set_orientation(engine::ScreenOrientation::Portrait);
    engine::Engine::SetTimeStep(1.0f / kFrameRate);
    scripts::AppFlowController::ResetState();
    Handles().clear();
}

void TearDown() {
    for (const auto& go : engine::Object::FindObjectsOfType<engine::GameObject>())
        if (go && go->transform()->parent() == nullptr) engine::Object::DestroyImmediate(go);
    engine::Engine::Reset();
    kit::Kit::Reset();
    mainQueueDrain();
}

// A scene of `planes` image targets in two columns, each with a video plane
// that plays by itself once its target is found, under one camera that sees
// them all.
std::string WritePlanesScene(int planes) {
    json objects = json::array();
    objects.push_back({{"name", "Kit"}, {"components", {{{"type", "KitBehaviour"}}}}});
    objects.push_back({{"name", "ARCamera"},
                       {"transform", {{"position", {0, 4.4, -0.3}}, {"rotation", {85, 0, 0}}}},
                       {"components", {{{"type", "CameraRig"}}, {{"type", "Camera"}, {"fields", {{"fieldOfView", 60}}}}}}});
    for (int i = 0; i < planes; ++i) {
        const double x = planes == 1 ? 0.0 : (i % 2 == 0 ? -0.55 : 0.55);
        const double z = 1.8 - 0.9 * (i / 2);
        json plane = {
            {"name", "Plane " + std::to_string(i)},
            {"components",
             {{{"type", "Renderer"}, {"fields", {{"mesh", "Plane"}}}},
              {{"type", "BoxCollider"}, {"fields", {{"size", {10, 0, 10}}}}},
              {{"type", "VideoSurface"},
               {"fields",
                {{"videoPath", "PosterClip.mp4"},
                 {"autoPlay", true},
                 {"keyframe", "Textures/Video/PosterClipKeyframe"},
                 {"playIcon", "Textures/Video/Play"},
                 {"busyIcon", "Textures/Video/Busy"},
                 {"errorIcon", "Textures/Video/Error"}}}}}},
            {"children", {{{"name", "Icon"}, {"components", {{{"type", "Renderer"}, {"fields", {{"mesh", "Plane"}}}}}}}}}};
        objects.push_back({{"name", "Target " + std::to_string(i)},
                           {"transform", {{"position", {x, 0, planes == 1 ? 0.0 : z}}}},
                           {"components",
                            {{{"type", "ImageTargetComponent"}, {"fields", {{"targetName", "Target " + std::to_string(i)}}}},
                             {{"type", "VideoTargetEventHandler"}}}},
                           {"children", {plane}}});
    }
    const auto file = std::filesystem::temp_directory_path() / ("bench_app_" + std::to_string(planes) + ".json");
    std::ofstream(file) << json{{"objects", objects}}.dump(1);
    return file.string();
}

int PlanesIn(scripts::MediaState state) {
    int count = 0;
    for (const auto& s : engine::Object::FindObjectsOfType<scripts::VideoSurface>())
        if (s->State() == state) ++count;
    return count;
}
int PlanesPlaying() { return PlanesIn(scripts::MediaState::PlayingOnTexture); }

// One frame paced to the wall clock as arviewer paces it; returns its cost.
Clock::duration PacedFrame(Clock::time_point& deadline) {
    std::this_thread::sleep_until(deadline);
    deadline += std::chrono::microseconds(static_cast<int>(1e6 / kFrameRate));
    const auto begin = Clock::now();
    engine::Engine::RunFrame();
    return Clock::now() - begin;
}

void BM_FrameWithPlanesPlaying(benchmark::State& state) {
    Context().MakeCurrent();
    const int planes = static_cast<int>(state.range(0));
    const std::string scene = WritePlanesScene(planes);
    std::vector<double> frames;
    double dropped = 0, handed = 0, startWorst = 0;
    for (auto _ : state) {
        PrepareEngine();
        engine::render::FrameDrawer drawer;
        drawer.SetDrawListSource([] { return &engine::GUIPassRunner::RepaintList(); });
        engine::Engine::SetHook(engine::FrameHook::MainQueue, [] { mainQueueDrain(); });
        engine::Engine::SetHook(engine::FrameHook::Draw, [&drawer] { drawer.DrawFrame(); });
        engine::Engine::SetFirstScene(scene);
        engine::Engine::LoadFirstScene();
        // Every plane loads; then its target is found and autoplay starts it;
        // after the first second of playback, four seconds of measured frames.
        auto deadline = Clock::now();
        for (int warmUp = 0; warmUp < 10 * static_cast<int>(kFrameRate) && PlanesIn(scripts::MediaState::Ready) < planes;
             ++warmUp)
            PacedFrame(deadline);
        for (int i = 0; i < planes; ++i) kit::Kit::SetObservedStatus("Target " + std::to_string(i), 3);
        for (int warmUp = 0; warmUp < static_cast<int>(kFrameRate) && PlanesPlaying() < planes; ++warmUp)
            PacedFrame(deadline);
        // The first second of playback holds the one-time costs (the first
        // frames decoded, each texture made at the video's size): it is
        // reported on its own.
        startWorst = 0;
        for (int i = 0; i < static_cast<int>(kFrameRate); ++i)
            startWorst = std::max(startWorst, Milliseconds(PacedFrame(deadline)));
        if (PlanesPlaying() < planes) {
            state.SkipWithError("the planes did not all start playing");
            break;
        }
        std::vector<native::VideoPlayerHelper::Counters> before;
        for (void* h : Handles()) before.push_back(native::PlayerOfHandle(h)->counters());
        frames.clear();
        for (int i = 0; i < 4 * static_cast<int>(kFrameRate); ++i) frames.push_back(Milliseconds(PacedFrame(deadline)));
        dropped = handed = 0;
        for (std::size_t i = 0; i < Handles().size(); ++i) {
            const auto now = native::PlayerOfHandle(Handles()[i])->counters();
            dropped += static_cast<double>(now.framesDropped - before[i].framesDropped);
            handed += static_cast<double>(now.framesHandedOver - before[i].framesHandedOver);
        }
        if (PlanesPlaying() < planes) state.SkipWithError("a plane stopped playing while it was measured");
        engine::Engine::SetHook(engine::FrameHook::Draw, {});
        TearDown();
    }
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
    state.counters["worst_ms"] = frames.back();
    state.counters["start_worst_ms"] = startWorst;
    state.counters["dropped"] = dropped;
    state.counters["dropped_share"] = handed + dropped > 0 ? dropped / (handed + dropped) : 0.0;
}
BENCHMARK(BM_FrameWithPlanesPlaying)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

// From a fresh engine to the end of the demo scene's first frame: the scene
// file read and built, every Awake and Start, the first GUI pass and the
// first drawing (the GL context exists already, as arviewer makes it first).
void BM_StartUpToFirstFrame(benchmark::State& state) {
    Context().MakeCurrent();
    std::vector<double> times;
    for (auto _ : state) {
        const auto begin = Clock::now();
        PrepareEngine();
        engine::render::FrameDrawer drawer;
        drawer.SetDrawListSource([] { return &engine::GUIPassRunner::RepaintList(); });
        engine::Engine::SetHook(engine::FrameHook::MainQueue, [] { mainQueueDrain(); });
        engine::Engine::SetHook(engine::FrameHook::Draw, [&drawer] { drawer.DrawFrame(); });
        engine::Engine::SetFirstScene(ARV_BENCH_DEMO_SCENE);
        engine::Engine::LoadFirstScene();
        engine::Engine::RunFrame();
        times.push_back(Milliseconds(Clock::now() - begin));
        state.PauseTiming();
        engine::Engine::SetHook(engine::FrameHook::Draw, {});
        TearDown();
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
