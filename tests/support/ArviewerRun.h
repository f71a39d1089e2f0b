#pragma once
// Helpers for tests that run arviewer as a subprocess and read what it wrote:
// its snapshots (PNG), its per-frame trace (one JSON object a line) and its
// log. Header-only; the test links libpng and nlohmann_json.
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace arv_test {

// An RGBA8 snapshot, rows top first. Empty (width 0) when the file could not
// be read, so a missing snapshot fails the test's size check instead of
// stopping the whole test program.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // The four bytes of pixel (x, y); the caller keeps (x, y) inside.
    const unsigned char* Pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
};

inline Picture ReadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// Runs arviewer on `scene` and `session`, writing into `out`; its console
// output goes to `out` with ".txt" appended, beside the folder. Returns the
// shell's status (0 when arviewer ended well).
inline int RunArviewer(const std::string& binary, const std::string& scene, const std::string& session,
                       const std::filesystem::path& out, const std::string& resources) {
    const std::string command = "'" + binary + "' --scene '" + scene + "' --session '" + session + "' --out '" +
                                out.string() + "' --resources '" + resources + "' > '" + (out.string() + ".txt") +
                                "' 2>&1";
    return std::system(command.c_str());
}

// The lines of a text file; none when it is missing.
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One JSON value a line (the trace); throws on a malformed line.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> values;
    for (const std::string& line : ReadLines(file)) values.push_back(nlohmann::json::parse(line));
    return values;
}

// The trace frames whose "time" lies in [from, to).
inline std::vector<nlohmann::json> FramesBetween(const std::vector<nlohmann::json>& frames, double from, double to) {
    std::vector<nlohmann::json> found;
    for (const auto& f : frames) {
        const double t = f["time"].get<double>();
        if (t >= from && t < to) found.push_back(f);
    }
    return found;
}

}  // namespace arv_test
