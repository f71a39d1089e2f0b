/*
 * Turns the kit's camera enums into names, and lists names with their numbers for scene fields.
 */
#include "platform/kit/KitTypes.h"

namespace kit {

const char* ToString(CameraFocusMode mode) {
    switch (mode) {
        case CameraFocusMode::Fixed: return "Fixed";
        case CameraFocusMode::AutofocusOnce: return "AutofocusOnce";
        case CameraFocusMode::AutofocusContinuous: return "AutofocusContinuous";
    }
    // Reached only by a number without a member, such as 7 cast to the enum.
    return "Unknown";
}

std::vector<std::pair<std::string, int>> FocusModeNames() {
    // These numbers are typed by hand and must equal the CameraFocusMode values.
    return {{"Fixed", 0}, {"AutofocusOnce", 1}, {"AutofocusContinuous", 2}};
}

const char* ToString(CameraDirection direction) {
    switch (direction) {
        case CameraDirection::Default: return "Default";
        case CameraDirection::Back: return "Back";
        case CameraDirection::Front: return "Front";
    }
    return "Unknown";
}

const char* ToString(CameraPixelFormat format) {
    switch (format) {
        case CameraPixelFormat::Unset: return "Unset";
        case CameraPixelFormat::RGB565: return "RGB565";
        case CameraPixelFormat::RGB888: return "RGB888";
        case CameraPixelFormat::Grayscale: return "Grayscale";
        case CameraPixelFormat::YUV: return "YUV";
        case CameraPixelFormat::RGBA8888: return "RGBA8888";
    }
    return "Unknown";
}

std::vector<std::pair<std::string, int>> PixelFormatNames() {
    // The value is not the position in the list: YUV is 8 but stands fifth, so look entries up by
    // value.
    return {{"Unset", 0}, {"RGB565", 1}, {"RGB888", 2}, {"Grayscale", 4}, {"YUV", 8}, {"RGBA8888", 16}};
}

}  // namespace kit
