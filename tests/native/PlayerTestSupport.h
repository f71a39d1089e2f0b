#pragma once
// Helpers for the native player's tests: captured log lines, pumping the
// main queue with a deadline, a clock driven by hand, and reading a GL
// texture back.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "native/video_player/VideoPlayerHelper.h"
#include "platform/media/Log.h"
#include "platform/media/MainQueue.h"
#include "platform/media/MediaClock.h"
#include "platform/media/ResourceFolder.h"
#include "tests/platform/media/TestMedia.h"

namespace testsupport {

using namespace std::chrono_literals;

class LogCapture {
public:
    LogCapture() {
        media::SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { media::SetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& line) const {
        auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool ContainsPrefix(const std::string& prefix) const {
        for (const auto& line : Lines())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Drains the main queue until `done` holds; false when the deadline passed.
template <typename Predicate>
bool PumpUntil(Predicate done, std::chrono::milliseconds deadline = 10s) {
    auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        mainQueueDrain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
}

// Drains the main queue for a while, for checks that something does not happen.
inline void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
}

// One player per test, with the test clips as the resource folder; what it
// reports after its destroy runs before the next test.
class PlayerTest : public testing::Test {
protected:
    void SetUp() override {
        media::SetResourceFolder(ARV_TEST_MEDIA_DIR);
        mainQueueDrain();
        player = videoHelperCreate();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        if (player != nullptr) videoHelperDestroy(player);
        PumpFor(20ms);
        media::SetResourceFolder("");
    }
    void* player = nullptr;
};

// The media clock stands still at the value set here, for the test's scope.
class DrivenClock {
public:
    explicit DrivenClock(double start) : now_(start) {
        media::SetMediaClockSource([this] { return now_.load(); });
    }
    ~DrivenClock() { media::SetMediaClockSource(nullptr); }
    DrivenClock(const DrivenClock&) = delete;
    DrivenClock& operator=(const DrivenClock&) = delete;
    void Set(double seconds) { now_ = seconds; }

private:
    std::atomic<double> now_;
};

struct Rgba {
    int r, g, b, a;
};

// Reads one pixel of a texture through a framebuffer it is attached to.
inline Rgba ReadTexel(unsigned texture, int x, int y) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    unsigned char pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
}

// The frame index shown at a texel of a texture filled from a test clip.
inline int IndexAt(unsigned texture, int x, int y) {
    Rgba texel = ReadTexel(texture, x, y);
    return testmedia::IndexOfColour(texel.r, texel.g, texel.b);
}

}  // namespace testsupport
