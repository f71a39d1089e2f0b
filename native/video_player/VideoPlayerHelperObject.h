#pragma once
// The native video player: one object per video plane, reached by the
// scripts only through the entry functions of VideoPlayerHelper.h.
//
// It loads a local file (or takes a URL for full-screen playback), prepares
// the asset and its audio player asynchronously, and plays the video into a
// GL texture: a frame thread picks the frame due on the media clock and the
// thread that calls updateVideoData uploads it. It can also hand the media
// to the system's movie player, full screen, and take it back at the
// position where the user left it.
//
// Threads: every public method runs on the host's main thread, which also
// drains the main queue (mainQueueDrain). The frame thread touches the
// playback fields only under dataLock, which it merely tries; the hand-over
// of the newest frame is guarded by latestSampleBufferLock, always taken
// after dataLock.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "native/video_player/FrameSync.h"
#include "native/video_player/TextureUpload.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetReader.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/RunLoop.h"
#include "platform/media/Url.h"
#include "platform/media/movie/MoviePlayerController.h"
#include "platform/media/movie/NotificationCenter.h"

namespace native {

namespace MediaState {
constexpr int EndReached = 0;
constexpr int Paused = 1;
constexpr int Stopped = 2;
constexpr int PlayingOnTexture = 3;
constexpr int Ready = 4;
constexpr int NotReady = 5;
constexpr int Failed = 6;
constexpr int PlayingFullscreen = 7;
}  // namespace MediaState

namespace VideoType {
constexpr int TextureOnly = 0;
constexpr int FullscreenOnly = 1;
constexpr int TextureAndFullscreen = 2;
}  // namespace VideoType

namespace PlayerType {
constexpr int TexturePlayer = 0;
constexpr int FullscreenPlayer = 1;
}  // namespace PlayerType

// A media time as the platform keeps it: value / timescale seconds.
struct MediaTime {
    int64_t value = 0;
    int32_t timescale = 0;
    double Seconds() const { return timescale == 0 ? 0.0 : static_cast<double>(value) / timescale; }
    // A position in whole milliseconds, truncated toward zero; saturated far
    // beyond any media's length, and 0 for a value that is not a number.
    static MediaTime Milliseconds(float seconds);
};

// Whether a position a caller gives is one: a finite time of 0 or more. A
// negative position means "none"; so do infinite ones and NaN.
inline bool IsPosition(float seconds) { return std::isfinite(seconds) && seconds >= 0; }

class VideoPlayerHelper : public std::enable_shared_from_this<VideoPlayerHelper> {
public:
    // What the frame thread and the upload did, for hosts that show progress.
    struct Counters {
        uint64_t framesHandedOver = 0;  // frames found in sync and handed over
        uint64_t framesDropped = 0;     // late frames dropped unseen
        uint64_t framesUploaded = 0;    // uploads of a newly handed-over frame
        uint64_t ticks = 0;             // frame ticks that ran (not skipped at a busy lock)
    };

    static std::shared_ptr<VideoPlayerHelper> Create();
    ~VideoPlayerHelper();
    VideoPlayerHelper(const VideoPlayerHelper&) = delete;
    VideoPlayerHelper& operator=(const VideoPlayerHelper&) = delete;

    // Ends all playback and lets go of the media; the object stays usable
    // only for the null results of its queries.
    void deinit();

    bool load(const std::string& path, int mediaType, bool playImmediately, float fromPosition);
    bool unload();
    bool isPlayableOnTexture() const;
    bool isPlayableFullscreen() const;
    int getStatus() const { return mediaState.load(); }
    int getVideoHeight() const;
    int getVideoWidth() const;
    float getLength() const;

    bool play(bool fullScreen, float fromPosition);
    bool pause();
    bool stop();
    bool seekTo(float position);
    float getCurrentPosition();
    bool setVolume(float volume);
    int updateVideoData();
    bool setVideoTextureID(int textureID);
    // Leaves full-screen playback when the app is paused, keeping the
    // movie's time as the position.
    void onPause();

    Counters counters() const;
    unsigned videoTextureName() const { return videoTextureHandle; }
    // Whether the audio track is being played now, and the media time of its
    // next sound (0 without audio).
    bool isAudioPlaying() const;
    double audioTime() const;
    // The sink of the audio track (none without audio), for hosts that
    // listen to what it plays.
    media::AudioPlayer* audioPlayer() const { return player.get(); }
    // The item the audio player plays (none without audio), whose status
    // reports drive the state while the media is being prepared.
    std::shared_ptr<media::PlayerItem> audioItem() const { return observedItem; }
    // The movie player of the full-screen playback that runs now, or none.
    std::shared_ptr<media::MoviePlayerController> fullscreenMoviePlayer() const { return moviePlayer; }

private:
    VideoPlayerHelper();

