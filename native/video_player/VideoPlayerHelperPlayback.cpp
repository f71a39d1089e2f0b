// Texture playback of the native player: the controls, the frame thread
// with its frame tick and seek-and-start step, and the upload.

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
        if (fromPosition >= 0) updatePlayerCursorPosition(fromPosition);
        mediaState = MediaState::PlayingOnTexture;
        if (assetReader) {
            if (!startFrameThread()) {
                mediaState = state;
                return false;
            }
        } else if (playAudio && player) {
            player->Play();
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
    if (!seekRequested) playerCursorPosition = pausedAt - mediaStartTime;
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
    updatePlayerCursorPosition(0);
    discardHeldFrames();
    return true;
}

bool VideoPlayerHelper::seekTo(float position) {
    if (playerType != PlayerType::TexturePlayer) {
        media::Log("Seek control available only when playing video on texture");
        return false;
    }
    if (mediaState > MediaState::Ready) {
        media::Log("Seek control not available in current state");
        return false;
    }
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

bool VideoPlayerHelper::setVolumeLevel(float volume) {
    if (!asset) return false;
    auto audioTracks = asset->TracksWithMediaType(media::MediaType::Audio);
    if (audioTracks.empty()) return false;
    media::AudioMix mix{audioTracks.front().trackId, volume, playerCursorStartPosition.Seconds()};
    if (player) player->CurrentItem()->SetAudioMix(mix);
    currentVolume = volume;
    return true;
}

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
        assetReader.reset();
        auto reader = std::make_unique<media::AssetReader>(asset);
        if (reader->CanAddBgraOutput(track)) reader->AddBgraOutput(track);
        reader->SetTimeRangeFrom(start.Seconds());
        reader->StartReading();
        if (reader->Status() != media::AssetReaderStatus::Reading) {
            media::Log("Error - AVAssetReader not in reading state");
            result = false;
        }
        assetReader = std::move(reader);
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

void VideoPlayerHelper::discardHeldFrames() {
    currentSampleBuffer.reset();
    syncStatus = SyncStatus::NeedFrame;
    std::lock_guard<std::mutex> lock(latestSampleBufferLock);
    latestSampleBuffer.reset();
}

// ---- The frame thread ----

bool VideoPlayerHelper::startFrameThread() {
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
    const double interval = static_cast<double>(1.0f / videoFrameRate);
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
    std::lock_guard<std::mutex> lock(latestSampleBufferLock);
    latestSampleBuffer.reset();
}

void VideoPlayerHelper::frameTimerFired(media::RepeatingTimer& timer) {
    if (stopFrameTimer) {
        timer.Invalidate();
        return;
    }
    getNextVideoFrame();
}

void VideoPlayerHelper::waitForFrameTimerThreadToEnd() {
    if (!frameThread.joinable()) return;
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
    try {
        if (seekRequested) {
            seekRequested = false;
            doSeekAndPlayAudio();
        }
        chooseFrame();
    } catch (const std::exception& error) {
        // Treated as a missing frame: the thread ends below, and the state
        // tells what the reader knows.
        media::Log(std::string("Error - reading the next frame failed: ") + error.what());
        currentSampleBuffer.reset();
    }
    if (!currentSampleBuffer) finishAtStreamEnd();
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
}

// Reads until a frame is in sync or early; late frames are dropped within
// this one tick. Leaves no current frame when the reader has none.
void VideoPlayerHelper::chooseFrame() {
    const float framePeriod = 1.0f / videoFrameRate;
    for (;;) {
        if (syncStatus != SyncStatus::FrameAhead)
            currentSampleBuffer = assetReader ? assetReader->CopyNextSampleBuffer() : nullptr;
        if (!currentSampleBuffer) return;
        double clock = media::CurrentMediaTime() - mediaStartTime;
        playerCursorPosition = clock;
        syncStatus = DecideSync(currentSampleBuffer->presentationTime, clock, framePeriod);
        if (syncStatus != SyncStatus::FrameBehind) return;
        currentSampleBuffer.reset();
        ++framesDropped;
    }
}

// No frame came: the reader completed, failed, or stopped otherwise. The
// audio stops with the pictures, and the position is back at 0 before the
// state tells anyone.
void VideoPlayerHelper::finishAtStreamEnd() {
    if (playAudio && player) player->Pause();
    updatePlayerCursorPosition(0);
    auto status = assetReader ? assetReader->Status() : media::AssetReaderStatus::Unknown;
    if (status == media::AssetReaderStatus::Completed) {
        mediaState = MediaState::EndReached;
    } else if (status == media::AssetReaderStatus::Failed) {
        media::Log("getNextVideoFrame -> AVAssetReaderStatusFailed: " + assetReader->ErrorDescription());
        mediaState = MediaState::Failed;
    }
    std::lock_guard<std::mutex> lock(frameTimerLock);
    if (frameTimer) frameTimer->Invalidate();
}

void VideoPlayerHelper::doSeekAndPlayAudio() {
    if (requestedCursorPosition > -1.0f) {
        playerCursorStartPosition = MediaTime{static_cast<int64_t>(requestedCursorPosition * 1000.0f), 1000};
        setVolumeLevel(currentVolume);
        if (playAudio && player) {
            // The sound waits at the target while the new reader opens, and
            // starts below with the pictures' clock.
            player->Pause();
            player->SeekTo(playerCursorStartPosition.Seconds());
        }
        prepareAssetForReading(playerCursorStartPosition);
        requestedCursorPosition = -1.0f;
    }
    // One clock reading starts sound and pictures together.
    const double startedAt = media::CurrentMediaTime();
    if (playAudio && player) player->Play(startedAt);
    mediaStartTime = startedAt - playerCursorPosition;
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
