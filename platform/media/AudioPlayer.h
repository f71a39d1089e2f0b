#pragma once
// Plays the first audio track of an item's asset into a sink that needs no
// sound device: the decoded samples are consumed as the media clock
// (CurrentMediaTime) advances, one sample per sample period of the track.
//
// The position is the count of samples consumed, in media time (0 at the
// start of the media): after Play at clock reading t from position p, the
// position at a later reading t' is p + (t' - t), as far as the samples are
// decoded by then. It never runs ahead of the clock. Pause keeps what the
// clock made due up to the pause (samples the decoder had not delivered yet
// still go out, late); after SeekTo the sample at the target is the next one
// consumed. The item's audio mix sets the volume of that track from
// the mix's time on.
//
// Preparing the item (reading the asset's tracks if nobody has, opening the
// decoder) happens on the player's own sink thread right after construction;
// the item's status then becomes ready or failed. Every method is
// thread-safe and none waits for the main thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/PlayerItem.h"

namespace media {

class AudioPlayer {
public:
    // What a sound device would receive: consecutive mono samples after the
    // volume, with the media time of the first. Called on the sink thread.
    using OutputTap = std::function<void(double mediaSeconds, const float* samples, size_t count)>;

    explicit AudioPlayer(std::shared_ptr<PlayerItem> item);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::shared_ptr<PlayerItem>& CurrentItem() const { return item_; }

    // Starts consuming from the position as of the clock reading given (now
    // when none is): a caller that starts a picture clock too passes the
    // reading it started it with. Nothing happens while playing.
    void Play();
    void Play(double clockSeconds);
    // Stops consuming as of the clock reading given (now when none is).
    void Pause();
    void Pause(double clockSeconds);
    // Moves the position to `seconds` of media time; playback, if on, goes
    // on from there as of now.
    void SeekTo(double seconds);

    bool IsPlaying() const;
    // Whether playback has reached the end of the track (until a seek).
    bool AtEnd() const;
    // Media time of the sample the sink consumes next.
    double CurrentTime() const;
    // Largest sample magnitude, after the volume, of what was consumed last.
    float LastPeak() const;
    void SetOutputTap(OutputTap tap);

private:
    struct Source;
    struct Latch;
    // Decoded samples not yet handed to the output: either real samples or,
    // where the track starts after the position, a run of silence.
    struct Block {
        std::vector<float> samples;
        int64_t silence = 0;
        int64_t Count() const { return samples.empty() ? silence : static_cast<int64_t>(samples.size()); }
    };

    void SinkThread();
    bool OpenSource(std::string* error);
    void SeekSource(std::unique_lock<std::mutex>& lock);
    bool NeedsDecoding(double clock) const;
    void DecodeOneBlock(std::unique_lock<std::mutex>& lock);
    void Output(std::unique_lock<std::mutex>& lock, double clock);
    void Wait(std::unique_lock<std::mutex>& lock, double clock);
    // Samples since the origin that are consumed at a clock reading.
    int64_t ConsumedAt(double clock) const;
    int64_t DueAt(double clock) const;
    bool AtEnd(double clock) const;
    float VolumeFactor(int64_t sample, const std::optional<AudioMix>& mix) const;

    const std::shared_ptr<PlayerItem> item_;
    // Opened when the asset's tracks are read, or when the player ends.
    const std::shared_ptr<Latch> tracksRead_;
    std::unique_ptr<Source> source_;  // touched by the sink thread only

    // Everything below is guarded by mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool changed_ = false;      // a control call came since the sink last looked
    bool playing_ = false;
    bool seekPending_ = false;  // the source is still to be moved to the origin
    bool drained_ = false;      // the source has no samples after the decoded ones
    uint64_t generation_ = 0;   // counts seeks, so that a decode across one is dropped
    int trackId_ = 0;           // the track played, whose mix applies
    int sampleRate_ = 0;        // 0 until the source is open
    double origin_ = 0;         // media time of the first sample of this run
    int64_t held_ = 0;          // consumed at the last Play or Pause
    double playClock_ = 0;      // clock reading of the last Play
    int64_t decoded_ = 0;       // samples of this run decoded so far
    int64_t output_ = 0;        // samples of this run handed to the output
    std::deque<Block> pending_;
    int64_t frontUsed_ = 0;     // samples of the first pending block already output
    float lastPeak_ = 0;
    OutputTap tap_;

    std::thread sink_;
};

}  // namespace media
