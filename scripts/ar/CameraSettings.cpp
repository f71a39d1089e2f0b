/*
 * Sends the stored camera settings to the device once the kit reports its first trackables update.
 * Start only registers the callback; OnKitUpdated does the work and then sets a flag that turns
 * later updates into no-ops. ToggleFlash bypasses that flag and acts at once.
 */
#include "scripts/ar/CameraSettings.h"

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/KitBehaviour.h"

namespace scripts {
namespace {

const engine::Registrar<CameraSettings> kRegistrar("CameraSettings", [](auto& t) {
    t.Field("flashOnStart", &CameraSettings::flashOnStart,
            engine::FieldOptions().Tooltip("Set flashlight on start?"));
    t.Field("focusMode", &CameraSettings::focusMode,
            engine::FieldOptions().Tooltip("What kind focus mode?").EnumNames(kit::FocusModeNames()));
    t.Field("pixelFormat", &CameraSettings::pixelFormat,
            engine::FieldOptions().Tooltip("What is pixel format the AR camera?").EnumNames(kit::PixelFormatNames()));
});

}  // namespace

void CameraSettings::Start() {
    auto kitBehaviour = engine::Object::FindObjectOfType<kit::KitBehaviour>();
    if (!kitBehaviour) return;
    kitBehaviour->RegisterTrackablesUpdatedCallback(engine::RefTo(this), &CameraSettings::OnKitUpdated);
}

void CameraSettings::OnKitUpdated() {
    // The callback stays registered after the first update, so without this check each update
    // would send the settings again and undo a focus mode set elsewhere since.
    if (applied) return;
    auto& camera = kit::CameraDevice::Instance();
    // Torch first, then focus, then the format; the order is what a person
    // sees on the device (the torch comes on before the image refocuses).
    camera.SetFlashTorchMode(flashOnStart);
    camera.SetFocusMode(focusMode);
    if (pixelFormat != kit::CameraPixelFormat::Unset) camera.SetFrameFormat(pixelFormat, true);
    applied = true;
}

bool CameraSettings::ToggleFlash() {
    // The stored value changes too, so a toggle made before the first update is what OnKitUpdated
    // sends later.
    flashOnStart = !flashOnStart;
    return kit::CameraDevice::Instance().SetFlashTorchMode(flashOnStart);
}

}  // namespace scripts
