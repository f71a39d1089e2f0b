/*
 * Turns the menu's widget events, the kit's callbacks and taps on the camera view into camera,
 * video and flow actions. Init subscribes the handlers and Release takes the same ones off, so the
 * two lists must stay matched. The code here reaches the menu screen through Menu, which builds it
 * on demand. A focus mode goes to the camera device first and is recorded in the menu only if the
 * device accepts it. The camera restarts stop the object tracker before touching the device and
 * start it again afterwards.
 */
#include "scripts/ar/ArOptionsController.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/ImageTargetComponent.h"
#include "platform/kit/KitBehaviour.h"
#include "platform/kit/KitTrackerManager.h"
#include "scripts/video/VideoSurface.h"
#include "scripts/video/VideoTapController.h"

namespace scripts {

namespace {

const engine::Registrar<ArOptionsController> kRegistrar("ArOptionsController");

kit::CameraDevice& Camera() { return kit::CameraDevice::Instance(); }

std::shared_ptr<kit::ObjectTracker> ObjectTracker() {
    return kit::KitTrackerManager::Instance().TrackerOfType<kit::ObjectTracker>();
}

// A widget the menu failed to build (a missing resource) is a null
// reference, as for any other missing object, never a dangling one.
template <class T>
T& Use(const std::shared_ptr<T>& object) {
    if (!object) throw engine::NullReferenceException();
    return *object;
}

}  // namespace

// Release leaves this pointer set, so a call after it returns the same menu without its switches
// and does not build a new one.
const std::shared_ptr<ArOptionsMenu>& ArOptionsController::Menu() {
    if (!menu) {
        menu = std::make_shared<ArOptionsMenu>();
        menu->Init();
    }
    return menu;
}

void ArOptionsController::Init() {
    const auto self = engine::RefTo(this);
    const auto& m = Menu();
    Use(m->CloseButton()).Clicked.Add(self, &ArOptionsController::OnCloseButton);
    Use(m->InfoToggle()).ValueChanged.Add(self, &ArOptionsController::OnInfoToggle);
    Use(m->FullscreenToggle()).ValueChanged.Add(self, &ArOptionsController::OnFullscreenToggle);

    const auto kitBehaviour = engine::Object::FindObjectOfType<kit::KitBehaviour>();
    // Without a kit behaviour the menu's widgets still work; only the focus requests on kit start
    // and resume are absent.
    if (!kitBehaviour) return;
    // Runs OnKitStarted at once when the kit has already started.
    kitBehaviour->RegisterKitStartedCallback(self, &ArOptionsController::OnKitStarted);
    kitBehaviour->RegisterPauseCallback(self, &ArOptionsController::OnKitPaused);
}

void ArOptionsController::Release() {
    const auto self = engine::RefTo(this);
    const auto& m = Menu();
    // After an earlier Release the menu no longer holds its switches, and
    // none of our handlers is left on them.
    if (const auto& button = m->CloseButton()) button->Clicked.Remove(self, &ArOptionsController::OnCloseButton);
    if (const auto& info = m->InfoToggle()) info->ValueChanged.Remove(self, &ArOptionsController::OnInfoToggle);
    if (const auto& full = m->FullscreenToggle())
        full->ValueChanged.Remove(self, &ArOptionsController::OnFullscreenToggle);

    // Looked up again because nothing is kept from Init; a kit behaviour that has gone by now is
    // simply skipped.
    if (const auto kitBehaviour = engine::Object::FindObjectOfType<kit::KitBehaviour>()) {
        kitBehaviour->UnregisterKitStartedCallback(self, &ArOptionsController::OnKitStarted);
        kitBehaviour->UnregisterPauseCallback(self, &ArOptionsController::OnKitPaused);
    }
    // Last, because the menu drops its switches here and the handlers could no longer be reached
    // through them.
    m->Release();
}

void ArOptionsController::DrawMenu(bool visible) { Menu()->Draw(visible); }

void ArOptionsController::OnTap() { StartCoroutine(FocusSequence()); }

std::shared_ptr<ArOptionsController::FocusModeRoutine> ArOptionsController::FocusSequence() {
    return std::make_shared<FocusModeRoutine>(engine::RefTo(this));
}

// Recording only on acceptance keeps the menu's mode equal to one the camera really took; after a
// refusal the earlier mode stays.
void ArOptionsController::SetContinuousFocus() {
    if (Camera().SetFocusMode(kit::CameraFocusMode::AutofocusContinuous))
        Menu()->SetFocusMode(kit::CameraFocusMode::AutofocusContinuous);
}

void ArOptionsController::OnKitStarted() { SetContinuousFocus(); }

void ArOptionsController::OnKitPaused(bool paused) {
    if (paused) return;
    // A resume asks again without recording: the mode the menu holds stays.
    Camera().SetFocusMode(kit::CameraFocusMode::AutofocusContinuous);
}

void ArOptionsController::OnInfoToggle(bool /*value*/) {
    // Both ways of flipping the switch ask for the information screen.
    infoRequested.Raise();
}

void ArOptionsController::OnCloseButton() { closed.Raise(); }

void ArOptionsController::RaiseClosed() { closed.Raise(); }

// Both directions end in RaiseClosed, so using the switch also closes the menu. The flag is set
// first, so listeners to that event already see the new value.
void ArOptionsController::OnFullscreenToggle(bool on) {
    fullscreenMode = on;
    if (on) {
        const auto video = FindPlayingVideo();
        // A video that cannot play full screen is left running on its texture; only the flag
        // changes and the menu closes.
        if (video && video->Player().IsPlayableFullscreen()) {
            video->Player().Pause();
            video->Player().SeekTo(0.0f);
            video->ShowBusyIcon();
            StartCoroutine(VideoTapController::FullscreenPlay(video));
        }
    }
    RaiseClosed();
}

engine::Ref<VideoSurface> ArOptionsController::FindPlayingVideo() {
    engine::Ref<VideoSurface> last;
    // The loop has no early exit, so later matches overwrite earlier ones: with A playing, B
    // paused and C playing, the result is C. With no match the reference stays empty.
    for (const auto& surface : engine::Object::FindObjectsOfType<VideoSurface>())
        if (surface && surface->State() == MediaState::PlayingOnTexture) last = surface;
    return last;
}

bool ArOptionsController::StopObjectTracker() {
    const auto tracker = ObjectTracker();
    // A missing tracker and an idle one both answer false, which lets the camera restarts tell
    // whether they were the ones who stopped it.
    if (!tracker || !tracker->IsActive()) return false;
    tracker->Stop();
    return true;
}

bool ArOptionsController::StartObjectTracker() {
    const auto tracker = ObjectTracker();
    if (!tracker || tracker->IsActive()) return false;
    return tracker->Start();
}

// Every step runs even after one has failed, so that a tracker that was
// stopped here is started again; the answer says whether all succeeded.
bool ArOptionsController::RestartCamera() {
    const bool trackerWasRunning = StopObjectTracker();
    const bool stopped = Camera().StopCamera();
    const bool opened = Camera().InitCamera(CameraDirection::Back);
    const bool started = Camera().StartCamera();
    // When nothing was stopped above, the left side is already true and StartObjectTracker is not
    // called, so a tracker that was idle before the restart stays idle.
    const bool trackerBack = !trackerWasRunning || StartObjectTracker();
    return stopped && opened && started && trackerBack;
}

// Each result is stored before the && at the end, which would otherwise skip the steps after the
// first failure. If InitCamera fails, for example, StartCamera and the tracker restart are still
// tried and the answer is false.
bool ArOptionsController::RestartCamera(CameraDirection direction) {
    const bool trackerWasRunning = StopObjectTracker();
    const bool stopped = Camera().StopCamera();
    const bool closedCamera = Camera().DeinitCamera();
    const bool opened = Camera().InitCamera(direction);
    const bool started = Camera().StartCamera();
    const bool trackerBack = !trackerWasRunning || StartObjectTracker();
    return stopped && closedCamera && opened && started && trackerBack;
}

bool ArOptionsController::SetExtendedTracking(bool on) {
    bool ok = true;
    for (const auto& trackable : kit::KitTrackerManager::Instance().GetStateManager().ActiveTrackables()) {
        const auto imageTarget = trackable.As<kit::ImageTargetComponent>();
        // Trackables of other kinds are passed over and do not affect the answer; with no image
        // target at all the result is true.
        if (!imageTarget) continue;
        const auto target = imageTarget->ImageTarget();
        if (!target) throw engine::NullReferenceException();
        const bool accepted = on ? target->StartExtendedTracking() : target->StopExtendedTracking();
        // The target has already been asked when this line runs, so a refusal does not
        // short-circuit the later calls. Answers of true, false, true leave ok as true, false,
        // false.
        ok = ok && accepted;
    }
    if (!ok) engine::Debug::Log(engine::LogLevel::Warning, options_texts::kExtendedTrackingFailed);
    return ok;
}

bool ArOptionsController::FocusModeRoutine::MoveNext() {
    const int step = state;
    // The routine counts as finished unless a step sets a new state, so a step that throws is not
    // run again. The states go 0, 1, -1, and a call at -1, also after Dispose, returns false
    // without touching the camera.
    state = -1;
    switch (step) {
        case 0:
            if (Camera().SetFocusMode(kit::CameraFocusMode::AutofocusOnce))
                owner->Menu()->SetFocusMode(kit::CameraFocusMode::AutofocusOnce);
            current = std::make_shared<engine::WaitForSeconds>(kFocusSettleSeconds);
            state = 1;
            return true;
        case 1:
            if (Camera().SetFocusMode(kit::CameraFocusMode::AutofocusContinuous))
                owner->Menu()->SetFocusMode(kit::CameraFocusMode::AutofocusContinuous);
            // Shows the recorded mode, not the requested one: if the single run was accepted and
            // continuous focus refused, this logs the single-run mode.
            engine::Debug::Log(engine::LogLevel::Info, kit::ToString(owner->Menu()->FocusMode()));
            return false;
        default:
            return false;
    }
}

// A sequence runs once; FocusSequence makes a fresh one for each tap.
void ArOptionsController::FocusModeRoutine::Reset() { throw engine::NotSupportedException(); }

}  // namespace scripts
