#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>
#include <utility>

#include "platform/media/Ffmpeg.h"
#include "platform/media/MediaClock.h"

namespace media {
namespace {

// How often a playing sink reads the clock again. The position does not
// depend on it (it is worked out from the clock when asked); only how soon
// the output receives the samples does.
constexpr auto kClockPoll = std::chrono::milliseconds(10);
// Seconds decoded ahead of the clock, so that the position does not wait
// for the decoder.
constexpr double kDecodeAhead = 0.1;
// Seconds decoded before a seek target, so that the decoder has settled by
// the target sample.
constexpr double kSeekPreroll = 0.1;
// Most samples handed to the output at once.
constexpr int64_t kMaxChunk = 1 << 16;

// A whole count of samples for a duration, kept in a range that converts
// safely whatever the time stamps say.
int64_t SampleCount(double seconds, int sampleRate) {
    double samples = std::clamp(seconds * sampleRate, -1e15, 1e15);
    return std::llround(std::isnan(samples) ? 0.0 : samples);
}

}  // namespace

struct AudioPlayer::Latch {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void Open() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
};

// The decoder of one audio track, giving mono float samples from a start
// position on: samples before it are cut away, and where the track begins
// after it the gap comes out as silence. From there on the samples follow
// one another as decoded; their time is their count.
struct AudioPlayer::Source {
    ffmpeg::FormatPtr format;
    ffmpeg::CodecPtr codec;
    ffmpeg::ResamplePtr resampler;
    ffmpeg::PacketPtr packet{av_packet_alloc()};
    ffmpeg::FramePtr frame{av_frame_alloc()};
    AVStream* stream = nullptr;
    double mediaOrigin = 0;  // seconds of the file's time stamps at media time 0
    int sampleRate = 0;
    bool draining = false;
    double start = 0;           // media time the samples start at
    bool placed = false;        // the samples at `start` are out
    std::vector<float> afterGap;  // the first samples, when silence comes before them

    bool Open(const std::string& path, int streamIndex, std::string* error);
    void Seek(double seconds);
    // The next samples from the start on; false at the end of the track.
    bool Next(Block* block);

private:
    // The next decoded frame and its media time (NaN when it has none).
    bool NextFrame(std::vector<float>* samples, double* frameStart);
};

bool AudioPlayer::Source::Open(const std::string& path, int streamIndex, std::string* error) {
    if (!packet || !frame) {
        *error = "Out of memory";
        return false;
    }
    format = ffmpeg::OpenInput(path, error);
    if (!format) return false;
    if (streamIndex < 0 || streamIndex >= static_cast<int>(format->nb_streams) ||
        format->streams[streamIndex]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
        *error = "The audio track is missing from the file";
        return false;
    }
    stream = format->streams[streamIndex];
    mediaOrigin = ffmpeg::MediaOriginSeconds(format.get());
    codec = ffmpeg::OpenDecoder(stream, 1, error);
    if (!codec) return false;
    sampleRate = codec->sample_rate;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* raw = nullptr;
    int result = swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_FLT, sampleRate, &codec->ch_layout,
                                     codec->sample_fmt, sampleRate, 0, nullptr);
    resampler.reset(raw);
    if (sampleRate <= 0 || result < 0 || swr_init(resampler.get()) < 0) {
        *error = "The audio cannot be converted for output";
        return false;
    }
    return true;
}

