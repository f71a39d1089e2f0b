/*
 * Makes a uniquely named folder under the system's temporary directory, points the engine's
 * resource root at it, and on destruction restores the earlier root and deletes the folder. The
 * writers go through Prepare, which creates parent folders, and they return the full path of the
 * file. Text and Png add their extension themselves, while Raw takes the name as given.
 */
#pragma once
// A temporary resource folder with small generated files, set as the
// engine's resource root for the length of a test.

#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"

namespace enginetest {

class TempResources {
public:
    TempResources() {
        // Shared by the instances of one process, while the process id keeps parallel test
        // programs apart.
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("engine-res-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(root_);
        // Must be read before SetRoot replaces it. Nested instances have to end in reverse order,
        // or a deleted folder becomes the root again.
        previous_ = engine::Resources::root();
        engine::Resources::SetRoot(root_);
    }
    ~TempResources() {
        engine::Resources::SetRoot(previous_);
        // With an error code remove_all reports failure instead of throwing, which in a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    const std::filesystem::path& root() const { return root_; }

    std::filesystem::path Text(const std::string& path, const std::string& text) const {
        const auto file = Prepare(path + ".txt");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // A PNG of the given size whose pixel (x, y) is (x, y, 7, 255).
    std::filesystem::path Png(const std::string& path, int width, int height) const {
        const auto file = Prepare(path + ".png");
        std::vector<std::uint8_t> pixels;
        // Rows go top to bottom. The casts wrap at 256, so column 256 has red 0 again.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGBA;
        png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr);
        return file;
    }

    std::filesystem::path Raw(const std::string& pathWithExtension, const std::string& bytes) const {
        const auto file = Prepare(pathWithExtension);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::filesystem::path Prepare(const std::string& relative) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        return file;
    }

    std::filesystem::path root_;
    std::filesystem::path previous_;
};

}  // namespace enginetest
