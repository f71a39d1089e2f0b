#pragma once
// A headless stand-in for the OS's full-screen movie player. It opens its
// content URL on a worker thread (prepare), then "plays" on a clock from the
// probed duration, and decodes the picture of the current time on demand so
// that a host can show it. It reports through the default notification
// centre, with itself as the object: load-state changes, the end of playback
// (with a finish reason) and leaving full screen. Every call is made on the
// main thread, and every report arrives there.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/media/movie/MovieSource.h"
#include "platform/media/movie/Window.h"

namespace media {

inline constexpr const char* MPMoviePlayerPlaybackDidFinishNotification =
    "MPMoviePlayerPlaybackDidFinishNotification";
inline constexpr const char* MPMoviePlayerLoadStateDidChangeNotification =
    "MPMoviePlayerLoadStateDidChangeNotification";
inline constexpr const char* MPMoviePlayerDidExitFullscreenNotification =
    "MPMoviePlayerDidExitFullscreenNotification";
// The finish report's user information holds the reason under this key.
inline constexpr const char* MPMoviePlayerPlaybackDidFinishReasonUserInfoKey =
    "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

enum MovieFinishReason : int {
    kMovieFinishPlaybackEnded = 0,  // the end of the media, or stop
    kMovieFinishPlaybackError = 1,  // the content cannot be opened or played
    kMovieFinishUserExited = 2,     // the user pressed Done
};

// Load-state bits.
inline constexpr int kMovieLoadStateUnknown = 0;
inline constexpr int kMovieLoadStatePlayable = 1;

// Seconds on a steady clock. Called from the main thread and from the
// player's timer thread, so it must be safe to call from any thread.
using MovieClock = std::function<double()>;
// The media clock (CurrentMediaTime), which a host may drive: a movie plays
// on the same time as the texture players and the sound.
MovieClock MediaMovieClock();

class MoviePlayerController;

// The view that shows a movie; it knows its player without keeping it alive.
class MovieView : public View {
public:
    std::shared_ptr<MoviePlayerController> MoviePlayer() const { return player_.lock(); }

private:
    friend class MoviePlayerController;
    std::weak_ptr<MoviePlayerController> player_;
};

class MoviePlayerController {
public:
    static std::shared_ptr<MoviePlayerController> Create(MovieClock clock = MediaMovieClock());
    ~MoviePlayerController();
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    // Start playing by itself once the content is playable.
    void SetShouldAutoplay(bool autoplay) { autoplay_ = autoplay; }
    bool ShouldAutoplay() const { return autoplay_; }

    // The content: a `file://`, `http://` or `https://` URL. Taken only
    // before the first prepare.
    void SetContentURL(const std::string& url);
    const std::string& ContentURL() const { return url_; }

    // Opens the content on a worker thread. When that is done, on the main
    // queue: a load-state report with the playable bit (and playback starts
    // when autoplay is on), or a finish report with reason 1. Only the first
    // call does anything.
    void PrepareToPlay();

    std::shared_ptr<MovieView> View() const { return view_; }
    int LoadState() const { return loadState_; }
    bool IsPlaying() const;
    // The probed duration in seconds; 0 until the content is playable.
    double Duration() const;
    // Why the content could not be played, after a reason-1 report.
    const std::string& LastError() const { return lastError_; }

    // Seconds into the media. Setting clamps to [0, duration]; a time that
    // is not a number is ignored.
    double CurrentPlaybackTime() const;
    void SetCurrentPlaybackTime(double seconds);

    // Leaving full screen (by the owner or the user) posts an exit report.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return fullscreen_; }

    // Ends playback: the time goes back to 0, and a player that was
    // preparing or playing posts a finish report with reason 0.
    void Stop();

    // The picture at the current time, RGBA of the video's size; none
    // before the content is playable or for media without video. Decodes
    // on the calling thread (for a web URL that means network reads, each
    // bounded by the same short timeout as opening); asking again for the
    // same time returns the picture already decoded.
    std::optional<MoviePicture> CurrentPicture();

    // What the user can do to a movie on screen. Done ends playback where
    // it is (the time stays) with a finish report of reason 2; leaving full
    // screen posts an exit report and playback goes on.
    void UserPressDone();
    void UserExitFullscreen();

private:
    enum class Phase { Idle, Preparing, Playable, Finished };

    explicit MoviePlayerController(MovieClock clock);

    void OnPrepared(std::uint64_t generation, MovieSource::OpenResult& result);
    void StartPlaying();
    void PausePlaying();
    void CheckForEnd();
    void Finish(int reason);
    void PostReport(const char* name, std::optional<int> reason = std::nullopt);
    void StartTimer();
    void StopTimer();
    void TimerLoop();
    double TimeLocked() const;

    std::weak_ptr<MoviePlayerController> self_;
    MovieClock clock_;
    std::shared_ptr<MovieView> view_;

    // Main thread only.
    bool autoplay_ = false;
    bool fullscreen_ = false;
    int loadState_ = kMovieLoadStateUnknown;
    Phase phase_ = Phase::Idle;
    std::string url_;
    std::string lastError_;
    std::unique_ptr<MovieSource> source_;

    // The prepare worker; a newer generation makes an older result void.
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancelPrepare_ = std::make_shared<std::atomic<bool>>(false);
    std::uint64_t generation_ = 0;

    // Shared with the timer thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool playing_ = false;
    double anchorMediaSeconds_ = 0.0;  // media time at anchorClockSeconds_
    double anchorClockSeconds_ = 0.0;
    double duration_ = 0.0;
    bool timerStop_ = false;
    bool endCheckQueued_ = false;
    std::thread timer_;
};

// The player of the topmost movie view in the key window whose player
// still exists, or none: how a host finds the movie on screen.
std::shared_ptr<MoviePlayerController> FindMoviePlayerInKeyWindow();

}  // namespace media