void AudioPlayer::Source::Seek(double seconds) {
    start = seconds;
    placed = false;
    afterGap.clear();
    draining = false;
    double ticks = (seconds + mediaOrigin - kSeekPreroll) / av_q2d(stream->time_base);
    if (!std::isfinite(ticks)) ticks = 0;
    auto target = static_cast<int64_t>(std::clamp(std::floor(ticks), -9e18, 9e18));
    if (stream->start_time != AV_NOPTS_VALUE) target = std::max(target, stream->start_time);
    if (av_seek_frame(format.get(), stream->index, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format.get(), stream->index, target, 0);
    avcodec_flush_buffers(codec.get());
}

bool AudioPlayer::Source::Next(Block* block) {
    block->silence = 0;
    if (!afterGap.empty()) {
        block->samples = std::move(afterGap);
        afterGap.clear();
        return true;
    }
    std::vector<float> samples;
    double frameStart = 0;
    for (;;) {
        if (!NextFrame(&samples, &frameStart)) return false;
        if (placed) {
            block->samples = std::move(samples);
            return true;
        }
        // Samples of this frame that lie before the start (negative: the
        // frame begins after it).
        int64_t before = std::isnan(frameStart) ? 0 : SampleCount(start - frameStart, sampleRate);
        if (before >= static_cast<int64_t>(samples.size())) continue;
        placed = true;
        if (before >= 0) {
            samples.erase(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(before));
            block->samples = std::move(samples);
        } else {
            block->samples.clear();
            block->silence = -before;
            afterGap = std::move(samples);
        }
        return true;
    }
}

bool AudioPlayer::Source::NextFrame(std::vector<float>* samples, double* frameStart) {
    for (;;) {
        int result = avcodec_receive_frame(codec.get(), frame.get());
        if (result == 0) {
            int64_t stamp = frame->best_effort_timestamp;
            *frameStart = stamp == AV_NOPTS_VALUE ? std::numeric_limits<double>::quiet_NaN()
                                                  : ffmpeg::MediaSeconds(stamp, stream, mediaOrigin);
            int capacity = swr_get_out_samples(resampler.get(), frame->nb_samples);
            samples->assign(static_cast<size_t>(capacity > 0 ? capacity : 0), 0.0f);
            auto* out = reinterpret_cast<uint8_t*>(samples->data());
            int made = swr_convert(resampler.get(), &out, capacity,
                                   const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame.get());
            samples->resize(static_cast<size_t>(made > 0 ? made : 0));
            if (!samples->empty()) return true;
            continue;
        }
        if (result != AVERROR(EAGAIN) || draining) return false;
        result = av_read_frame(format.get(), packet.get());
        if (result < 0) {
            draining = true;
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == stream->index) avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
    }
}

// ---- The player ----

AudioPlayer::AudioPlayer(std::shared_ptr<PlayerItem> item)
    : item_(std::move(item)), tracksRead_(std::make_shared<Latch>()) {
    sink_ = std::thread([this] { SinkThread(); });
}

AudioPlayer::~AudioPlayer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    tracksRead_->Open();
    sink_.join();
}

void AudioPlayer::Play() { Play(CurrentMediaTime()); }

void AudioPlayer::Play(double clockSeconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (playing_) return;
        playing_ = true;
        playClock_ = clockSeconds;
        changed_ = true;
    }
    wake_.notify_all();
}

void AudioPlayer::Pause() { Pause(CurrentMediaTime()); }

void AudioPlayer::Pause(double clockSeconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!playing_) return;
        // What the clock has made due counts, also when the decoder is
        // still behind: the sink hands those samples out late, not never.
        held_ = std::max(DueAt(clockSeconds), output_);
        if (drained_) held_ = std::min(held_, decoded_);
        playing_ = false;
        changed_ = true;
    }
    wake_.notify_all();
}

void AudioPlayer::SeekTo(double seconds) {
    if (!std::isfinite(seconds)) return;
    const double now = CurrentMediaTime();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        origin_ = seconds;
        held_ = 0;
        playClock_ = now;
        decoded_ = 0;
        output_ = 0;
        pending_.clear();
        frontUsed_ = 0;
        drained_ = false;
        seekPending_ = true;
        ++generation_;
        changed_ = true;
    }
    wake_.notify_all();
}

bool AudioPlayer::IsPlaying() const {
    const double now = CurrentMediaTime();
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_ && !AtEnd(now);
}

bool AudioPlayer::AtEnd() const {
    const double now = CurrentMediaTime();
    std::lock_guard<std::mutex> lock(mutex_);
    return AtEnd(now);
}

double AudioPlayer::CurrentTime() const {
    const double now = CurrentMediaTime();
    std::lock_guard<std::mutex> lock(mutex_);
    if (sampleRate_ <= 0) return origin_;
    return origin_ + static_cast<double>(ConsumedAt(now)) / sampleRate_;
}

float AudioPlayer::LastPeak() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastPeak_;
}

void AudioPlayer::SetOutputTap(OutputTap tap) {
    std::lock_guard<std::mutex> lock(mutex_);
    tap_ = std::move(tap);
}

int64_t AudioPlayer::DueAt(double clock) const {
    if (!playing_ || sampleRate_ <= 0) return held_;
    double elapsed = (clock - playClock_) * sampleRate_;
    if (!(elapsed > 0)) return held_;
    // The small addition keeps a reading that lands on a sample boundary
    // from losing that sample to rounding.
    return held_ + static_cast<int64_t>(std::floor(std::min(elapsed, 1e15) + 1e-6));
}

int64_t AudioPlayer::ConsumedAt(double clock) const {
    if (!playing_) return held_;
    return std::clamp(DueAt(clock), output_, decoded_);
}

bool AudioPlayer::AtEnd(double clock) const { return drained_ && ConsumedAt(clock) >= decoded_; }

// ---- The sink thread ----

void AudioPlayer::SinkThread() {
    std::string error;
    bool opened = OpenSource(&error);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quit_) return;
    }
    if (item_) item_->SettleStatus(opened ? PlayerItemStatus::ReadyToPlay : PlayerItemStatus::Failed, error);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        // The clock is read without the lock: its source is the host's and
        // may take locks of its own.
        lock.unlock();
        const double clock = CurrentMediaTime();
        lock.lock();
        if (quit_) break;
        if (source_ && seekPending_) {
            SeekSource(lock);
            continue;
        }
        Output(lock, clock);
        if (NeedsDecoding(clock))
            DecodeOneBlock(lock);
        else
            Wait(lock, clock);
    }
    lock.unlock();
    source_.reset();
}

