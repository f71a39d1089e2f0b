#pragma once
// KitArManager: the singleton through which the app reaches the AR camera
// rig: the scene component (CameraRig) whose object carries the AR cameras
// (engine Camera components on it or below it). The runner's camera events
// move the rig's transform.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class CameraRig : public engine::Behaviour {};

class KitArManager {
public:
    static KitArManager& Instance();
    // The first CameraRig of the scene, or none.
    engine::Ref<CameraRig> ArCameraRig() const;
};

// True only when running inside the editor (the engine's platform code).
bool IsEditorPlayMode();

}  // namespace kit
