#pragma once
// GazeVideoTrigger: starts a video when the user keeps the camera pointed at
// its plane. Every frame a ray goes from the camera object straight ahead;
// once it has stayed on objects whose names carry kMarker for dwellSeconds,
// the plane under it is started on its texture from the beginning, and again
// in every later frame in which it is not playing on its texture while the
// ray stays. Only a frame without a marked hit restarts the timing, so
// moving from one marked plane to another keeps the time already spent.
//
// The camera object is the first one tagged kCameraTag when the component
// starts; without one the trigger says so once and does nothing. A marked
// object without a video plane, or whose plane has no native player, is
// looked at but nothing is played.

#include "platform/engine/Ref.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/engine/Transform.h"

namespace scripts {

class VideoSurface;

class GazeVideoTrigger : public engine::ScriptBehaviour {
public:
    static constexpr const char* kCameraTag = "MainCamera";
    // Part of an object's name that makes it a gaze target (case-sensitive).
    static constexpr const char* kMarker = "[gaze]";
    // Every layer except 2, which the engine keeps out of ray casts.
    static constexpr int kLayerMask = -5;

    void Start() override;
    void Update() override;
    // One frame's step: the ray is on a marked object, or not.
    void Dwell(bool onTarget);

    // For the trace and tests.
    float GazeStartTime() const { return gazeStartTime; }
    engine::Ref<VideoSurface> TargetVideo() const { return targetVideo; }

private:
    friend struct GazeVideoTriggerFields;

    // Scene fields, saved with the scene though not public.
    float dwellSeconds = 2.0f;
    float rayLength = 5.0f;

    engine::Ref<engine::Transform> cameraTransform;
    float gazeStartTime = 0.0f;
    engine::Ref<VideoSurface> targetVideo;
};

}  // namespace scripts