    void resetData();
    bool loadLocalMediaFromURL(const media::Url& url);
    void tracksLoadedOnMainQueue(const std::weak_ptr<media::Asset>& loadedAsset);
    bool prepareAssetForPlayback();
    bool prepareAssetForReading(MediaTime start);
    void prepareAVPlayer();
    void observeItemStatus(const media::StatusChange& change);

    bool startFrameThread();
    void createFrameTimer();
    void frameTimerFired(media::RepeatingTimer& timer);
    // What a frame tick found.
    enum class TickOutcome {
        Chosen,   // a frame is in sync or early
        Waiting,  // nothing to show yet: the decoder is behind, or the clock waits for a picture
        Ended,    // the reader has no more frames (or, without pictures, the sound has ended)
    };
    void getNextVideoFrame();
    TickOutcome advancePictures();
    TickOutcome advanceSoundOnly();
    TickOutcome chooseFrame();
    void startClock();
    void finishAtStreamEnd();
    void doSeekAndPlayAudio();
    bool readerStartsAt(MediaTime start) const;
    void waitForFrameTimerThreadToEnd();
    void updatePlayerCursorPosition(float position);
    bool setVolumeLevel(float volume);
    void discardHeldFrames();

    // Full-screen playback (VideoPlayerHelperFullscreen.cpp).
    bool startFullscreenPlayback();
    void observeMoviePlayer();
    void moviePlayerLoadStateChanged(const media::Notification& notification);
    void moviePlayerPlaybackDidFinish(const media::Notification& notification);
    void moviePlayerDidExitFullscreen(const media::Notification& notification);
    void moviePlayerExitAtPosition(double position);
    // Ends a full-screen playback that runs now at the movie's time, before
    // unload or destroy frees anything; nothing happens otherwise.
    void endFullscreenPlayback();
    // Unregisters, stops the movie, takes its view away and lets it go.
    void releaseMoviePlayer();

    // Media and its platform objects (main thread; the frame thread uses the
    // reader and the audio player under dataLock while it runs).
    std::unique_ptr<media::AudioPlayer> player;
    std::shared_ptr<media::PlayerItem> observedItem;
    int observationToken = 0;
    MediaTime playerCursorStartPosition;
    double mediaStartTime = 0;
    double playerCursorPosition = 0;
    std::optional<media::Url> mediaURL;
    // Exists exactly while full-screen playback runs (main thread only).
    std::shared_ptr<media::MoviePlayerController> moviePlayer;
    // Whether the movie has been put at the cursor: only its first playable
    // report does that, so that a stream resuming after a stall goes on.
    bool moviePositioned = false;
    std::unique_ptr<media::AssetReader> assetReader;
    // Where the reader starts, and whether nothing has been read from it yet
    // (a start at that position then takes it as it is).
    double readerStartSeconds = 0;
    bool readerUnread = false;
    // A reader replaced by a seek in a frame tick; its decoding thread is
    // stopped only after the tick has let go of dataLock.
    std::unique_ptr<media::AssetReader> retiredReader;
    std::shared_ptr<media::Asset> asset;
    bool seekRequested = false;
    // The clock of a start or seek waits for the first picture at or after
    // its position; the audio, moved there only then, starts with it.
    bool clockStartPending = false;
    bool audioSeekPending = false;
    float requestedCursorPosition = -1.0f;
    bool localFile = false;
    bool playImmediately = false;
    int videoType = VideoType::TextureOnly;
    std::atomic<int> mediaState{MediaState::NotReady};
    std::mutex dataLock;

    // Frames: the one under decision (frame thread only) and the one handed
    // over for upload.
    media::SampleBufferPtr currentSampleBuffer;
    media::SampleBufferPtr latestSampleBuffer;  // guarded by latestSampleBufferLock
    bool latestUploaded = false;                // guarded by latestSampleBufferLock
    std::mutex latestSampleBufferLock;

    double videoWidth = 0;
    double videoHeight = 0;
    double videoLengthSeconds = 0;
    float videoFrameRate = 0;
    float currentVolume = 0;
    bool playAudio = false;
    unsigned videoTextureHandle = 0;
    TextureUploader uploader;  // main thread only
    SyncStatus syncStatus = SyncStatus::NeedFrame;
    int playerType = PlayerType::TexturePlayer;

    // The frame thread and its timer.
    std::thread frameThread;
    std::mutex frameTimerLock;
    std::shared_ptr<media::RepeatingTimer> frameTimer;  // guarded by frameTimerLock
    std::atomic<bool> stopFrameTimer{false};

    std::atomic<uint64_t> framesHandedOver{0};
    std::atomic<uint64_t> framesDropped{0};
    std::atomic<uint64_t> framesUploaded{0};
    std::atomic<uint64_t> ticks{0};
};

}  // namespace native
