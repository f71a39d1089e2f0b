// The shared library exports exactly the entry functions and the main-queue
// pump, nothing of the C++ inside it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs nm on the library and keeps the first field of each output line, which in the posix format
// is the symbol name. If the pipe cannot be opened the set stays empty, so the comparison below
// fails instead of passing on nothing.
std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
    // The quotes keep a path with spaces together as one shell argument.
    std::string command = "nm -D --defined-only --format=posix '" + library + "'";
    std::set<std::string> names;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return names;
    std::array<char, 512> line{};
    while (fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr) {
        std::istringstream fields(line.data());
        std::string name;
        fields >> name;
        if (!name.empty()) names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(SharedLibrary, ExportsExactlyTheEntryFunctionsAndTheQueuePump) {
    // Compared as a set, so the order is free, but a missing entry function fails the test as
    // surely as an extra symbol.
    const std::set<std::string> expected = {
        "videoHelperCreate", "videoHelperDestroy", "videoHelperLoad", "videoHelperUnload",
        "videoHelperIsPlayableOnTexture", "videoHelperIsPlayableFullscreen", "videoHelperSetVideoTextureID",
        "videoHelperGetStatus", "videoHelperGetVideoWidth", "videoHelperGetVideoHeight", "videoHelperGetLength",
        "videoHelperPlay", "videoHelperPause", "videoHelperStop", "videoHelperUpdateVideoData",
        "videoHelperSeekTo", "videoHelperGetCurrentPosition", "videoHelperSetVolume",
        "videoHelperReservedQuery", "videoHelperOnPause", "mainQueueDrain"};
    EXPECT_EQ(DefinedDynamicSymbols(VIDEO_PLAYER_LIBRARY), expected);
}

}  // namespace
