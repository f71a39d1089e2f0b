#pragma once
// The fixture of the tests that play into a texture: a GL context for the
// suite, one player per test, loading to the ready state, and uploading as
// the engine's frame loop would.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "native/video_player/HandleAccess.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "platform/gl/EglContext.h"
#include "tests/native/PlayerTestSupport.h"

namespace testsupport {

class TexturePlayerTest : public PlayerTest {
protected:
    static void SetUpTestSuite() { context = std::make_unique<gl::EglContext>(); }
    static void TearDownTestSuite() { context.reset(); }

    void LoadReady(const char* file) {
        ASSERT_EQ(videoHelperLoad(player, file, 2, 0, 0.0f), 1);
        ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) != 5; }));
        ASSERT_EQ(videoHelperGetStatus(player), 4);
    }
    native::VideoPlayerHelper::Counters Counters() { return native::PlayerOfHandle(player)->counters(); }
    unsigned Texture() { return native::PlayerOfHandle(player)->videoTextureName(); }

    // Uploads until `done` holds, as the engine's frame loop would.
    template <typename Predicate>
    bool UpdateUntil(Predicate done, std::chrono::milliseconds deadline = 10s) {
        return PumpUntil([&] {
            videoHelperUpdateVideoData(player);
            return done();
        }, deadline);
    }
    // Uploads until `count` handed-over frames in all have reached the texture.
    bool ShowsFrames(uint64_t count) {
        bool shown = UpdateUntil([&] { return Counters().framesUploaded >= count; });
        auto c = Counters();
        EXPECT_TRUE(shown) << "handed over " << c.framesHandedOver << ", dropped " << c.framesDropped
                           << ", uploaded " << c.framesUploaded << ", ticks " << c.ticks << ", state "
                           << videoHelperGetStatus(player);
        return shown;
    }

    static inline std::unique_ptr<gl::EglContext> context;
};

}  // namespace testsupport
