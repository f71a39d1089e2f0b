#include "app/arviewer/Runner.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/arviewer/LogFile.h"
#include "app/arviewer/OutputFolder.h"
#include "app/arviewer/RunClock.h"
#include "app/arviewer/SceneVideos.h"
#include "app/arviewer/Session.h"
#include "app/arviewer/Timeline.h"
#include "app/arviewer/Trace.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LocalFiles.h"
#include "platform/engine/Printable.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gl/EglContext.h"
#include "platform/kit/Kit.h"
#include "platform/media/MainQueue.h"
#include "platform/media/ResourceFolder.h"
#include "platform/engine/gui/GUIPassRunner.h"
#include "scripts/flow/AppFlowController.h"
#include "scripts/flow/TouchGestures.h"
#include "platform/engine/render/FrameDrawer.h"
#include "platform/engine/render/Picture.h"
#include "platform/media/movie/MoviePlayerController.h"

namespace arviewer {
namespace {

// Run catches this as a std::exception in its first step and answers with kExitBadInput, before a
// GL context or a folder is made.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const char* const kLogName = "log.txt";
const char* const kTraceName = "trace.jsonl";

void CheckInputs(const RunOptions& o) {
    const engine::FileKind resources = engine::KindOfFile(o.resources);
    if (resources == engine::FileKind::Missing) throw BadInput("--resources " + o.resources.string() + ": no such folder");
    if (resources != engine::FileKind::Folder) throw BadInput("--resources " + o.resources.string() + ": not a folder");
    const std::string scene = engine::NotARegularFile(engine::KindOfFile(o.scene));
    if (!scene.empty()) throw BadInput(o.scene.string() + ": " + scene);
}

// The files a run writes in the output folder.
std::vector<std::string> OutputNames(const Session& session) {
    std::vector<std::string> names = {kLogName, kTraceName};
    for (const auto& e : session.events)
        if (e.kind == EventKind::Snapshot) names.push_back(e.name + ".png");
    return names;
}

void PrepareEngine(const RunOptions& o, const Session& s) {
    // The resets come first because the settings below are written into the state they clear, and
    // all of it has to stand before the scene is loaded.
    engine::Engine::Reset();
    kit::Kit::Reset();
    kit::Kit::Install();
    engine::GUIPassRunner::Install();
    // The movie player takes file URLs, which need an absolute path: a
    // relative --resources would leave full-screen playback without its file.
    const auto resources = std::filesystem::absolute(o.resources);
    engine::Resources::SetRoot(resources);
    media::SetResourceFolder(resources.string());
    engine::Screen::Configure(s.width, s.height, s.dpi);
    // The session's number is cast straight to the engine's enum; ReadScreen has limited it to 1
    // to 5. A fixed orientation, such as 3, also turns the device that way, while auto-rotation
    // leaves the device's orientation alone.
    const auto orientation = static_cast<engine::ScreenOrientation>(s.orientation);
    if (orientation != engine::ScreenOrientation::AutoRotation) engine::Screen::SetDeviceOrientation(orientation);
    engine::Screen::set_orientation(orientation);
    engine::Application::SetPlatform(static_cast<engine::RuntimePlatform>(s.platform));
    // The step is fixed by the session, not measured: at 25 frames per second it is 0.04 s,
    // however long a frame really takes.
    engine::Engine::SetTimeStep(1.0f / s.frameRate);
    kit::Kit::Configure(s.kit);
    scripts::AppFlowController::ResetState();
    // Session times are engine seconds, and frames can fall behind the wall
    // clock on a busy machine: the tap window follows the engine's clock, so
    // that a session's taps pair the same way in every run.
    scripts::TouchGestures::ResetToInitialState();
    scripts::TouchGestures::SetClock([] {
        const std::chrono::duration<double> sinceStart(engine::Time::time());
        return scripts::TouchGestures::TimePoint(
            std::chrono::duration_cast<scripts::TouchGestures::TimePoint::duration>(sinceStart));
    });
}

// Destroys the scene as the app's end would: OnDestroy reaches every
// behaviour, so that players stop their threads while GL still exists.
void TearDownScene() {
    // Only objects without a parent are destroyed by hand. The list is made once, before the first
    // is destroyed, so each entry is tested again before use.
    for (const auto& go : engine::Object::FindObjectsOfType<engine::GameObject>()) {
        if (go && go->transform()->parent() == nullptr) engine::Object::DestroyImmediate(go);
    }
    engine::Engine::Reset();
    kit::Kit::Reset();
}

// Everything one run holds, in the order it must be made and undone.
class SessionRun {
public:
    SessionRun(const RunOptions& options, Session session, RunClock& clock)
        : options_(options), session_(std::move(session)), clock_(clock), log_(options.out, kLogName),
          trace_(options.out, kTraceName), timeline_(session_, Effects()) {}