// Opens the decoder of the asset's first audio track, reading the asset's
// tracks first when nobody has. False when that fails or the player ends.
bool AudioPlayer::OpenSource(std::string* error) {
    std::shared_ptr<Asset> asset = item_ ? item_->GetAsset() : nullptr;
    if (!asset) {
        *error = "The item has no asset";
        return false;
    }
    KeyValueStatus status = asset->StatusOfTracks(nullptr);
    if (status == KeyValueStatus::Unknown || status == KeyValueStatus::Loading) {
        asset->LoadTracksAsync([latch = tracksRead_] { latch->Open(); });
        tracksRead_->Wait();
    }
    if (asset->StatusOfTracks(error) != KeyValueStatus::Loaded) return false;
    auto tracks = asset->TracksWithMediaType(MediaType::Audio);
    if (tracks.empty()) {
        *error = "The media has no audio track";
        return false;
    }
    auto source = std::make_unique<Source>();
    if (!source->Open(asset->Path(), tracks.front().streamIndex, error)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    sampleRate_ = source->sampleRate;
    trackId_ = tracks.front().trackId;
    source_ = std::move(source);
    return true;
}

void AudioPlayer::SeekSource(std::unique_lock<std::mutex>& lock) {
    seekPending_ = false;
    const double target = origin_;
    lock.unlock();
    source_->Seek(target);  // a seek that comes meanwhile is pending again
    lock.lock();
}

bool AudioPlayer::NeedsDecoding(double clock) const {
    if (!source_ || drained_ || seekPending_) return false;
    const int64_t ahead = static_cast<int64_t>(kDecodeAhead * sampleRate_);
    return decoded_ < DueAt(clock) + ahead;
}

void AudioPlayer::DecodeOneBlock(std::unique_lock<std::mutex>& lock) {
    const uint64_t generation = generation_;
    Block block;
    bool more = false;
    lock.unlock();
    try {
        more = source_->Next(&block);
    } catch (const std::exception&) {
        more = false;  // out of memory while decoding: the track ends here
    }
    lock.lock();
    if (generation != generation_) return;  // decoded for a position left meanwhile
    if (!more) {
        drained_ = true;
        held_ = std::min(held_, decoded_);  // a pause made due more than the track holds
        return;
    }
    decoded_ += block.Count();
    pending_.push_back(std::move(block));
}

float AudioPlayer::VolumeFactor(int64_t sample, const std::optional<AudioMix>& mix) const {
    if (!mix || mix->trackId != trackId_) return 1.0f;
    // Half a sample of slack: a mix from the seek target covers its sample.
    double time = origin_ + (static_cast<double>(sample) + 0.5) / sampleRate_;
    return time >= mix->fromSeconds ? mix->volume : 1.0f;
}

// Hands the samples consumed by now to the output, after the volume.
void AudioPlayer::Output(std::unique_lock<std::mutex>& lock, double clock) {
    const int64_t target = ConsumedAt(clock);
    if (target <= output_) return;
    const std::optional<AudioMix> mix = item_ ? item_->GetAudioMix() : std::nullopt;
    std::vector<float> chunk;
    float peak = 0;
    while (output_ < target && !pending_.empty()) {
        const Block& block = pending_.front();
        const int64_t count = std::min({target - output_, block.Count() - frontUsed_, kMaxChunk});
        chunk.resize(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            float sample = block.samples.empty() ? 0.0f : block.samples[static_cast<size_t>(frontUsed_ + i)];
            sample *= VolumeFactor(output_ + i, mix);
            chunk[static_cast<size_t>(i)] = sample;
            peak = std::max(peak, std::fabs(sample));
        }
        const double at = origin_ + static_cast<double>(output_) / sampleRate_;
        output_ += count;
        frontUsed_ += count;
        if (frontUsed_ == block.Count()) {
            pending_.pop_front();
            frontUsed_ = 0;
        }
        lastPeak_ = peak;
        if (!tap_) continue;
        OutputTap tap = tap_;
        const uint64_t generation = generation_;
        lock.unlock();
        tap(at, chunk.data(), chunk.size());
        lock.lock();
        if (generation != generation_) return;
    }
}

void AudioPlayer::Wait(std::unique_lock<std::mutex>& lock, double clock) {
    auto woken = [this] { return quit_ || changed_; };
    if (source_ && playing_ && !AtEnd(clock))
        wake_.wait_for(lock, kClockPoll, woken);  // the clock moves on by itself
    else
        wake_.wait(lock, woken);
    changed_ = false;
}

}  // namespace media
