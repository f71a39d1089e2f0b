// (b) The main thread's cost of one update that uploads a 720p frame,
// against a bare glTexSubImage2D of the same picture.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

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

const char* const kClip = "testsrc_1280x720.mp4";

gl::EglContext& Context() {
    static gl::EglContext context;
    return context;
}

// Everything up to the first frame being handed over happens before the timed loop, so an
// iteration holds just one update and its upload.
void BM_UpdateWithUpload(benchmark::State& state) {
    Context().MakeCurrent();
    // A clock that stands still keeps the first frame handed over, so every
    // update uploads it.
    media::SetMediaClockSource([] { return 1000.0; });
    void* player = bench::LoadReadyPlayer(bench::Clip(kClip));
    videoHelperPlay(player, 0, -1.0f);
    auto* helper = native::PlayerOfHandle(player);
    while (helper->counters().framesHandedOver == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(videoHelperUpdateVideoData(player));
        // Waits for the upload to complete, so its GL work is counted in the iteration that caused
        // it.
        glFinish();
    }
    videoHelperDestroy(player);
    mainQueueDrain();
    // The fixed clock is removed only after the player is gone and the queue is drained, so later
    // benchmarks do not run on it.
    media::SetMediaClockSource(nullptr);
}

// Decodes one frame through the reader and uploads that same picture again and again, leaving out
// the player, its clock and its locking.
void BM_BareTexSubImage(benchmark::State& state) {
    Context().MakeCurrent();
    void* player = bench::LoadReadyPlayer(bench::Clip(kClip));  // only for the asset's first frame
    videoHelperDestroy(player);
    mainQueueDrain();
    auto asset = media::Asset::Create(media::Url::FileUrl(bench::Clip(kClip)));
    bool loaded = false;
    asset->LoadTracksAsync([&loaded] { loaded = true; });
    while (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    media::AssetReader reader(asset);
    auto track = asset->TracksWithMediaType(media::MediaType::Video).at(0);
    reader.AddBgraOutput(track);
    reader.StartReading();
    // The sample stays in scope for the whole loop because the upload reads straight from its
    // pixel memory.
    auto sample = reader.CopyNextSampleBuffer();
    const int width = sample->pixels.Width(), height = sample->pixels.Height();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Allocates the texture's storage without pixels, so the timed calls only replace its contents
    // and never allocate.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    for (auto _ : state) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                        sample->pixels.BaseAddress());
        // The same wait as in the player's benchmark, which keeps the two times comparable.
        glFinish();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

}  // namespace

BENCHMARK(BM_UpdateWithUpload)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareTexSubImage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
