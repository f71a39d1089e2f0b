// Texture playback of the native player: the controls, the frame thread
// with its frame tick and seek-and-start step, and the upload.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "native/video_player/TextureUpload.h"
#include "native/video_player/VideoPlayerHelperObject.h"
#include "platform/media/Log.h"
#include "platform/media/MediaClock.h"

namespace native {
namespace {

// Ticks per second of the clock of a media without pictures, which has no
// frame rate: often enough to find the end of the sound within a frame.
constexpr float kSoundOnlyTickRate = 30.0f;

// Far beyond any media's length, so that whole milliseconds fit in 64 bits.
constexpr double kLongestMilliseconds = 9.0e15;

}  // namespace

MediaTime MediaTime::Milliseconds(float seconds) {
    double milliseconds = std::trunc(static_cast<double>(seconds * 1000.0f));
    if (std::isnan(milliseconds)) milliseconds = 0;
    milliseconds = std::clamp(milliseconds, -kLongestMilliseconds, kLongestMilliseconds);
    return MediaTime{static_cast<int64_t>(milliseconds), 1000};
}

bool VideoPlayerHelper::play(bool fullScreen, float fromPosition) {
    const int asked = fullScreen ? PlayerType::FullscreenPlayer : PlayerType::TexturePlayer;
    const int state = mediaState;
    if (state == MediaState::PlayingOnTexture) {
        if (asked == playerType) return false;
    } else if (state > MediaState::Ready) {
        return false;
    }
    if (fullScreen) {
        if (!startFullscreenPlayback()) return false;
    } else {
        if (!localFile) return false;
        // A frame thread that ended on its own at the end of the stream may
        // still be on its way out; it is gone before a new one starts.
        waitForFrameTimerThreadToEnd();
        seekRequested = true;
        // A position past the media is no position, like a negative one.
        if (IsPosition(fromPosition) && static_cast<double>(fromPosition) < videoLengthSeconds)
            updatePlayerCursorPosition(fromPosition);
        mediaState = MediaState::PlayingOnTexture;
        // A media without pictures runs the clock too: it keeps the position
        // and finds the end of the sound.
        if (!startFrameThread()) {
            mediaState = state;
            return false;
        }
    }
    playerType = asked;
    return true;
}

bool VideoPlayerHelper::pause() {
    if (mediaState != MediaState::PlayingOnTexture) return false;
    if (playerType != PlayerType::TexturePlayer) {
        media::Log("Pause control available only when playing video on texture");
        return false;
    }
    std::lock_guard<std::mutex> lock(dataLock);
    // Sound and pictures stop at the same clock reading, so that both go on
    // from the same position at the next play.
    const double pausedAt = media::CurrentMediaTime();
    if (playAudio && player) player->Pause(pausedAt);
    waitForFrameTimerThreadToEnd();
    // The stream may have ended between the test above and the lock.
    if (mediaState != MediaState::PlayingOnTexture) return false;
    // The pictures' position is the clock's at the pause too (once the
    // clock has started since the play; before that it stays as it was).
    if (!seekRequested && !clockStartPending) playerCursorPosition = pausedAt - mediaStartTime;
    mediaState = MediaState::Paused;
    return true;
}

bool VideoPlayerHelper::stop() {
    if (mediaState != MediaState::PlayingOnTexture) return false;
    if (playerType != PlayerType::TexturePlayer) {
        media::Log("Stop control available only when playing video on texture");
        return false;
    }
    std::lock_guard<std::mutex> lock(dataLock);
    if (playAudio && player) player->Pause();
    waitForFrameTimerThreadToEnd();
    if (mediaState != MediaState::PlayingOnTexture) return false;
    mediaState = MediaState::Stopped;
    // This also files a request for position 0, so the next play builds a new reader from the
    // beginning unless it names another position.
    updatePlayerCursorPosition(0);
    discardHeldFrames();
    return true;
}

// Only records the request. While playing, the next tick that gets dataLock carries it out; while
// paused, it waits for the next play.
bool VideoPlayerHelper::seekTo(float position) {
    if (playerType != PlayerType::TexturePlayer) {
        media::Log("Seek control available only when playing video on texture");
        return false;
    }
    if (mediaState > MediaState::Ready) {
        media::Log("Seek control not available in current state");
        return false;
    }
    // NaN needs its own test, since it compares false both here and against the length below. The
    // length itself is refused too: for a 10 second video 9.9 is accepted and 10.0 is not.
    if (std::isnan(position) || position < 0) {
        media::Log("Requested seek position is negative or not a number");
        return false;
    }
    if (static_cast<double>(position) >= videoLengthSeconds) {
        media::Log("Requested seek position greater than video length");
        return false;
    }
    std::lock_guard<std::mutex> lock(dataLock);
    updatePlayerCursorPosition(position);
    seekRequested = true;
    return true;
}

// Returns seconds, or -1 when no position can be given. While playing, the value is the clock of
// the last tick that looked at a frame.
float VideoPlayerHelper::getCurrentPosition() {
    if (playerType != PlayerType::TexturePlayer) {
        media::Log("Current playback position available only when playing video on texture");
        return -1.0f;
    }
    if (mediaState > MediaState::Ready) {
        media::Log("Current playback position not available in current state");
        return -1.0f;
    }
    std::lock_guard<std::mutex> lock(dataLock);
    return static_cast<float>(playerCursorPosition);
}

bool VideoPlayerHelper::setVolume(float volume) {
    if (playerType != PlayerType::TexturePlayer) {
        media::Log("Volume control available only when playing video on texture");
        return false;
    }
    if (mediaState > MediaState::Ready) {
        media::Log("Volume control not available in current state");
        return false;
    }
    std::lock_guard<std::mutex> lock(dataLock);
    return setVolumeLevel(volume);
}

// Does not lock: setVolume and the frame tick both call it with dataLock held, and a std::mutex
// must not be locked twice by one thread. The level is remembered only when the asset has an audio
// track.
bool VideoPlayerHelper::setVolumeLevel(float volume) {
    if (!asset) return false;
    auto audioTracks = asset->TracksWithMediaType(media::MediaType::Audio);
    if (audioTracks.empty()) return false;
    media::AudioMix mix{audioTracks.front().trackId, volume, playerCursorStartPosition.Seconds()};
    if (player) player->CurrentItem()->SetAudioMix(mix);
    currentVolume = volume;
    return true;
}

// Sets the shown position and asks for a new reader there. The request stays until
// doSeekAndPlayAudio sets it back to -1. Call it with dataLock held or with no frame thread
// running.
void VideoPlayerHelper::updatePlayerCursorPosition(float position) {
    playerCursorPosition = static_cast<double>(position);
    requestedCursorPosition = position;
}

bool VideoPlayerHelper::prepareAssetForReading(MediaTime start) {
    bool result = true;
    auto videoTracks = asset->TracksWithMediaType(media::MediaType::Video);
    if (videoTracks.empty()) {
        media::Log("***** No video tracks in asset *****");
    } else {
        const media::AssetTrack& track = videoTracks.front();
        videoFrameRate = track.nominalFrameRate;
        // A frame held from the previous reader belongs to another position.
        discardHeldFrames();
        retiredReader = std::move(assetReader);
        auto reader = std::make_unique<media::AssetReader>(asset);
        if (reader->CanAddBgraOutput(track)) reader->AddBgraOutput(track);
        reader->SetTimeRangeFrom(start.Seconds());
        reader->StartReading();
        if (reader->Status() != media::AssetReaderStatus::Reading) {
            media::Log("Error - AVAssetReader not in reading state");
            result = false;
        }
        assetReader = std::move(reader);
        readerStartSeconds = start.Seconds();
        readerUnread = true;
    }
    auto audioTracks = asset->TracksWithMediaType(media::MediaType::Audio);
    playAudio = !audioTracks.empty();
    if (!playAudio) {
        media::Log("***** No audio tracks in asset *****");
        return result;
    }
    media::AudioMix mix{audioTracks.front().trackId, currentVolume, playerCursorStartPosition.Seconds()};
    if (player) player->CurrentItem()->SetAudioMix(mix);
    return result;
}

// The status must go back to NeedFrame together with the buffer. If it stayed FrameAhead,
// chooseFrame would skip reading, find no frame and take that for the end of the stream. The last
// buffer has its own lock because the upload thread reads it.
void VideoPlayerHelper::discardHeldFrames() {
    currentSampleBuffer.reset();
    syncStatus = SyncStatus::NeedFrame;
    std::lock_guard<std::mutex> lock(latestSampleBufferLock);
    latestSampleBuffer.reset();
}

// ---- The frame thread ----

bool VideoPlayerHelper::startFrameThread() {
    // The previous thread must have been joined: assigning to a std::thread that is still joinable
    // terminates the program.
    stopFrameTimer = false;
    try {
        frameThread = std::thread([this] { createFrameTimer(); });
        return true;
    } catch (const std::system_error& error) {
        media::Log(std::string("Error - the frame thread could not start: ") + error.what());
        return false;
    }
}

void VideoPlayerHelper::createFrameTimer() {
    media::RunLoop runLoop;
    const float tickRate = videoFrameRate > 0 ? videoFrameRate : kSoundOnlyTickRate;
    const double interval = static_cast<double>(1.0f / tickRate);
    auto timer = runLoop.ScheduleRepeatingTimer(
        interval, [this](media::RepeatingTimer& fired) { frameTimerFired(fired); });
    {
        // A pause or stop that came before the timer existed finds the flag
        // set here and the timer invalid at once.
        std::lock_guard<std::mutex> lock(frameTimerLock);
        frameTimer = timer;
        if (stopFrameTimer) timer->Invalidate();
    }
    runLoop.Run();
    {
        std::lock_guard<std::mutex> lock(frameTimerLock);
        frameTimer.reset();
    }
    // A frame handed over that no upload has seen yet stays for the first
    // upload after the next play: a pause can end the thread between a
    // hand-over and the upload, and that frame is the picture of the paused
    // position (without it the texture lags the sound by two frames when
    // playback resumes).
    std::lock_guard<std::mutex> lock(latestSampleBufferLock);
    if (latestUploaded) latestSampleBuffer.reset();
}

void VideoPlayerHelper::frameTimerFired(media::RepeatingTimer& timer) {
    // Catches a tick that was already due when the stop was asked for.
    if (stopFrameTimer) {
        timer.Invalidate();
        return;
    }
    getNextVideoFrame();
}

// Must not be called on the frame thread, which cannot join itself. A thread that ended by itself
// is still joinable, so it is joined here too.
void VideoPlayerHelper::waitForFrameTimerThreadToEnd() {
    if (!frameThread.joinable()) return;
    // The flag is set before the timer is looked up. If the timer is not published yet,
    // createFrameTimer sees the flag after publishing it; otherwise it is invalidated here.
    stopFrameTimer = true;
    {
        std::lock_guard<std::mutex> lock(frameTimerLock);
        if (frameTimer) frameTimer->Invalidate();
    }
    frameThread.join();
    stopFrameTimer = false;
}

void VideoPlayerHelper::getNextVideoFrame() {
    std::unique_lock<std::mutex> data(dataLock, std::try_to_lock);
    if (!data.owns_lock()) return;  // a control call is busy: skip this tick
    TickOutcome outcome = TickOutcome::Ended;
    try {
        if (seekRequested) {
            seekRequested = false;
            doSeekAndPlayAudio();
        }
        outcome = assetReader ? advancePictures() : advanceSoundOnly();
    } catch (const std::exception& error) {
        // Treated as a missing frame: the thread ends below, and the state
        // tells what the reader knows.
        media::Log(std::string("Error - reading the next frame failed: ") + error.what());
        currentSampleBuffer.reset();
        syncStatus = SyncStatus::NeedFrame;
        outcome = TickOutcome::Ended;
    }
    if (outcome == TickOutcome::Ended) finishAtStreamEnd();
    if (syncStatus == SyncStatus::InSync) {
        // The frame handed over before stays until this one replaces it, so
        // that a tick coming soon after the last one cannot withdraw a frame
        // before the upload has seen it.
        std::lock_guard<std::mutex> lock(latestSampleBufferLock);
        latestSampleBuffer = std::move(currentSampleBuffer);
        latestUploaded = false;
        ++framesHandedOver;
    }
    if (syncStatus != SyncStatus::FrameAhead) syncStatus = SyncStatus::NeedFrame;
    ++ticks;
    // A reader that a seek replaced stops decoding only after the lock is
    // free, so that no control call waits for its last frame.
    std::unique_ptr<media::AssetReader> retired = std::move(retiredReader);
    data.unlock();
}

// With pictures, the clock of a start or seek begins once the first of them
// is decoded (so that it is shown, not dropped); then the frame due is chosen.
VideoPlayerHelper::TickOutcome VideoPlayerHelper::advancePictures() {
    if (clockStartPending) {
        const bool pictureReady = syncStatus == SyncStatus::FrameAhead || assetReader->IsSampleBufferReady();
        if (!pictureReady) return TickOutcome::Waiting;
        startClock();
    }
    return chooseFrame();
}

// Without pictures, the clock begins at the first tick, and the end of the
// sound is the end of the media.
VideoPlayerHelper::TickOutcome VideoPlayerHelper::advanceSoundOnly() {
    if (clockStartPending) startClock();
    if (!player || player->AtEnd()) return TickOutcome::Ended;
    playerCursorPosition = media::CurrentMediaTime() - mediaStartTime;
    return TickOutcome::Waiting;
}

// Reads until a frame is in sync or early; late frames are dropped within
// this one tick. Never waits for the decoder: a frame not decoded yet is
// looked for again at the next tick.
VideoPlayerHelper::TickOutcome VideoPlayerHelper::chooseFrame() {
    const float framePeriod = 1.0f / videoFrameRate;
    for (;;) {
        if (syncStatus != SyncStatus::FrameAhead) {
            if (!assetReader->IsSampleBufferReady()) {
                playerCursorPosition = media::CurrentMediaTime() - mediaStartTime;
                return TickOutcome::Waiting;
            }
            currentSampleBuffer = assetReader->CopyNextSampleBuffer();
            readerUnread = false;
        }
        if (!currentSampleBuffer) return TickOutcome::Ended;
        const double clock = media::CurrentMediaTime() - mediaStartTime;
        playerCursorPosition = clock;
        syncStatus = DecideSync(currentSampleBuffer->presentationTime, clock, framePeriod);
        if (syncStatus != SyncStatus::FrameBehind) return TickOutcome::Chosen;
        currentSampleBuffer.reset();
        ++framesDropped;
    }
}

// The clock of a start or seek begins now, at the cursor. The sound, after a
// seek, is moved to that same position and starts at this instant, so that
// sound and pictures begin together.
void VideoPlayerHelper::startClock() {
    clockStartPending = false;
    // One clock reading starts sound and pictures together.
    const double startedAt = media::CurrentMediaTime();
    if (playAudio && player) {
        if (audioSeekPending) player->SeekTo(playerCursorPosition);
        player->Play(startedAt);
    }
    audioSeekPending = false;
    mediaStartTime = startedAt - playerCursorPosition;
}

// No frame came: the reader completed, failed, or stopped otherwise (or,
// without pictures, the sound ended). The audio stops with the pictures, and
// the position is back at 0 before the state tells anyone.
void VideoPlayerHelper::finishAtStreamEnd() {
    if (playAudio && player) player->Pause();
    updatePlayerCursorPosition(0);
    auto status = assetReader ? assetReader->Status() : media::AssetReaderStatus::Completed;
    if (status == media::AssetReaderStatus::Completed) {
        mediaState = MediaState::EndReached;
    } else if (status == media::AssetReaderStatus::Failed) {
        media::Log("getNextVideoFrame -> AVAssetReaderStatusFailed: " + assetReader->ErrorDescription());
        mediaState = MediaState::Failed;
    }
    std::lock_guard<std::mutex> lock(frameTimerLock);
    if (frameTimer) frameTimer->Invalidate();
}

// The seek-and-start step. A requested position gets a new reader (unless
// the one there starts at it and is still unread); the reader decodes on its
// own thread, and the clock and the sound wait for its first picture.
void VideoPlayerHelper::doSeekAndPlayAudio() {
    if (requestedCursorPosition > -1.0f) {
        playerCursorStartPosition = MediaTime::Milliseconds(requestedCursorPosition);
        setVolumeLevel(currentVolume);
        // The sound of the old position stops; it goes on from the new one
        // when the clock starts there.
        if (playAudio && player) player->Pause();
        audioSeekPending = true;
        if (assetReader && !readerStartsAt(playerCursorStartPosition))
            prepareAssetForReading(playerCursorStartPosition);
        requestedCursorPosition = -1.0f;
    }
    clockStartPending = true;
}

bool VideoPlayerHelper::readerStartsAt(MediaTime start) const {
    return assetReader && readerUnread && readerStartSeconds == start.Seconds();
}

// ---- The upload, on the caller's thread ----

int VideoPlayerHelper::updateVideoData() {
    const int state = mediaState;
    if (state != MediaState::PlayingOnTexture) return state;
    if (playerType != PlayerType::TexturePlayer) return MediaState::PlayingOnTexture;
    {
        std::lock_guard<std::mutex> lock(latestSampleBufferLock);
        if (latestSampleBuffer) {
            bool uploaded = uploader.Upload(videoTextureHandle, latestSampleBuffer->pixels,
                                            static_cast<int>(videoWidth), static_cast<int>(videoHeight));
            if (uploaded && !latestUploaded) {
                latestUploaded = true;
                ++framesUploaded;
            }
        }
    }
    return mediaState;
}

}  // namespace native