    ~SessionRun() {
        // The draw hook uses the drawer, so it is taken out first. The drawer is dropped here by
        // hand while context_, a member and thus destroyed after this body, still exists.
        engine::Engine::SetHook(engine::FrameHook::Draw, {});
        drawer_.reset();
        log_.Detach();
    }

    void Start(std::unique_ptr<gl::EglContext> context) {
        context_ = std::move(context);
        // Attached before the drawer is made and the first frame runs, so that what they log
        // reaches the file.
        log_.Attach();
        // The lambda reads frame_ through this at each call, so the timeline is given the index of
        // the frame that Loop is on.
        engine::Engine::SetHook(engine::FrameHook::Input, [this] { timeline_.RunFrame(frame_); });
        engine::Engine::SetHook(engine::FrameHook::MainQueue, [] { mainQueueDrain(); });
        drawer_ = std::make_unique<engine::render::FrameDrawer>();
        drawer_->SetDrawListSource([] { return &engine::GUIPassRunner::RepaintList(); });
        drawer_->SetMovieSource([this] { return ShownMoviePicture(); });
        engine::Engine::SetHook(engine::FrameHook::Draw, [this] { drawer_->DrawFrame(); });
    }

    // The frame loop; returns the number of frames run.
    int Loop() {
        const double step = 1.0 / session_.frameRate;
        const int frames = std::max(1, timeline_.FrameOf(session_.duration));
        const bool showProgress = isatty(fileno(stderr)) != 0;
        using Clock = std::chrono::steady_clock;
        const auto wallStep = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
        auto deadline = Clock::now();
        for (frame_ = 0; frame_ < frames; ++frame_) {
            // A frame that came late is not made up for by hurrying the next
            // ones: engine time never runs faster than the wall's, so what
            // paces itself on the wall (the players' frame ticks, the
            // movie's end check) keeps up with the run's clock.
            std::this_thread::sleep_until(deadline);
            deadline = std::max(deadline, Clock::now()) + wallStep;
            const double time = engine::Time::time();
            clock_.BeginFrame(time, step);
            log_.SetTime(time);
            engine::Engine::RunFrame();
            WriteSnapshots();
            trace_.Write(frame_, time);
            plays_.Observe();
            if (showProgress && frame_ % 10 == 0) Progress(time, frames);
            if (engine::Engine::QuitRequested()) {
                ++frame_;
                quit_ = true;
                break;
            }
        }
        if (showProgress) std::fprintf(stderr, "\r%60s\r", "");
        return frame_;
    }

    bool Quit() const { return quit_; }
    int Snapshots() const { return snapshots_; }
    const VideoPlayTally& Plays() const { return plays_; }

private:
    // Both effects are meant for the Input hook, inside a frame. Snapshot uses drawer_, which is
    // empty until Start has made it.
    TimelineEffects Effects() {
        TimelineEffects effects;
        effects.snapshot = [this](const std::string& name) { Snapshot(name); };
        effects.movie = [](const std::string& how) { EndMovie(how); };
        return effects;
    }

    // The picture is the frame drawn in the frame of the event.
    void Snapshot(const std::string& name) { snapshotsDue_.push_back(name + ".png"); }

    void WriteSnapshots() {
        if (snapshotsDue_.empty()) return;
        const engine::render::Picture picture = drawer_->LastFrame();
        for (const auto& name : snapshotsDue_) {
            OutputFile file(options_.out, name, OutputFile::Shown::WhenDone);
            engine::render::WritePng(file.file(), file.path(), picture);
            file.Finish();
            ++snapshots_;
        }
        snapshotsDue_.clear();
    }

