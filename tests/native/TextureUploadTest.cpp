// The upload of decoded pictures into GL textures, read back from a real
// context: both ways of taking padded rows, and the player's own texture and
// failed uploads through the entry functions.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "native/video_player/HandleAccess.h"
#include "native/video_player/TextureUpload.h"
#include "native/video_player/VideoPlayerHelper.h"
#include "native/video_player/VideoPlayerHelperObject.h"
#include "platform/gl/EglContext.h"
#include "platform/media/ResourceFolder.h"
#include "tests/native/PlayerTestSupport.h"

namespace {

using namespace std::chrono_literals;
using native::PaddedRows;
using testsupport::PumpUntil;

// A picture whose every pixel tells its place: blue and green the low bits
// of x and y, red the high bits of both.
media::PixelBuffer Pattern(int width, int height) {
    media::PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.BaseAddress() + static_cast<ptrdiff_t>(y) * picture.BytesPerRow();
        for (int x = 0; x < width; ++x) {
            row[4 * x + 0] = static_cast<uint8_t>(x);
            row[4 * x + 1] = static_cast<uint8_t>(y);
            row[4 * x + 2] = static_cast<uint8_t>((x >> 8) * 16 + (y >> 8));
            row[4 * x + 3] = 255;
        }
    }
    return picture;
}

// The whole image of a texture, RGBA, bottom row first as GL reads it.
std::vector<uint8_t> ReadImage(unsigned texture, int width, int height) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// How many pixels of the texture differ from the pattern (the texture's
// row y holds the picture's row y).
int Mismatches(const std::vector<uint8_t>& image, const media::PixelBuffer& picture) {
    int wrong = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* source = picture.BaseAddress() + static_cast<ptrdiff_t>(y) * picture.BytesPerRow();
        for (int x = 0; x < picture.Width(); ++x) {
            const uint8_t* texel = &image[(static_cast<size_t>(y) * static_cast<size_t>(picture.Width()) + static_cast<size_t>(x)) * 4];
            bool same = texel[0] == source[4 * x + 2] && texel[1] == source[4 * x + 1] &&
                        texel[2] == source[4 * x + 0] && texel[3] == 255;
            wrong += same ? 0 : 1;
        }
    }
    return wrong;
}

class TextureUpload : public testing::Test {
protected:
    static void SetUpTestSuite() { context = std::make_unique<gl::EglContext>(); }
    static void TearDownTestSuite() { context.reset(); }
    static std::unique_ptr<gl::EglContext> context;
};

std::unique_ptr<gl::EglContext> TextureUpload::context;

// What the texture holds before the upload.
enum class Before { Nothing, SameSize, OtherSize };

struct PictureCase {
    int width, height;
    PaddedRows paddedRows;
    bool levelQuery;  // the context can tell what the texture holds
    Before before;
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    const char* before[] = {"into an empty texture", "over the same size", "over another size"};
    *out << c.width << "x" << c.height << (c.paddedRows == PaddedRows::OneCall ? " in one call" : " row by row")
         << (c.levelQuery ? ", asking the texture, " : ", ") << before[static_cast<int>(c.before)];
}

