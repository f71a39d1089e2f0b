/*
 * Simulates a camera by keeping a call log and a few state fields. Each operation first goes
 * through Record, which logs it and looks its name up among the refusals, and the state changes
 * only when Record accepts. The order of operations is not checked, so a start is accepted without
 * an earlier init.
 */
#include "platform/kit/CameraDevice.h"

#include <algorithm>

namespace kit {

CameraDevice& CameraDevice::Instance() {
    static CameraDevice device;
    return device;
}

// The lookup comes before the push because `operation` is moved from there. The literal each
// caller passes must match its entry in OperationNames.
bool CameraDevice::Record(std::string operation, std::string argument) {
    const bool accepted = refused_.count(operation) == 0;
    calls_.push_back({std::move(operation), std::move(argument), accepted});
    return accepted;
}

bool CameraDevice::SetFlashTorchMode(bool on) {
    if (!Record("SetFlashTorchMode", on ? "true" : "false")) return false;
    torch_ = on;
    return true;
}

bool CameraDevice::SetFocusMode(CameraFocusMode mode) {
    if (!Record("SetFocusMode", ToString(mode))) return false;
    focusMode_ = mode;
    return true;
}

bool CameraDevice::SetFrameFormat(CameraPixelFormat format, bool enabled) {
    if (!Record("SetFrameFormat", std::string(ToString(format)) + (enabled ? " on" : " off"))) return false;
    if (enabled) formats_.insert(format);
    else formats_.erase(format);
    return true;
}

bool CameraDevice::InitCamera(CameraDirection direction) {
    if (!Record("InitCamera", ToString(direction))) return false;
    direction_ = direction;
    initialized_ = true;
    return true;
}

bool CameraDevice::StartCamera() {
    if (!Record("StartCamera", "")) return false;
    started_ = true;
    return true;
}

bool CameraDevice::StopCamera() {
    if (!Record("StopCamera", "")) return false;
    started_ = false;
    return true;
}

// Also clears the started flag, so no separate StopCamera is needed; a refused call leaves both
// flags as they were.
bool CameraDevice::DeinitCamera() {
    if (!Record("DeinitCamera", "")) return false;
    initialized_ = false;
    started_ = false;
    return true;
}

// The name is stored unchecked; IsOperationName tells whether it can match a call.
void CameraDevice::SetRefused(const std::string& operation, bool refused) {
    if (refused) refused_.insert(operation);
    else refused_.erase(operation);
}

const std::vector<std::string>& CameraDevice::OperationNames() {
    static const std::vector<std::string> names = {"SetFlashTorchMode", "SetFocusMode", "SetFrameFormat",
                                                   "InitCamera",        "StartCamera",  "StopCamera",
                                                   "DeinitCamera"};
    return names;
}

bool CameraDevice::IsOperationName(const std::string& name) {
    const auto& names = OperationNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Assigns over the singleton in place, so references to the device stay valid while its log,
// refusals and state are replaced.
void CameraDevice::ResetDevice() { *this = CameraDevice(); }

}  // namespace kit
