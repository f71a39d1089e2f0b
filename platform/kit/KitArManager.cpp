/*
 * Searches the scene for the camera rig on each call and caches nothing, so a replaced rig is
 * picked up.
 */
#include "platform/kit/KitArManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Object.h"

namespace kit {

KitArManager& KitArManager::Instance() {
    static KitArManager manager;
    return manager;
}

engine::Ref<CameraRig> KitArManager::ArCameraRig() const { return engine::Object::FindObjectOfType<CameraRig>(); }

bool IsEditorPlayMode() { return engine::Application::isEditor(); }

}  // namespace kit