    // The full-screen movie covers the app, as the system's player does.
    const engine::render::Picture* ShownMoviePicture() {
        // Returns null when no movie is up or it has no picture yet. Otherwise the pixels move
        // into a member, so the returned pointer outlives this call and is good until the next
        // one.
        auto player = media::FindMoviePlayerInKeyWindow();
        if (!player) return nullptr;
        auto picture = player->CurrentPicture();
        if (!picture) return nullptr;
        moviePicture_.width = picture->width;
        moviePicture_.height = picture->height;
        moviePicture_.rgba = std::move(picture->rgba);
        return &moviePicture_;
    }

    static void EndMovie(const std::string& how) {
        auto player = media::FindMoviePlayerInKeyWindow();
        if (!player) {
            engine::Debug::LogWarning("movie \"" + how + "\": no full-screen movie is showing");
            return;
        }
        // ParseSession accepts only "done" and "exitFullscreen", so the else stands for the
        // second.
        if (how == "done") player->UserPressDone();
        else player->UserExitFullscreen();
    }

    void Progress(double time, int frames) const {
        std::fprintf(stderr, "\rarviewer: %7.2f s of %.2f s, frame %d of %d ", time, static_cast<double>(session_.duration),
                     frame_, frames);
        std::fflush(stderr);
    }

    const RunOptions& options_;
    Session session_;
    RunClock& clock_;
    std::unique_ptr<gl::EglContext> context_;
    LogFile log_;
    TraceWriter trace_;
    Timeline timeline_;
    std::unique_ptr<engine::render::FrameDrawer> drawer_;
    engine::render::Picture moviePicture_;
    VideoPlayTally plays_;
    std::vector<std::string> snapshotsDue_;
    // The index of the running frame during Loop, the number of frames run once it has returned.
    int frame_ = 0;
    int snapshots_ = 0;
    bool quit_ = false;
};

void WriteSummary(std::ostream& console, const RunOptions& options, int frames, double seconds, const SessionRun& run) {
    const auto& plays = run.Plays();
    console << "arviewer: " << frames << " frames, " << std::fixed << std::setprecision(2) << seconds << " s"
            << (run.Quit() ? " (the app quit)" : "");
    if (plays.Planes() > 0) {
        console << ", " << plays.Played() << " of " << plays.Planes() << (plays.Planes() == 1 ? " video" : " videos")
                << " played";
        if (plays.PlayedFullscreen() > 0) console << " (" << plays.PlayedFullscreen() << " full screen)";
    }
    console << "; wrote " << engine::Printable((options.out / kLogName).string()) << ", "
            << engine::Printable((options.out / kTraceName).string());
    if (run.Snapshots() > 0)
        console << " and " << run.Snapshots() << (run.Snapshots() == 1 ? " snapshot" : " snapshots");
    console << '\n';
}

}  // namespace

int Run(const RunOptions& options, std::ostream& console, std::ostream& errors) {
    // Everything the person can get wrong is checked before the output folder is touched.
    Session session;
    try {
        CheckInputs(options);
        session = LoadSessionFile(options.session);
        CheckOutputFolder(options.out, OutputNames(session));
    } catch (const std::exception& e) {
        errors << "arviewer: " << engine::Printable(e.what()) << '\n';
        return kExitBadInput;
    }

    std::unique_ptr<gl::EglContext> context;
    try {
        context = std::make_unique<gl::EglContext>();
    } catch (const std::exception& e) {
        errors << "arviewer: no GL context: " << engine::Printable(e.what()) << '\n';
        return kExitFailure;
    }

    RunClock clock;  // from before the scene's players exist to after they are gone
    PrepareEngine(options, session);
    try {
        engine::Engine::SetFirstScene(options.scene.string());
        engine::Engine::LoadFirstScene();
        CheckSessionAgainstScene(session, FactsOfLoadedScene());
        CheckSceneVideos(options.scene.string());
        MakeOutputFolder(options.out);
    } catch (const std::exception& e) {
        errors << "arviewer: " << engine::Printable(e.what()) << '\n';
        TearDownScene();
        return kExitBadInput;
    }

    int status = kExitDone;
    std::unique_ptr<SessionRun> run;  // outlives the scene's teardown, which may still need GL
    try {
        run = std::make_unique<SessionRun>(options, session, clock);
        run->Start(std::move(context));
        const int frames = run->Loop();
        WriteSummary(console, options, frames, frames / session.frameRate, *run);
    } catch (const std::exception& e) {
        errors << "arviewer: " << engine::Printable(e.what()) << '\n';
        status = kExitFailure;
    }
    TearDownScene();
    run.reset();
    return status;
}

}  // namespace arviewer
