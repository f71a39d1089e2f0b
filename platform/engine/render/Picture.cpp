#include "platform/engine/render/Picture.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine::render {

namespace {

// Pictures above this many pixels per side are refused rather than
// allocated: no screen or texture of the engine gets near it.
constexpr int kMaxSide = 16384;

// Copies the text out of the image struct, so the reason can outlive it.
std::string Reason(const png_image& image) { return image.message; }

}  // namespace

Picture Picture::Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        std::uint8_t a) {
    // Checked before the casts below, where a negative side would become a huge size. At the limit
    // the buffer takes 16384 * 16384 * 4 = 2^30 bytes, which fits even a 32-bit size_t.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("picture size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is out of range");
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = r;
        picture.rgba[i + 1] = g;
        picture.rgba[i + 2] = b;
        picture.rgba[i + 3] = a;
    }
    return picture;
}

// A default-constructed picture has no sides and so is not valid.
bool Picture::Valid() const {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

const std::uint8_t* Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || !Valid())
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) +
                                " is outside the picture");
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

std::uint8_t* Picture::At(int x, int y) {
    // Casting const away is allowed because this overload runs only on a non-const picture.
    return const_cast<std::uint8_t*>(static_cast<const Picture&>(*this).At(x, y));
}

Picture ReadPng(const std::string& path) {
    png_image image;
    // libpng expects the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        throw std::runtime_error("cannot read PNG '" + path + "': " + Reason(image));
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        // After a successful begin the image holds libpng memory, which an early exit must free.
        png_image_free(&image);
        throw std::runtime_error("PNG '" + path + "' has an unsupported size");
    }
    // Beginning the read filled in the file's own format; replacing it asks libpng to convert. It
    // must precede PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        const std::string reason = Reason(image);
        png_image_free(&image);
        throw std::runtime_error("cannot decode PNG '" + path + "': " + reason);
    }
    return picture;
}

namespace {

// Writes through `write`, one of libpng's simplified write calls.
template <class Write>
void WritePngWith(const std::string& name, const Picture& picture, Write write) {
    if (!picture.Valid()) throw std::runtime_error("cannot write PNG '" + name + "': bad picture");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    if (write(&image) == 0) {
        const std::string reason = Reason(image);
        png_image_free(&image);
        throw std::runtime_error("cannot write PNG '" + name + "': " + reason);
    }
}

}  // namespace

void WritePng(const std::string& path, const Picture& picture) {
    WritePngWith(path, picture, [&](png_image* image) {
        return png_image_write_to_file(image, path.c_str(), 0, picture.rgba.data(), 0, nullptr);
    });
}

void WritePng(std::FILE* file, const std::string& name, const Picture& picture) {
    WritePngWith(name, picture, [&](png_image* image) {
        return png_image_write_to_stdio(image, file, 0, picture.rgba.data(), 0, nullptr);
    });
}

}  // namespace engine::render
