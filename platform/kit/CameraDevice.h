#pragma once
// CameraDevice: the kit's camera, a process-wide singleton.
//
// Every call is recorded in order with its argument and its result, so that
// tests and the runner can see what the app asked of the camera. A call can
// be scripted to be refused (SetRefused, or the session's kit "refuse"
// list): it then returns false and changes nothing, and is still recorded.
// The operation names used for refusals are the method names below.

#include <set>
#include <string>
#include <vector>

#include "platform/kit/KitTypes.h"

namespace kit {

struct CameraCall {
    std::string operation;  // e.g. "SetFocusMode"
    std::string argument;   // e.g. "AutofocusContinuous"; empty when none
    bool accepted = false;
};

class CameraDevice {
public:
    static CameraDevice& Instance();

    bool SetFlashTorchMode(bool on);
    bool SetFocusMode(CameraFocusMode mode);
    bool SetFrameFormat(CameraPixelFormat format, bool enabled);
    bool InitCamera(CameraDirection direction);
    bool StartCamera();
    bool StopCamera();
    bool DeinitCamera();

    // State after the accepted calls.
    bool torchOn() const { return torch_; }
    CameraFocusMode focusMode() const { return focusMode_; }
    bool IsFrameFormatEnabled(CameraPixelFormat format) const { return formats_.count(format) != 0; }
    CameraDirection direction() const { return direction_; }
    bool isInitialized() const { return initialized_; }
    bool isStarted() const { return started_; }

    // Stand-in control.
    const std::vector<CameraCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Refuse (or accept again) every later call of that operation.
    void SetRefused(const std::string& operation, bool refused);
    static const std::vector<std::string>& OperationNames();
    static bool IsOperationName(const std::string& name);
    // Back to a fresh device: no calls, no refusals, focus Fixed, torch off.
    void ResetDevice();

private:
    bool Record(std::string operation, std::string argument);

    std::vector<CameraCall> calls_;
    std::set<std::string> refused_;
    bool torch_ = false;
    CameraFocusMode focusMode_ = CameraFocusMode::Fixed;
    std::set<CameraPixelFormat> formats_;
    CameraDirection direction_ = CameraDirection::Default;
    bool initialized_ = false;
    bool started_ = false;
};

}  // namespace kit
