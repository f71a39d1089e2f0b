#pragma once
// An RGBA8 picture in memory, rows top first (as a person reads it), and its
// PNG form.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine::render {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    // A picture of one colour (bytes 0..255).
    static Picture Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                          std::uint8_t a = 255);
    bool Valid() const;
    // The four bytes of pixel (x, y), y counted from the top. Throws
    // std::out_of_range outside the picture.
    const std::uint8_t* At(int x, int y) const;
    std::uint8_t* At(int x, int y);
};

// Reads a PNG of any colour type as RGBA8. Throws std::runtime_error naming
// the file and libpng's reason when it cannot.
Picture ReadPng(const std::string& path);

// Writes `picture` as an RGBA PNG. Throws std::runtime_error naming the file
// when the picture is malformed or the file cannot be written.
void WritePng(const std::string& path, const Picture& picture);
// The same into a file opened by the caller, who closes it; `name` names it
// in the message.
void WritePng(std::FILE* file, const std::string& name, const Picture& picture);

}  // namespace engine::render
