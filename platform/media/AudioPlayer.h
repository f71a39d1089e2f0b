#pragma once
// Plays the first audio track of an item into a sink that needs no sound
// device: the decoded samples are consumed at their real-time rate, paced by
// the monotonic clock.
//
// Preparing the item (opening its decoder) happens on the player's own sink
// thread right after construction; the item's status then becomes ready or
// failed. Every method is thread-safe and none waits for the main thread.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/media/PlayerItem.h"

namespace media {

class AudioPlayer {
public:
    explicit AudioPlayer(std::shared_ptr<PlayerItem> item);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::shared_ptr<PlayerItem>& CurrentItem() const { return item_; }

    void Play();
    void Pause();
    // Moves the play position; playback, if on, goes on from there.
    void SeekTo(double seconds);

    bool IsPlaying() const;
    // Whether playback has reached the end of the track (until a seek).
    bool AtEnd() const;
    // Media time of the sample the sink consumes next.
    double CurrentTime() const;
    // Largest sample magnitude of the last block consumed, after the volume.
    float LastPeak() const;

private:
    struct Source;
    void SinkThread();
    bool WaitForWork(std::unique_lock<std::mutex>& lock);
    void ConsumeOneBlock(std::unique_lock<std::mutex>& lock);

    const std::shared_ptr<PlayerItem> item_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool playing_ = false;
    bool atEnd_ = false;
    bool seekPending_ = false;
    double seekTarget_ = 0;
    double position_ = 0;
    float lastPeak_ = 0;
    std::unique_ptr<Source> source_;  // touched by the sink thread only
    std::thread sink_;
};

}  // namespace media
