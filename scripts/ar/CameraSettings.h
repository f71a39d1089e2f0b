#pragma once
// CameraSettings: applies the torch, focus mode and frame pixel format chosen
// in the scene to the kit's camera, once, on the first trackables update
// after the component started (the camera is running by then).
//
// The device's answers are not looked at: a refused setting is neither
// retried nor reported, and the others are still sent. Without a
// KitBehaviour in the scene nothing is ever applied.

#include "platform/engine/ScriptBehaviour.h"
#include "platform/kit/KitTypes.h"

namespace scripts {

class CameraSettings : public engine::ScriptBehaviour {
public:
    // Scene fields.
    bool flashOnStart = false;
    kit::CameraFocusMode focusMode = kit::CameraFocusMode::Fixed;
    // Unset leaves the kit's frame formats as they are.
    kit::CameraPixelFormat pixelFormat = kit::CameraPixelFormat::Unset;

    void Start() override;
    // The kit's trackables-updated callback.
    void OnKitUpdated();
    // Flips the stored torch setting and switches the torch to it now;
    // the device's answer.
    bool ToggleFlash();

    bool Applied() const { return applied; }

private:
    bool applied = false;
};

}  // namespace scripts
