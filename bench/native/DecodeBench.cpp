// (a) Frames per second of the media layer's reader (decode + BGRA
// conversion) against plain FFmpeg decoding to BGRA of the same file, with
// the same decoder thread count.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "bench/native/BenchSupport.h"
#include "platform/media/AssetReader.h"
#include "platform/media/Ffmpeg.h"

namespace {

using namespace media::ffmpeg;

const char* const kClips[] = {"testsrc_854x480.mp4", "testsrc_1280x720.mp4", "testsrc_1920x1080.mp4"};

// Turns the asynchronous track load into a blocking call. The callback uses locals by reference,
// which is sound because the function cannot return before it has run. Notifying under the lock
// matters: the waiter cannot wake, return and destroy the condition variable while notify_all is
// still using it. The predicate covers a callback that runs before the wait begins.
std::shared_ptr<media::Asset> LoadedAsset(const std::string& path) {
    auto asset = media::Asset::Create(media::Url::FileUrl(path));
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    asset->LoadTracksAsync([&] {
        std::lock_guard<std::mutex> lock(m);
        finished = true;
        done.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    done.wait(lock, [&] { return finished; });
    return asset;
}

// A reader goes through the file once, so each pass creates a new one on the already loaded asset.
// The output is added before reading starts, and at(0) throws if the clip has no video track.
int64_t ReadAllWithReader(const std::shared_ptr<media::Asset>& asset, int threads) {
    media::AssetReader reader(asset, media::AssetReaderOptions{threads});
    auto track = asset->TracksWithMediaType(media::MediaType::Video).at(0);
    reader.AddBgraOutput(track);
    reader.StartReading();
    int64_t frames = 0;
    // An empty sample ends the loop, after which the count is complete.
    while (auto sample = reader.CopyNextSampleBuffer()) {
        benchmark::DoNotOptimize(sample->pixels.BaseAddress());
        ++frames;
    }
    return frames;
}

// Opens the file, decoder and scaler anew on every call, so their setup is part of the measured
// time.
int64_t ReadAllWithFfmpeg(const std::string& path, int threads) {
    std::string error;
    FormatPtr format = OpenInput(path, &error);
    int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVStream* stream = format->streams[index];
    CodecPtr codec = OpenDecoder(stream, threads, &error);
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    const int width = codec->width, height = codec->height;
    // Source and destination have the same size, so only the pixel format changes.
    ScalePtr scaler(sws_getContext(width, height, codec->pix_fmt, width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                   nullptr, nullptr, nullptr));
    // Four bytes per pixel, rows without padding: a 1280 x 720 frame takes 3,686,400 bytes with a
    // stride of 5120.
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* destination[4] = {bgra.data(), nullptr, nullptr, nullptr};
    int stride[4] = {width * 4, 0, 0, 0};
    int64_t frames = 0;
    // One packet may yield no frame or several, so this takes frames until the decoder has none
    // ready. It runs after every packet, which keeps the decoder able to accept the next one.
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            sws_scale(scaler.get(), frame->data, frame->linesize, 0, height, destination, stride);
            benchmark::DoNotOptimize(bgra.data());
            av_frame_unref(frame.get());
            ++frames;
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // Packets of other streams, such as audio, are not decoded but still have to be released
        // below.
        if (packet->stream_index == index) avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
        drain();
    }
    // A null packet tells the decoder that the input has ended, so it gives out the frames it held
    // back for reordering or threading. Without it the last frames would be missing from the
    // count.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    return frames;
}

void BM_ReaderDecodeToBgra(benchmark::State& state) {
    const std::string path = bench::Clip(kClips[state.range(0)]);
    const int threads = static_cast<int>(state.range(1));
    auto asset = LoadedAsset(path);
    int64_t frames = 0;
    for (auto _ : state) frames += ReadAllWithReader(asset, threads);
    // Frames add up over all iterations and kIsRate divides them by the elapsed time: 300 frames
    // in 2 seconds show as 150.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_PlainFfmpegDecodeToBgra(benchmark::State& state) {
    const std::string path = bench::Clip(kClips[state.range(0)]);
    const int threads = static_cast<int>(state.range(1));
    int64_t frames = 0;
    for (auto _ : state) frames += ReadAllWithFfmpeg(path, threads);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// Arguments: clip (0 480p, 1 720p, 2 1080p), decoder threads.
void ClipsAndThreads(benchmark::internal::Benchmark* b) {
    for (int clip = 0; clip < 3; ++clip)
        for (int threads : {1, 4}) b->Args({clip, threads});
    // Wall time is used because decoder threads do their work outside the benchmark's own thread,
    // whose CPU time would leave them out.
    b->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ReaderDecodeToBgra)->Apply(ClipsAndThreads);
BENCHMARK(BM_PlainFfmpegDecodeToBgra)->Apply(ClipsAndThreads);