class UploadOf : public TextureUpload, public testing::WithParamInterface<PictureCase> {
protected:
    // Gives the texture an image of white pixels first.
    static void FillWhite(unsigned texture, int width, int height) {
        std::vector<uint8_t> white(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
};

TEST_P(UploadOf, EveryPixelArrivesWhereItBelongs) {
    const PictureCase& c = GetParam();
    native::UploadWays ways = native::UploadWaysOfCurrentContext();
    if (c.levelQuery && ways.levelQuery == nullptr) GTEST_SKIP() << "the context cannot tell what a texture holds";
    ways.paddedRows = c.paddedRows;
    if (!c.levelQuery) ways.levelQuery = nullptr;
    media::PixelBuffer picture = Pattern(c.width, c.height);
    unsigned texture = native::CreateVideoTexture();
    if (c.before == Before::SameSize) FillWhite(texture, c.width, c.height);
    if (c.before == Before::OtherSize) FillWhite(texture, c.height, c.width + 16);

    native::UploadResult result = native::UploadPicture(texture, picture, c.width, c.height, ways);
    EXPECT_TRUE(result.uploaded);
    EXPECT_EQ(result.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_EQ(Mismatches(ReadImage(texture, c.width, c.height), picture), 0);
    if (ways.levelQuery != nullptr) {
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        ways.levelQuery(GL_TEXTURE_2D, 0, native::UploadWays::kTextureWidth, &width);
        ways.levelQuery(GL_TEXTURE_2D, 0, native::UploadWays::kTextureHeight, &height);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    GLint rowLength = -1;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH_EXT, &rowLength);
    EXPECT_EQ(rowLength, 0) << "the unpack state is left as it was";
    glDeleteTextures(1, &texture);
}

INSTANTIATE_TEST_SUITE_P(Sizes, UploadOf, testing::Values(
    // Rows of 4320 bytes padded to 4352.
    PictureCase{1080, 1920, PaddedRows::OneCall, true, Before::Nothing},
    PictureCase{1080, 1920, PaddedRows::OneCall, true, Before::SameSize},
    PictureCase{1080, 1920, PaddedRows::RowByRow, false, Before::Nothing},
    PictureCase{1080, 1920, PaddedRows::RowByRow, true, Before::SameSize},
    // Rows of 1288 bytes padded to 1344.
    PictureCase{322, 240, PaddedRows::OneCall, true, Before::OtherSize},
    PictureCase{322, 240, PaddedRows::RowByRow, false, Before::OtherSize},
    // Rows that hold exactly the width.
    PictureCase{1920, 1080, PaddedRows::OneCall, true, Before::SameSize},
    PictureCase{64, 48, PaddedRows::RowByRow, false, Before::SameSize}));

TEST_F(TextureUpload, AGles3ContextTakesPaddedRowsInOneCallAndTellsWhatATextureHolds) {
    int major = 0, minor = 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_EQ(std::sscanf(version, "OpenGL ES %d.%d", &major, &minor), 2) << version;
    native::UploadWays ways = native::UploadWaysOfCurrentContext();
    EXPECT_EQ(ways.paddedRows == PaddedRows::OneCall, major >= 3 || context->HasExtension("GL_EXT_unpack_subimage"));
    EXPECT_EQ(ways.levelQuery != nullptr, major > 3 || (major == 3 && minor >= 1));
}

TEST_F(TextureUpload, AnErrorLeftByEarlierCallsIsNotTheUploads) {
    media::PixelBuffer picture = Pattern(64, 48);
    unsigned texture = native::CreateVideoTexture();
    glBindTexture(0x1234, 0);  // an invalid target: GL_INVALID_ENUM stays pending
    native::UploadResult result = native::UploadPicture(texture, picture, 64, 48, native::UploadWaysOfCurrentContext());
    EXPECT_TRUE(result.uploaded);
    EXPECT_EQ(result.glError, static_cast<unsigned>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

// ---- The player's texture ----

class PlayerTexture : public TextureUpload {
protected:
    void SetUp() override {
        media::SetResourceFolder(ARV_TEST_MEDIA_DIR);
        mainQueueDrain();
        player = videoHelperCreate();
        ASSERT_EQ(videoHelperLoad(player, "video_only.mp4", 2, 0, 0.0f), 1);
        ASSERT_TRUE(PumpUntil([this] { return videoHelperGetStatus(player) == 4; }));
    }
    void TearDown() override {
        if (player != nullptr) videoHelperDestroy(player);
        testsupport::PumpFor(20ms);
        media::SetResourceFolder("");
    }
    native::VideoPlayerHelper* Player() { return native::PlayerOfHandle(player); }
    // Plays on the texture until a frame is handed over for upload.
    void PlayUntilAFrameWaits() {
        ASSERT_EQ(videoHelperPlay(player, 0, -1.0f), 1);
        ASSERT_TRUE(PumpUntil([this] { return Player()->counters().framesHandedOver > 0; }));
    }

    void* player = nullptr;
};

TEST_F(PlayerTexture, ItsOwnTextureGoesWithThePlayer) {
    testsupport::DrivenClock clock(100.0);
    PlayUntilAFrameWaits();
    EXPECT_EQ(videoHelperUpdateVideoData(player), 3);
    unsigned own = Player()->videoTextureName();
    ASSERT_NE(own, 0u);
    EXPECT_EQ(glIsTexture(own), GL_TRUE);
    EXPECT_EQ(testsupport::IndexAt(own, 32, 24), 0);
    videoHelperDestroy(player);
    player = nullptr;
    EXPECT_EQ(glIsTexture(own), GL_FALSE);
}

TEST_F(PlayerTexture, TheCallersTextureStays) {
    testsupport::DrivenClock clock(100.0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    videoHelperSetVideoTextureID(player, static_cast<int>(texture));
    PlayUntilAFrameWaits();
    EXPECT_EQ(videoHelperUpdateVideoData(player), 3);
    EXPECT_EQ(testsupport::IndexAt(texture, 32, 24), 0);
    videoHelperDestroy(player);
    player = nullptr;
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    glDeleteTextures(1, &texture);
}

TEST_F(PlayerTexture, AFailedUploadIsLoggedOnceAndNotCounted) {
    testsupport::DrivenClock clock(100.0);
    // A cube map cannot be bound as a 2D texture.
    GLuint cube = 0;
    glGenTextures(1, &cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    videoHelperSetVideoTextureID(player, static_cast<int>(cube));
    PlayUntilAFrameWaits();
    testsupport::LogCapture log;
    for (int update = 0; update < 3; ++update) EXPECT_EQ(videoHelperUpdateVideoData(player), 3);
    EXPECT_EQ(Player()->counters().framesUploaded, 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Error - the video frame could not be uploaded to texture " + std::to_string(cube) +
                                  ": GL error 0x0502");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The same frame goes up, and counts, into a texture that takes it.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    videoHelperSetVideoTextureID(player, static_cast<int>(texture));
    EXPECT_EQ(videoHelperUpdateVideoData(player), 3);
    EXPECT_EQ(Player()->counters().framesUploaded, 1u);
    EXPECT_EQ(testsupport::IndexAt(texture, 32, 24), 0);
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &cube);
}

}  // namespace
