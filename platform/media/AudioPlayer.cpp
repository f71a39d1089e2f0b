#include "platform/media/AudioPlayer.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "platform/media/Ffmpeg.h"

namespace media {

// The decoder of the first audio track, giving mono float blocks.
struct AudioPlayer::Source {
    ffmpeg::FormatPtr format;
    ffmpeg::CodecPtr codec;
    ffmpeg::ResamplePtr resampler;
    ffmpeg::PacketPtr packet{av_packet_alloc()};
    ffmpeg::FramePtr frame{av_frame_alloc()};
    AVStream* stream = nullptr;
    int sampleRate = 0;
    bool draining = false;

    bool Open(const std::string& path, std::string* error);
    void Seek(double seconds);
    // Next block of samples and its start time; false at the end.
    bool Next(std::vector<float>* samples, double* start);
};

bool AudioPlayer::Source::Open(const std::string& path, std::string* error) {
    if (!packet || !frame) {
        *error = "Out of memory";
        return false;
    }
    format = ffmpeg::OpenInput(path, error);
    if (!format) return false;
    int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        *error = "The media has no audio track";
        return false;
    }
    stream = format->streams[index];
    codec = ffmpeg::OpenDecoder(stream, 1, error);
    if (!codec) return false;
    sampleRate = codec->sample_rate > 0 ? codec->sample_rate : 44100;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* raw = nullptr;
    int result = swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_FLT, sampleRate, &codec->ch_layout,
                                     codec->sample_fmt, codec->sample_rate, 0, nullptr);
    resampler.reset(raw);
    if (result < 0 || swr_init(resampler.get()) < 0) {
        *error = "The audio cannot be converted for output";
        return false;
    }
    return true;
}

void AudioPlayer::Source::Seek(double seconds) {
    auto target = static_cast<int64_t>(seconds / av_q2d(stream->time_base));
    av_seek_frame(format.get(), stream->index, target, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec.get());
    draining = false;
}

bool AudioPlayer::Source::Next(std::vector<float>* samples, double* start) {
    for (;;) {
        int result = avcodec_receive_frame(codec.get(), frame.get());
        if (result == 0) {
            *start = frame->best_effort_timestamp == AV_NOPTS_VALUE
                         ? 0
                         : ffmpeg::Seconds(frame->best_effort_timestamp, stream->time_base);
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

AudioPlayer::AudioPlayer(std::shared_ptr<PlayerItem> item) : item_(std::move(item)) {
    sink_ = std::thread([this] { SinkThread(); });
}

AudioPlayer::~AudioPlayer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    sink_.join();
}

void AudioPlayer::Play() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playing_ = true;
    }
    wake_.notify_all();
}

void AudioPlayer::Pause() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playing_ = false;
    }
    wake_.notify_all();
}

void AudioPlayer::SeekTo(double seconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        seekPending_ = true;
        seekTarget_ = seconds;
        position_ = seconds;
        atEnd_ = false;
    }
    wake_.notify_all();
}

bool AudioPlayer::IsPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_ && !atEnd_;
}

bool AudioPlayer::AtEnd() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return atEnd_;
}

double AudioPlayer::CurrentTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

float AudioPlayer::LastPeak() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastPeak_;
}

void AudioPlayer::SinkThread() {
    std::string error;
    auto source = std::make_unique<Source>();
    std::shared_ptr<Asset> asset = item_ ? item_->GetAsset() : nullptr;
    bool opened = asset && source->Open(asset->Path(), &error);
    if (!asset) error = "The item has no asset";
    if (item_) item_->SettleStatus(opened ? PlayerItemStatus::ReadyToPlay : PlayerItemStatus::Failed, error);
    std::unique_lock<std::mutex> lock(mutex_);
    if (opened) source_ = std::move(source);
    while (WaitForWork(lock)) {
        try {
            ConsumeOneBlock(lock);
        } catch (const std::exception&) {
            // Out of memory while decoding: the sink stops as at the end.
            if (!lock.owns_lock()) lock.lock();
            atEnd_ = true;
        }
    }
    source_.reset();
}

// Sleeps until there is something to do; false when the player ends.
bool AudioPlayer::WaitForWork(std::unique_lock<std::mutex>& lock) {
    wake_.wait(lock, [this] { return quit_ || (source_ && (seekPending_ || (playing_ && !atEnd_))); });
    return !quit_;
}

void AudioPlayer::ConsumeOneBlock(std::unique_lock<std::mutex>& lock) {
    if (seekPending_) {
        seekPending_ = false;
        source_->Seek(seekTarget_);
        return;
    }
    std::vector<float> samples;
    double start = 0;
    double target = seekTarget_;
    lock.unlock();
    bool more = source_->Next(&samples, &start);
    lock.lock();
    if (!more) {
        atEnd_ = true;
        return;
    }
    double length = static_cast<double>(samples.size()) / source_->sampleRate;
    if (start + length <= target) return;  // still before the sought position
    std::optional<AudioMix> mix = item_->GetAudioMix();
    float volume = mix && start >= mix->fromSeconds ? mix->volume : 1.0f;
    float peak = 0;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample * volume));
    lastPeak_ = peak;
    // The sink consumes the block in real time; a pause, seek or the end of
    // the player wakes it early.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(length);
    wake_.wait_until(lock, until, [this] { return quit_ || seekPending_ || !playing_; });
    position_ = seekPending_ ? seekTarget_ : start + length;
}

}  // namespace media
