// Full-screen playback of the native player: the media is handed to the
// system's movie player, and taken back when the movie finishes, when the
// user leaves full screen or when the app is paused. Everything here runs on
// the main thread; the movie player reports through the default
// notification centre, on the main queue.

#include <cstdio>
#include <string>

#include "native/video_player/VideoPlayerHelperObject.h"
#include "platform/media/Log.h"
#include "platform/media/MediaClock.h"
#include "platform/media/movie/Window.h"

namespace native {
namespace {

// The movie runs on the media clock, like texture playback, so that a host
// (or a test) that drives that clock drives the movie too.
media::MovieClock MovieClockOnMediaTime() {
    return [] { return media::CurrentMediaTime(); };
}

bool IsUnreservedPathCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~': case '/':
            return true;
        default:
            return false;
    }
}

// A local path as a file URL that the movie player decodes back to exactly
// this path: a "%", a space or any other byte outside the unreserved set is
// escaped, so that a file name holding "%41" is not read as "A".
std::string FileUrlOfPath(const std::string& path) {
    std::string url = "file://";
    for (char ch : path) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreservedPathCharacter(c)) {
            url += ch;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

// What the movie player is given for the loaded media; empty without a URL,
// which the movie player reports as content it cannot play.
std::string MovieContentUrl(const std::optional<media::Url>& url) {
    if (!url) return {};
    if (url->IsFileUrl()) return FileUrlOfPath(url->FilePath());
    return url->String();
}

}  // namespace

bool VideoPlayerHelper::startFullscreenPlayback() {
    // The pause waits for the frame thread to end, so nothing else touches
    // the cursor below.
    if (mediaState == MediaState::PlayingOnTexture) pause();
    moviePlayer = media::MoviePlayerController::Create(MovieClockOnMediaTime());
    moviePositioned = false;
    observeMoviePlayer();
    // Full-screen playback always starts at the beginning of the media.
    updatePlayerCursorPosition(0);
    moviePlayer->SetShouldAutoplay(true);
    moviePlayer->SetContentURL(MovieContentUrl(mediaURL));
    moviePlayer->PrepareToPlay();
    if (auto window = media::Application::Shared().KeyWindow()) window->AddSubview(moviePlayer->View());
    mediaState = MediaState::PlayingFullscreen;
    return true;
}

// Registers for this movie player's reports only. The lifetime token is the
// object itself, so that a report already on its way is never delivered to
// a player that has been freed.
void VideoPlayerHelper::observeMoviePlayer() {
    using Handler = void (VideoPlayerHelper::*)(const media::Notification&);
    struct Subscription {
        const char* name;
        Handler handler;
    };
    const Subscription subscriptions[] = {
        {media::MPMoviePlayerPlaybackDidFinishNotification, &VideoPlayerHelper::moviePlayerPlaybackDidFinish},
        {media::MPMoviePlayerLoadStateDidChangeNotification, &VideoPlayerHelper::moviePlayerLoadStateChanged},
        {media::MPMoviePlayerDidExitFullscreenNotification, &VideoPlayerHelper::moviePlayerDidExitFullscreen},
    };
    std::weak_ptr<VideoPlayerHelper> weakSelf = weak_from_this();
    for (const Subscription& s : subscriptions) {
        media::NotificationCenter::Default().AddObserver(
            this, weakSelf, s.name, moviePlayer.get(),
            [weakSelf, handler = s.handler](const media::Notification& notification) {
                if (auto self = weakSelf.lock()) ((*self).*handler)(notification);
            });
    }
}

void VideoPlayerHelper::moviePlayerLoadStateChanged(const media::Notification& notification) {
    if (!moviePlayer || notification.object != moviePlayer.get()) return;
    if ((moviePlayer->LoadState() & media::kMovieLoadStatePlayable) == 0) return;
    if (!moviePositioned) {
        moviePositioned = true;
        moviePlayer->SetCurrentPlaybackTime(playerCursorPosition);
    }
    moviePlayer->SetFullscreen(true);
}

void VideoPlayerHelper::moviePlayerPlaybackDidFinish(const media::Notification& notification) {
    if (!moviePlayer || notification.object != moviePlayer.get()) return;
    const int reason = notification.IntValue(media::MPMoviePlayerPlaybackDidFinishReasonUserInfoKey)
                           .value_or(media::kMovieFinishPlaybackEnded);
    if (reason == media::kMovieFinishPlaybackError) {
        media::Log("Full-screen playback failed: " + moviePlayer->LastError());
    }
    // Only the user's Done keeps the place; the end of the media and an
    // error start the next playback from the beginning.
    const double position = reason == media::kMovieFinishUserExited ? moviePlayer->CurrentPlaybackTime() : 0.0;
    moviePlayerExitAtPosition(position);
}

void VideoPlayerHelper::moviePlayerDidExitFullscreen(const media::Notification& notification) {
    if (!moviePlayer || notification.object != moviePlayer.get()) return;
    moviePlayerExitAtPosition(moviePlayer->CurrentPlaybackTime());
}

void VideoPlayerHelper::onPause() {
    endFullscreenPlayback();
}

void VideoPlayerHelper::endFullscreenPlayback() {
    if (moviePlayer) moviePlayerExitAtPosition(moviePlayer->CurrentPlaybackTime());
}

void VideoPlayerHelper::moviePlayerExitAtPosition(double position) {
    releaseMoviePlayer();
    {
        std::lock_guard<std::mutex> lock(dataLock);
        updatePlayerCursorPosition(static_cast<float>(position));
    }
    playerType = PlayerType::TexturePlayer;
    mediaState = MediaState::Ready;
}

void VideoPlayerHelper::releaseMoviePlayer() {
    if (!moviePlayer) return;
    // Unregistering comes first: the stop and the switch out of full screen
    // below post reports of their own, which must not come back here.
    auto& center = media::NotificationCenter::Default();
    center.RemoveObserver(this, media::MPMoviePlayerPlaybackDidFinishNotification, moviePlayer.get());
    center.RemoveObserver(this, media::MPMoviePlayerLoadStateDidChangeNotification, moviePlayer.get());
    center.RemoveObserver(this, media::MPMoviePlayerDidExitFullscreenNotification, moviePlayer.get());
    moviePlayer->Stop();
    moviePlayer->SetFullscreen(false);
    moviePlayer->View()->RemoveFromSuperview();
    moviePlayer.reset();
}

}  // namespace native
