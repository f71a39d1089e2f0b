#pragma once
// ArOptionsController: the options menu component that the screen flow
// drives as its MenuControllerBase.
//
// It owns the menu screen (made and built on first use, which is the flow's
// first GUI pass), connects the menu's widgets to its handlers in Init, and
// tells the flow through Closed and InfoRequested what the user chose. It
// also looks after the camera's focus: a single tap on the camera view runs
// the focus sequence (one auto-focus run, a second, then continuous
// auto-focus), and continuous auto-focus is asked for when the kit has
// started and whenever it resumes.
//
// fullscreenMode follows the menu's full-screen switch; the tap control of
// the video planes reads it. Turning the switch on also sends the video
// that plays on a texture (the last one listed) to full-screen playback.
//
// The camera restarts, the object tracker's stop and start and the
// extended-tracking switch are offered for callers outside the menu.

#include <memory>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/kit/KitTypes.h"
#include "scripts/ar/ArOptionsMenu.h"
#include "scripts/flow/MenuControllerBase.h"

namespace scripts {

class VideoSurface;

using CameraDirection = kit::CameraDirection;

class ArOptionsController : public MenuControllerBase {
public:
    class FocusModeRoutine;

    // Seconds between the single auto-focus run and continuous auto-focus.
    static constexpr float kFocusSettleSeconds = 1.0f;

    bool fullscreenMode = false;

    engine::Event<>& Closed() override { return closed; }
    engine::Event<>& InfoRequested() override { return infoRequested; }
    void Init() override;
    void Release() override;
    void DrawMenu(bool visible) override;
    void OnTap() override;

    // The menu screen, made and built by the first call.
    const std::shared_ptr<ArOptionsMenu>& Menu();
    // A new focus sequence owned by this controller, not yet started.
    std::shared_ptr<FocusModeRoutine> FocusSequence();

    void OnKitStarted();
    void OnKitPaused(bool paused);
    void OnInfoToggle(bool value);
    void OnFullscreenToggle(bool on);
    void OnCloseButton();
    void RaiseClosed();

    // The last listed video plane that plays on its texture, or none.
    static engine::Ref<VideoSurface> FindPlayingVideo();

    // True when this call stopped a running object tracker.
    bool StopObjectTracker();
    // True when this call started a stopped object tracker.
    bool StartObjectTracker();
    // Restarts the rear camera (and the object tracker when it ran); true
    // only when every step succeeded.
    bool RestartCamera();
    // Closes the camera and opens the one in `direction` (and restarts the
    // object tracker when it ran); true only when every step succeeded.
    bool RestartCamera(CameraDirection direction);
    // Switches extended tracking of every tracked image target; true when
    // every target accepted. Each target is asked, also after a refusal.
    bool SetExtendedTracking(bool on);
    bool GetFlag() const { return false; }

private:
    void SetContinuousFocus();

    std::shared_ptr<ArOptionsMenu> menu;
    engine::Event<> closed;
    engine::Event<> infoRequested;
};

// One auto-focus run, one second, then continuous auto-focus; logs the name
// of the focus mode the menu recorded last.
class ArOptionsController::FocusModeRoutine : public engine::IEnumerator {
public:
    explicit FocusModeRoutine(engine::Ref<ArOptionsController> owner_) : owner(std::move(owner_)) {}

    bool MoveNext() override;
    std::shared_ptr<engine::YieldInstruction> Current() const override { return current; }
    void Dispose() override { state = -1; }
    void Reset() override;

    int Step() const { return state; }

private:
    int state = 0;
    std::shared_ptr<engine::YieldInstruction> current;
    engine::Ref<ArOptionsController> owner;
};

}  // namespace scripts
