#pragma once
// Kit: the stand-in for the AR kit's runtime. It has no camera and no
// recognition: a session tells it what the camera would see (each target's
// status, the camera's pose), and it reports that to the app exactly as the
// kit would.
//
// Install() makes Kit::Update the engine's kit hook. One update, in step 3
// of the engine's frame (after Awake/Start, before the behaviours' Update),
// does, in this order:
//   1. nothing more when the scene holds no KitBehaviour;
//   2. app pause or resume since the last update (the kit pauses and
//      resumes with the app): the pause callbacks with true or false, if the
//      kit has started;
//   3. the start, in the first update at or after the configured start time
//      in which the main behaviour is enabled: with an init error configured,
//      the error is recorded and the init-error callbacks get the code (the
//      kit then never starts); otherwise the kit starts (the object tracker
//      is created and runs) and the started callbacks run;
//   4. while started, enabled and not paused: each trackable whose observed
//      status differs from its current one reports the change to its
//      handlers (trackables in the engine's order; only while the object
//      tracker runs), then the trackables-updated callbacks run.
// The main behaviour is the first KitBehaviour the engine lists.

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/kit/KitBehaviour.h"

namespace kit {

struct KitSettings {
    float startAt = 0.0f;                     // engine seconds
    int initError = 0;                        // non-zero: the start fails with this code
    std::vector<std::string> refusedCameraCalls;  // CameraDevice operation names
};

class Kit {
public:
    // Sets the engine's kit hook to Update (call again after engine::Engine::Reset).
    static void Install();
    // A fresh kit: not started, no error, default settings, a fresh camera
    // device and tracker manager, no observed statuses.
    static void Reset();
    // Applies settings (and the camera refusals) for the run to come.
    static void Configure(const KitSettings& settings);
    static const KitSettings& settings();

    // What the camera sees: the target of that name now has this status.
    static void SetObservedStatus(const std::string& targetName, int status);
    // Places the AR camera rig at `position`, looking at `lookAt`; false when
    // the scene has no rig.
    static bool SetCameraPose(engine::Vector3 position, engine::Vector3 lookAt);

    // The kit hook.
    static void Update();

    static bool isStarted();
    // The recorded failure code, 0 when none.
    static int initErrorCode();
    static bool isPaused();
    // The first KitBehaviour of the scene, or none.
    static engine::Ref<KitBehaviour> Main();
};

}  // namespace kit
