// Creation, loading, preparation and the queries of the native player.
// Texture playback and the frame thread are in VideoPlayerHelperPlayback.cpp.

#include "native/video_player/VideoPlayerHelperObject.h"

#include <cmath>
#include <utility>

#include "platform/media/AudioSession.h"
#include "platform/media/Log.h"
#include "platform/media/MainQueue.h"
#include "platform/media/ResourceFolder.h"

namespace native {
namespace {

// The description logged for a tracks-loaded report that arrives after its
// load was unloaded or replaced.
constexpr const char* kLoadCancelled = "The load was cancelled before the tracks were read";

bool IsTextureType(int mediaType) {
    return mediaType == VideoType::TextureOnly || mediaType == VideoType::TextureAndFullscreen;
}

// The picture size and length are known only in states 0 to 4.
bool AvailableInState(int state) { return state >= MediaState::EndReached && state <= MediaState::Ready; }

std::string ResolveLocalPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return media::AppendPathComponent(media::ResourceFolder(), path);
}

}  // namespace

std::shared_ptr<VideoPlayerHelper> VideoPlayerHelper::Create() {
    return std::shared_ptr<VideoPlayerHelper>(new VideoPlayerHelper());
}

VideoPlayerHelper::VideoPlayerHelper() {
    media::AudioSessionInitialize();
    media::AudioSessionSetProperty(media::kAudioSessionPropertyAudioCategory,
                                   media::kAudioSessionCategoryMediaPlayback);
    media::AudioSessionSetProperty(media::kAudioSessionPropertyMixWithOthers, 1);
    resetData();
}

VideoPlayerHelper::~VideoPlayerHelper() {
    // deinit normally ended the thread and the movie already; this only
    // guards against a host that never called it.
    waitForFrameTimerThreadToEnd();
    releaseMoviePlayer();
}

void VideoPlayerHelper::deinit() {
    unload();
    // The texture made here goes with the player; the caller's stays.
    if (uploader.DeleteOwnTexture() == videoTextureHandle) videoTextureHandle = 0;
}

void VideoPlayerHelper::resetData() {
    mediaState = MediaState::NotReady;
    syncStatus = SyncStatus::NeedFrame;
    playerType = PlayerType::TexturePlayer;
    requestedCursorPosition = -1.0f;
    playerCursorPosition = 0;
    clockStartPending = false;
    audioSeekPending = false;
    playImmediately = false;
    playAudio = false;
    videoWidth = 0;
    videoHeight = 0;
    videoLengthSeconds = 0;
    videoFrameRate = 0;
    if (observedItem) observedItem->RemoveStatusObserver(observationToken);
    observedItem.reset();
    player.reset();
    asset.reset();
    assetReader.reset();
    retiredReader.reset();
    readerUnread = false;
    releaseMoviePlayer();
    mediaURL.reset();
    discardHeldFrames();
}

bool VideoPlayerHelper::load(const std::string& path, int mediaType, bool playNow, float fromPosition) {
    int state = mediaState;
    if (state != MediaState::NotReady && state != MediaState::Failed) {
        media::Log("Media already loaded.  Unload current media first.");
        return false;
    }
    // What a failed load left behind (and a frame thread that ended on a
    // failure) goes before the new media comes. So does an earlier load
    // still in preparation: its audio item would otherwise report ready for
    // the new media before that media's tracks are read.
    if (state == MediaState::Failed || asset) unload();
    videoType = mediaType;
    if (path.find("://") != std::string::npos || !IsTextureType(mediaType)) {
        localFile = false;
        mediaURL = media::Url::FromString(path);
        mediaState = MediaState::Ready;
        return true;
    }
    localFile = true;
    mediaURL = media::Url::FileUrl(ResolveLocalPath(path));
    if (playNow) playImmediately = true;
    if (IsPosition(fromPosition)) updatePlayerCursorPosition(fromPosition);
    return loadLocalMediaFromURL(*mediaURL);
}

bool VideoPlayerHelper::loadLocalMediaFromURL(const media::Url& url) {
    asset = media::Asset::Create(url);
    if (!asset) return false;
    std::weak_ptr<media::Asset> loadedAsset = asset;
    // The completion runs on the loader thread. It hands its reference to
    // the player on to the main queue, so that the player is never released
    // (and never ends its asset's loader) on that thread.
    asset->LoadTracksAsync([self = shared_from_this(), loadedAsset]() mutable {
        media::DispatchMain([self = std::move(self), loadedAsset] {
            self->tracksLoadedOnMainQueue(loadedAsset);
        });
    });
    return true;
}

void VideoPlayerHelper::tracksLoadedOnMainQueue(const std::weak_ptr<media::Asset>& loadedAsset) {
    std::shared_ptr<media::Asset> loaded = loadedAsset.lock();
    if (!asset || loaded != asset) {
        // A report for media that was unloaded or replaced meanwhile.
        media::Log(std::string("Error - The asset's tracks were not loaded: ") + kLoadCancelled);
        return;
    }
    std::string error;
    if (asset->StatusOfTracks(&error) != media::KeyValueStatus::Loaded) {
        media::Log("Error - The asset's tracks were not loaded: " + error);
        mediaState = MediaState::Failed;
        return;
    }
    if (!prepareAssetForPlayback()) {
        media::Log("Error - Unable to prepare media for playback");
        mediaState = MediaState::Failed;
    }
}

