// Draws the app's own pictures (menu backgrounds, icons, splash pictures) from
// a JSON manifest into PNG files, so that no binary picture is committed.
//
//   make_pictures <output folder> <manifest.json>...
//
// Each manifest entry:
//   { "path": "Textures/Menu/Label.png", "size": [800, 96],
//     "fill": [r, g, b, a],              top colour, 0-255
//     "fillBottom": [r, g, b, a],        optional: vertical gradient to this colour
//     "border": { "width": 2, "color": [r, g, b, a] },           optional
//     "shape": { "kind": "play" | "ring" | "cross" | "check" | "disc" | "bars",
//                "color": [r, g, b, a], "scale": 0.6,
//                "at": [0.5, 0.5] } }                            optional; "shapes": [...] for several
// A picture is written only when the manifest or the generator changed.

#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<float, 4>;

// Paints each manifest entry into a grid of floating-point colours and saves it as an 8-bit RGBA
// PNG. An entry passes through fill, border and shapes in that order, each blended over what is
// already there, and is written only once it is fully drawn. Colours are kept as 0 to 1 with alpha
// not multiplied in, and row 0 is the top. Errors travel up as exceptions that gain the picture's
// path and then the manifest's name, and the first one ends the run with status 2.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    // Pixels lie row by row, so in a picture 800 wide (3, 2) is element 1603. The caller keeps x
    // and y inside, as nothing is checked here.
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Alpha is required: a list of three numbers throws. A channel of 51 becomes 0.2.
Rgba ReadColour(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("a colour is [r, g, b, a]");
    Rgba c{};
    for (size_t i = 0; i < 4; ++i) c[i] = j[i].get<float>() / 255.0f;
    return c;
}

// Source-over blend of a colour with coverage 0..1.
void Blend(Rgba& dst, const Rgba& src, float coverage) {
    const float a = src[3] * std::clamp(coverage, 0.0f, 1.0f);
    const float outA = a + dst[3] * (1.0f - a);
    for (int i = 0; i < 3; ++i) {
        // Dividing by outA keeps the stored colour free of alpha: opaque white at half coverage
        // over a transparent pixel stays white with alpha 0.5, and over opaque black gives 0.5
        // grey with alpha 1. Where both are transparent the colour becomes 0, which avoids
        // dividing by zero.
        dst[i] = outA > 0.0f ? (src[i] * a + dst[i] * dst[3] * (1.0f - a)) / outA : 0.0f;
    }
    dst[3] = outA;
}

void Fill(Picture& p, const Rgba& top, const Rgba& bottom) {
    for (int y = 0; y < p.height; ++y) {
        // Runs from 0 in the first row to 1 in the last, so three rows get 0, 0.5 and 1. A single
        // row would divide by zero and takes the top colour instead.
        const float t = p.height > 1 ? static_cast<float>(y) / static_cast<float>(p.height - 1) : 0;
        Rgba c{};
        for (int i = 0; i < 4; ++i) c[i] = top[i] + (bottom[i] - top[i]) * t;
        for (int x = 0; x < p.width; ++x) p.At(x, y) = c;
    }
}

// One test covers all four sides, so a corner pixel is blended once and a translucent border is no
// denser there. A width of 0 or less draws nothing.
void Border(Picture& p, int width, const Rgba& colour) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (x < width || y < width || x >= p.width - width || y >= p.height - width)
                Blend(p.At(x, y), colour, 1.0f);
}

