#pragma once
// The kit's small value types: target status, camera focus mode, camera
// direction and camera pixel format.

#include <string>
#include <utility>
#include <vector>

namespace kit {

// What the kit reports about a target. Detected, Tracked and Status4 mean the
// target is in view; every other value means it is not.
enum TrackableStatus : int {
    NotFound = 0,
    Undefined = 1,
    Detected = 2,
    Tracked = 3,
    Status4 = 4,
};
constexpr int kHighestTrackableStatus = 4;
constexpr bool IsVisibleStatus(int status) { return status >= Detected && status <= Status4; }

enum class CameraFocusMode : int {
    Fixed = 0,
    AutofocusOnce = 1,
    AutofocusContinuous = 2,
};
// The member's name, e.g. "AutofocusContinuous"; "Unknown" for other values.
const char* ToString(CameraFocusMode mode);
// Names and values for a scene field of this type.
std::vector<std::pair<std::string, int>> FocusModeNames();

enum class CameraDirection : int {
    Default = 0,
    Back = 1,
    Front = 2,
};
const char* ToString(CameraDirection direction);

// Pixel formats of the camera frames. Unset leaves the kit's formats alone.
enum class CameraPixelFormat : int {
    Unset = 0,
    RGB565 = 1,
    RGB888 = 2,
    Grayscale = 4,
    YUV = 8,
    RGBA8888 = 16,
};
const char* ToString(CameraPixelFormat format);
std::vector<std::pair<std::string, int>> PixelFormatNames();

}  // namespace kit