bool VideoPlayerHelper::prepareAssetForPlayback() {
    auto videoTracks = asset->TracksWithMediaType(media::MediaType::Video);
    if (!videoTracks.empty()) {
        videoWidth = videoTracks.front().naturalWidth;
        videoHeight = videoTracks.front().naturalHeight;
    }
    videoLengthSeconds = asset->DurationSeconds();
    // A start position past the media, now that its length is known, is no
    // position, as a seek there would be refused.
    if (static_cast<double>(requestedCursorPosition) >= videoLengthSeconds) {
        playerCursorPosition = 0;
        requestedCursorPosition = -1.0f;
    }
    playerCursorStartPosition = MediaTime{0, 1};
    currentVolume = 1.0f;
    if (!prepareAssetForReading(playerCursorStartPosition)) return false;
    if (playAudio) {
        prepareAVPlayer();  // the state now follows the audio item's reports
        return true;
    }
    mediaState = MediaState::Ready;
    // Without an audio player nothing else would ever honour the flag.
    if (playImmediately) play(false, -1.0f);
    return true;
}

void VideoPlayerHelper::prepareAVPlayer() {
    auto item = media::PlayerItem::Create(asset);
    observedItem = item;
    std::weak_ptr<VideoPlayerHelper> weakSelf = weak_from_this();
    observationToken = item->AddStatusObserver(
        media::kObserveNew | media::kObserveOld | media::kObserveInitial | media::kObservePrior,
        [weakSelf](const media::StatusChange& change) {
            if (auto self = weakSelf.lock()) self->observeItemStatus(change);
        });
    player = std::make_unique<media::AudioPlayer>(item);
}

void VideoPlayerHelper::observeItemStatus(const media::StatusChange& change) {
    int value = change.newValue.value_or(static_cast<int>(media::PlayerItemStatus::Unknown));
    int state = mediaState;
    if (value == static_cast<int>(media::PlayerItemStatus::Failed)) {
        // A failure ends whatever the audio was for, but never a full-screen
        // playback, which does not use it.
        if (state > MediaState::NotReady) return;
        std::string reason = observedItem ? observedItem->ErrorDescription() : std::string();
        media::Log("Error - AVPlayer unable to play media: " + reason);
        if (state == MediaState::PlayingOnTexture) stop();
        mediaState = MediaState::Failed;
        return;
    }
    // Readiness matters only while the preparation waits for it.
    if (state != MediaState::NotReady) return;
    if (value == static_cast<int>(media::PlayerItemStatus::ReadyToPlay)) {
        mediaState = MediaState::Ready;
        if (playImmediately) play(false, -1.0f);
    }
}

bool VideoPlayerHelper::unload() {
    stop();
    waitForFrameTimerThreadToEnd();
    endFullscreenPlayback();
    resetData();
    return true;
}

bool VideoPlayerHelper::isPlayableOnTexture() const {
    return localFile && IsTextureType(videoType);
}

bool VideoPlayerHelper::isPlayableFullscreen() const {
    return videoType == VideoType::FullscreenOnly || videoType == VideoType::TextureAndFullscreen;
}

int VideoPlayerHelper::getVideoWidth() const {
    if (!isPlayableOnTexture()) {
        media::Log("Video width available only for video that is playable on texture");
        return -1;
    }
    if (!AvailableInState(mediaState)) {
        media::Log("Video width not available in current state");
        return -1;
    }
    return static_cast<int>(videoWidth);
}

int VideoPlayerHelper::getVideoHeight() const {
    if (!isPlayableOnTexture()) {
        media::Log("Video height available only for video that is playable on texture");
        return -1;
    }
    if (!AvailableInState(mediaState)) {
        media::Log("Video height not available in current state");
        return -1;
    }
    return static_cast<int>(videoHeight);
}

float VideoPlayerHelper::getLength() const {
    if (!isPlayableOnTexture()) {
        media::Log("Video length available only for video that is playable on texture");
        return -1.0f;
    }
    if (!AvailableInState(mediaState)) {
        media::Log("Video length not available in current state");
        return -1.0f;
    }
    return static_cast<float>(videoLengthSeconds);
}

bool VideoPlayerHelper::setVideoTextureID(int textureID) {
    videoTextureHandle = static_cast<unsigned>(textureID);
    return true;
}

bool VideoPlayerHelper::isAudioPlaying() const {
    return player && player->IsPlaying();
}

double VideoPlayerHelper::audioTime() const {
    return player ? player->CurrentTime() : 0.0;
}

VideoPlayerHelper::Counters VideoPlayerHelper::counters() const {
    return Counters{framesHandedOver.load(), framesDropped.load(), framesUploaded.load(), ticks.load()};
}

}  // namespace native