float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float len2 = vx * vx + vy * vy;
    // The clamp makes points beyond an end measure to that end, which gives strokes round caps.
    // For the segment (0,0) to (1,0), the point (2,0) has t cut from 2 to 1 and distance 1. A
    // segment of no length is treated as a point.
    const float t = len2 > 0 ? std::clamp(((px - ax) * vx + (py - ay) * vy) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

// Coverage of a shape at a point, in coordinates where the shape's box is
// [-1, 1] x [-1, 1]; aa is the width of one pixel in those units.
float ShapeCoverage(const std::string& kind, float x, float y, float aa) {
    // Distances are negative inside a shape. Exactly on the outline the coverage is 0.5, and it
    // reaches 1 half a pixel inside and 0 half a pixel outside, which smooths the edge.
    auto edge = [aa](float signedDistance) { return std::clamp(0.5f - signedDistance / aa, 0.0f, 1.0f); };
    if (kind == "disc") return edge(std::hypot(x, y) - 1.0f);
    if (kind == "ring") {
        const float r = std::hypot(x, y);
        // Negative for radii between 0.65 and 0.95, so the band stays inside the box.
        const float ring = std::abs(r - 0.8f) - 0.15f;
        // A gap in the upper right quarter reads as "in progress".
        const bool gap = x > 0 && y < 0 && -y > x * 0.2f;
        return gap ? 0.0f : edge(ring);
    }
    if (kind == "play") {
        // Triangle pointing right: edges through (-0.6,-0.8), (-0.6,0.8), (0.9,0).
        const float d1 = -0.6f - x;
        const float d2 = (0.8f * (x - 0.9f) + 1.5f * y) / std::hypot(0.8f, 1.5f);
        const float d3 = (0.8f * (x - 0.9f) - 1.5f * y) / std::hypot(0.8f, 1.5f);
        // The largest of the three distances is negative only where the point is inside all three
        // edges. At the centre they are about -0.6, -0.42 and -0.42, so it is covered.
        return edge(std::max({d1, d2, d3}));
    }
    if (kind == "cross") {
        const float a = DistanceToSegment(x, y, -0.7f, -0.7f, 0.7f, 0.7f);
        const float b = DistanceToSegment(x, y, -0.7f, 0.7f, 0.7f, -0.7f);
        // The smaller distance joins the two strokes into one shape, so their crossing is not
        // blended twice. 0.18 is half the stroke's thickness.
        return edge(std::min(a, b) - 0.18f);
    }
    if (kind == "check") {
        const float a = DistanceToSegment(x, y, -0.75f, 0.0f, -0.2f, 0.6f);
        const float b = DistanceToSegment(x, y, -0.2f, 0.6f, 0.8f, -0.6f);
        return edge(std::min(a, b) - 0.15f);
    }
    if (kind == "bars") {
        // Three horizontal bars, a stand-in for lines of text on a splash.
        float best = 1e9f;
        for (float cy : {-0.6f, 0.0f, 0.6f}) best = std::min(best, std::abs(y - cy) - 0.12f);
        // The larger value cuts the bars off at x = -0.9 and 0.9, while best holds the distance to
        // the nearest bar's upper or lower edge.
        return edge(std::max(best, std::abs(x) - 0.9f));
    }
    throw std::runtime_error("unknown shape kind '" + kind + "'");
}

void Shape(Picture& p, const nlohmann::json& j) {
    const std::string kind = j.at("kind").get<std::string>();
    const Rgba colour = ReadColour(j.at("color"));
    const float scale = j.value("scale", 0.6f);
    // Half the side of the shape's box in pixels, taken from the shorter side so that shapes are
    // not stretched. An 800 by 96 picture at scale 0.6 gives 28.8.
    const float half = 0.5f * scale * static_cast<float>(std::min(p.width, p.height));
    // "at": the shape's centre as fractions of the picture's size.
    const float fx = j.contains("at") ? j["at"].at(0).get<float>() : 0.5f;
    const float fy = j.contains("at") ? j["at"].at(1).get<float>() : 0.5f;
    const float cx = fx * static_cast<float>(p.width), cy = fy * static_cast<float>(p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // The added 0.5 samples the pixel's centre. Dividing by half maps the box to -1..1,
            // and for the same reason one pixel measures 1 / half in the last argument below.
            const float u = (static_cast<float>(x) + 0.5f - cx) / half;
            const float v = (static_cast<float>(y) + 0.5f - cy) / half;
            Blend(p.At(x, y), colour, ShapeCoverage(kind, u, v, 1.0f / half));
        }
}

void WritePng(const std::filesystem::path& path, const Picture& p) {
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it must be set before the calls
    // that follow. The jump is turned into an exception after the structures and the file are
    // released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("libpng failed on " + path.string());
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(p.width) * 4);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Rgba& c = p.pixels[static_cast<size_t>(y) * p.width + x];
            // The clamp keeps the result within a byte, and rounding instead of cutting off
            // returns a manifest value unchanged; 0.5 becomes 128.
            for (int i = 0; i < 4; ++i)
                row[static_cast<size_t>(x) * 4 + i] =
                    static_cast<png_byte>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

Picture Draw(const nlohmann::json& entry) {
    const auto& size = entry.at("size");
    Picture p;
    p.width = size.at(0).get<int>();
    p.height = size.at(1).get<int>();
    // Checked before the allocation: at 16 bytes a pixel, the largest size allowed already takes 1
    // GiB.
    if (p.width <= 0 || p.height <= 0 || p.width > 8192 || p.height > 8192)
        throw std::runtime_error("size out of range");
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, Rgba{0, 0, 0, 0});
    const Rgba top = entry.contains("fill") ? ReadColour(entry["fill"]) : Rgba{0, 0, 0, 0};
    // Without a second colour both ends are equal, so the gradient becomes a flat fill.
    const Rgba bottom = entry.contains("fillBottom") ? ReadColour(entry["fillBottom"]) : top;
    Fill(p, top, bottom);
    if (entry.contains("border"))
        Border(p, entry["border"].at("width").get<int>(), ReadColour(entry["border"].at("color")));
    if (entry.contains("shapes"))
        for (const auto& s : entry["shapes"]) Shape(p, s);
    // Drawn after the list, so it lies on top when an entry has both keys.
    if (entry.contains("shape")) Shape(p, entry["shape"]);
    return p;
}

int DrawManifest(const char* manifestPath, const std::filesystem::path& out) {
    std::ifstream in(manifestPath);
    if (!in) throw std::runtime_error("cannot read the manifest");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    int written = 0;
    for (size_t i = 0; i < manifest.at("pictures").size(); ++i) {
        const auto& entry = manifest["pictures"][i];
        const std::string path = entry.at("path").get<std::string>();
        // A path starting with '/' would replace the output folder when joined to it. Two dots are
        // refused anywhere, even inside a file name such as "a..b.png".
        if (path.empty() || path.find("..") != std::string::npos || path.front() == '/')
            throw std::runtime_error("entry " + std::to_string(i) + ": bad path '" + path + "'");
        try {
            WritePng(out / path, Draw(entry));
        } catch (const std::exception& e) {
            throw std::runtime_error(path + ": " + e.what());
        }
        ++written;
    }
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_pictures <output folder> <manifest.json>...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    int written = 0;
    // Manifests are handled in order and the first failure stops the run, so pictures already
    // written stay in the folder but the total is not printed.
    for (int m = 2; m < argc; ++m) {
        try {
            written += DrawManifest(argv[m], out);
        } catch (const std::exception& e) {
            std::cerr << "make_pictures: " << argv[m] << ": " << e.what() << "\n";
            return 2;
        }
    }
    std::cout << "make_pictures: " << written << " pictures in " << out.string() << "\n";
    return 0;
}
