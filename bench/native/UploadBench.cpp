// (b) The main thread's cost of one update that uploads a frame, against a
// bare glTexSubImage2D of the same picture, at 1280 x 720, 1920 x 1080 and
// 1080 x 1920 (whose BGRA rows are padded: the bare call skips the padding
// with GL_UNPACK_ROW_LENGTH as the upload does).

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "bench/native/BenchSupport.h"
#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/gl/EglContext.h"
#include "platform/media/AssetReader.h"
#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"

namespace {

const char* const kClips[] = {"testsrc_1280x720.mp4", "testsrc_1920x1080.mp4", "testsrc_1080x1920.mp4"};

gl::EglContext& Context() {
    static gl::EglContext context;
    return context;
}

void BM_UpdateWithUpload(benchmark::State& state) {
    Context().MakeCurrent();
    const char* clip = kClips[state.range(0)];
    state.SetLabel(clip);
    // A clock that stands still keeps the first frame handed over, so every
    // update uploads it.
    media::SetMediaClockSource([] { return 1000.0; });
    void* player = bench::LoadReadyPlayer(bench::Clip(clip));
    videoHelperPlay(player, 0, -1.0f);
    auto* helper = native::PlayerOfHandle(player);
    while (helper->counters().framesHandedOver == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(videoHelperUpdateVideoData(player));
        glFinish();
    }
    videoHelperDestroy(player);
    mainQueueDrain();
    media::SetMediaClockSource(nullptr);
}

media::SampleBufferPtr FirstFrame(const std::string& path) {
    auto asset = media::Asset::Create(media::Url::FileUrl(path));
    std::atomic<bool> loaded{false};
    asset->LoadTracksAsync([&loaded] { loaded = true; });
    while (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    media::AssetReader reader(asset);
    reader.AddBgraOutput(asset->TracksWithMediaType(media::MediaType::Video).at(0));
    reader.StartReading();
    return reader.CopyNextSampleBuffer();
}

void BM_BareTexSubImage(benchmark::State& state) {
    Context().MakeCurrent();
    const char* clip = kClips[state.range(0)];
    state.SetLabel(clip);
    media::SampleBufferPtr sample = FirstFrame(bench::Clip(clip));
    const media::PixelBuffer& picture = sample->pixels;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.Width(), picture.Height(), 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 nullptr);
    glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, picture.BytesPerRow() / 4);
    for (auto _ : state) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.Width(), picture.Height(), GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                        picture.BaseAddress());
        glFinish();
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

}  // namespace

BENCHMARK(BM_UpdateWithUpload)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareTexSubImage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
