#pragma once
// Textures. A Texture2D has a pixel size, a format, filter and wrap modes,
// and optional RGBA pixels (from a PNG resource). Its GL texture is made on
// the first GetNativeTextureID() while a GL context is current (pixels, if
// any, are uploaded then); without a current context the name is 0. The GL
// texture is deleted with the object when its context is current.

#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, RGB565 = 7, BGRA32 = 14 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
public:
    virtual int width() const = 0;
    virtual int height() const = 0;
    FilterMode filterMode() const { return filterMode_; }
    void set_filterMode(FilterMode mode) { filterMode_ = mode; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
    // The GL texture name, or 0 where no GL context is current.
    virtual unsigned GetNativeTextureID() = 0;

private:
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
};

class Texture2D : public Texture {
public:
    // A new texture owned by the engine (destroy it with Object::Destroy).
    static Ref<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                 bool mipmap = false);
    // A texture holding RGBA8 pixels, rows top to bottom (as decoded from PNG).
    static Ref<Texture2D> CreateWithPixels(int width, int height, std::vector<std::uint8_t> rgba);

    Texture2D();
    ~Texture2D() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureFormat format() const { return format_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    unsigned GetNativeTextureID() override;

private:
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<std::uint8_t> pixels_;
    unsigned glName_ = 0;
    void* glContext_ = nullptr;  // the EGL context the name belongs to
};

}  // namespace engine
