/*
 * Checks that pictures survive a trip through a PNG file unchanged and that bad files, paths,
 * sizes and coordinates end in exceptions. Each test writes under its own file name in the
 * temporary directory.
 */
#include "platform/engine/render/Picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace engine::render {
namespace {

TEST(Picture, PngRoundTripKeepsRowsTopFirst) {
    Picture picture = Picture::Filled(3, 2, 10, 20, 30, 255);
    picture.At(0, 0)[0] = 250;  // top-left reddish
    // A low alpha over non-zero colours: if the colours were multiplied by alpha on the way, they
    // would not come back equal.
    picture.At(2, 1)[3] = 7;    // bottom-right nearly transparent
    const std::string path = ::testing::TempDir() + "roundtrip.png";
    WritePng(path, picture);
    const Picture back = ReadPng(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, picture.rgba);
    std::remove(path.c_str());
}

TEST(Picture, ReadingRefusesWhatIsNoPng) {
    const std::string notPng = ::testing::TempDir() + "not-a.png";
    std::ofstream(notPng) << "plain text, not a picture";
    for (const std::string& path : {std::string("/nonexistent/picture.png"), notPng}) {
        try {
            ReadPng(path);
            FAIL() << "read " << path;
        } catch (const std::runtime_error& error) {
            // The message has to name the path, for a missing file as well as for one with the
            // wrong content.
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    std::remove(notPng.c_str());
}

TEST(Picture, WritingRefusesBadPicturesAndPaths) {
    EXPECT_THROW(WritePng("/nonexistent/dir/out.png", Picture::Filled(2, 2, 0, 0, 0)),
                 std::runtime_error);
    Picture truncated = Picture::Filled(4, 4, 0, 0, 0);
    // 4 x 4 pixels need 64 bytes, so the size no longer matches the data.
    truncated.rgba.resize(10);
    EXPECT_THROW(WritePng(::testing::TempDir() + "bad.png", truncated), std::runtime_error);
    EXPECT_THROW(Picture::Filled(0, 5, 0, 0, 0), std::invalid_argument);
    EXPECT_THROW(Picture::Filled(2, 2, 0, 0, 0).At(2, 0), std::out_of_range);
}

}  // namespace
}  // namespace engine::render
