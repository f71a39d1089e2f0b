/*
 * Casts one ray from the camera per frame, reduces the result to on target or off target, and
 * hands that to Dwell, which keeps the timing and starts the video. The timing rests on
 * gazeStartTime, the time of Start or of the last off-target frame, so the gaze so far is a plain
 * subtraction. Update has to store targetVideo before it calls Dwell(true), because Dwell reads
 * the plane from that field.
 */
#include "scripts/video/GazeVideoTrigger.h"

#include <string>

#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RaycastHit.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "scripts/video/VideoSurface.h"

namespace scripts {

struct GazeVideoTriggerFields {
    static void Describe(engine::TypeBuilder<GazeVideoTrigger>& t) {
        t.Field("dwellSeconds", &GazeVideoTrigger::dwellSeconds, engine::FieldOptions().Saved());
        t.Field("rayLength", &GazeVideoTrigger::rayLength, engine::FieldOptions().Saved());
    }
};

namespace {

const engine::Registrar<GazeVideoTrigger> kRegistrar("GazeVideoTrigger", GazeVideoTriggerFields::Describe);

bool IsMarked(const std::string& name) { return name.find(GazeVideoTrigger::kMarker) != std::string::npos; }

}  // namespace

void GazeVideoTrigger::Start() {
    auto camera = engine::GameObject::FindGameObjectWithTag(kCameraTag);
    if (camera) {
        cameraTransform = camera->transform();
    } else {
        engine::Debug::LogWarning(std::string("GazeVideoTrigger: no object is tagged \"") + kCameraTag +
                                  "\"; gazing starts no video");
    }
    gazeStartTime = engine::Time::time();
}

void GazeVideoTrigger::Update() {
    // No camera (none at start, or destroyed since): nothing to look with.
    if (!cameraTransform) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cameraTransform->position(), cameraTransform->forward(), hit, rayLength,
                                  kLayerMask)) {
        Dwell(false);
        return;
    }
    // The object that was hit must itself be marked; an unmarked hit restarts the timing just as a
    // miss does.
    if (!IsMarked(hit.collider->name())) {
        Dwell(false);
        return;
    }
    targetVideo = hit.collider->GetComponent<VideoSurface>();
    Dwell(true);
}

void GazeVideoTrigger::Dwell(bool onTarget) {
    const float now = engine::Time::time();
    if (!onTarget) {
        gazeStartTime = now;
        return;
    }
    // With dwellSeconds at 2 and the last off-target frame at 10.0, a frame at 11.9 returns here
    // and one at 12.0 goes on.
    if (now - gazeStartTime < dwellSeconds) return;
    // A marked object without a plane, or a plane without a native player
    // (never made, or refused), has nothing to play.
    if (!targetVideo || !targetVideo->Player().hasHandle()) return;
    // A start does not move gazeStartTime, so this test is what ends the calls to Play once the
    // plane has recorded that it is playing.
    if (targetVideo->State() == MediaState::PlayingOnTexture) return;
    engine::Debug::Log(0, "Gaze rested on a video plane: playing it from the start");
    targetVideo->Player().Play(false, 0.0f);
}

}  // namespace scripts
