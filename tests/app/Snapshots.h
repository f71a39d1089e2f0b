#pragma once
// Reading arviewer's snapshots: the PNG itself, and the demo clips'
// pictures in it. The clips (tools/videos) show the test source's six
// saturated bars above a strip that codes the frame's index: its left half
// N mod 64, its right half floor(N / 64), each value v as the colour
// (v mod 4, floor(v / 4) mod 4, floor(v / 16)) x 60.

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace arviewertest {

// The PNG's size and its pixels as RGBA, rows top first; empty when the file
// is not a readable PNG.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba;

    std::array<int, 3> Rgb(int x, int y) const {
        const auto p = rgba[static_cast<std::size_t>(y) * width + x];
        return {static_cast<int>(p & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>((p >> 16) & 0xff)};
    }
};

inline Png ReadPng(const std::filesystem::path& file) {
    Png png;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return png;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return png;
    }
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    png.rgba = std::move(pixels);
    return png;
}

// Where a clip's bars are on the screen, in pixels, bottom and right
// included.
struct ClipOnScreen {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// One of the bars' colours (red, green, blue, yellow, magenta, cyan) by its
// number 0 to 5, or -1: each channel near 0 or near 255, not all alike.
inline int BarColour(const std::array<int, 3>& rgb) {
    int bits = 0;
    for (int c = 0; c < 3; ++c) {
        if (rgb[c] >= 215) bits |= 1 << c;
        else if (rgb[c] > 40) return -1;
    }
    switch (bits) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 3: return 3;
        case 5: return 4;
        case 6: return 5;
        default: return -1;  // black or white
    }
}

// The box of the rows and columns that are mostly bars; none without all
// six colours on a good part of it.
inline std::optional<ClipOnScreen> FindClip(const Png& png) {
    std::vector<int> rowCounts(png.height, 0);
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) rowCounts[y] += BarColour(png.Rgb(x, y)) >= 0;
    const int most = *std::max_element(rowCounts.begin(), rowCounts.end());
    if (most < 60) return std::nullopt;
    ClipOnScreen clip{png.width, -1, -1, -1};
    for (int y = 0; y < png.height; ++y) {
        if (rowCounts[y] * 2 < most) continue;
        if (clip.top < 0) clip.top = y;
        clip.bottom = y;
    }
    std::vector<int> columnCounts(png.width, 0);
    std::array<int, 6> colours{};
    for (int y = clip.top; y <= clip.bottom; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const int bar = BarColour(png.Rgb(x, y));
            if (bar < 0) continue;
            ++columnCounts[x];
            ++colours[bar];
        }
    }
    const int tallest = *std::max_element(columnCounts.begin(), columnCounts.end());
    for (int x = 0; x < png.width; ++x) {
        if (columnCounts[x] * 2 < tallest) continue;
        clip.left = std::min(clip.left, x);
        clip.right = x;
    }
    if (clip.Height() < 30 || clip.Width() < 60) return std::nullopt;
    const int area = clip.Width() * clip.Height();
    for (int n : colours)
        if (n * 30 < area) return std::nullopt;  // every bar is about a sixth of it
    return clip;
}

// The code value (0 to 63) of a patch of the strip, or none when the patch
// is not of one colour.
inline std::optional<int> CodeValue(const Png& png, int centreX, int centreY, int halfWidth, int halfHeight) {
    std::array<std::vector<int>, 3> channels;
    for (int y = centreY - halfHeight; y <= centreY + halfHeight; ++y)
        for (int x = centreX - halfWidth; x <= centreX + halfWidth; ++x) {
            if (x < 0 || y < 0 || x >= png.width || y >= png.height) return std::nullopt;
            const auto rgb = png.Rgb(x, y);
            for (int c = 0; c < 3; ++c) channels[c].push_back(rgb[c]);
        }
    int value = 0;
    for (int c = 2; c >= 0; --c) {
        auto& v = channels[c];
        std::sort(v.begin(), v.end());
        if (v.back() - v.front() > 40) return std::nullopt;
        const int level = static_cast<int>(std::lround(v[v.size() / 2] / 60.0));
        if (level > 3) return std::nullopt;
        value = value * 4 + level;
    }
    return value;
}

// The frame index that the clip's strip shows below its bars, or none.
inline std::optional<int> FrameIndexShown(const Png& png, const ClipOnScreen& clip) {
    // The strip is an eighth of the clip's height, so a seventh of the bars'.
    const int strip = clip.Height() / 7;
    const int y = clip.bottom + 1 + strip / 2;
    const int halfWidth = std::max(1, clip.Width() / 16);
    const int halfHeight = std::max(1, strip / 5);
    const auto low = CodeValue(png, clip.left + clip.Width() / 4, y, halfWidth, halfHeight);
    const auto high = CodeValue(png, clip.left + 3 * clip.Width() / 4, y, halfWidth, halfHeight);
    if (!low || !high) return std::nullopt;
    return *low + 64 * *high;
}

inline std::optional<int> FrameIndexShown(const Png& png) {
    const auto clip = FindClip(png);
    if (!clip) return std::nullopt;
    return FrameIndexShown(png, *clip);
}

}  // namespace arviewertest
