/*
 * Drives the simulated kit from the engine's frame hook, using one process-wide state that holds
 * the settings, the start and pause flags and the observed statuses. A session configures it and
 * sets statuses at any time; nothing reaches the app's handlers until an update runs. Each update
 * goes through pause, start and status reports in that order, and can do all three in one frame.
 * Handlers may destroy objects, so references are tested again after callbacks.
 */
#include "platform/kit/Kit.h"

#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/CameraDevice.h"
#include "platform/kit/ImageTargetComponent.h"
#include "platform/kit/KitArManager.h"
#include "platform/kit/KitTrackerManager.h"

namespace kit {
namespace {

// The kit's component types, as scene files name them. They live here, in
// the file the runner and the tests always link, so that they are never
// dropped from a static link.
const engine::Registrar<KitBehaviour> kKitBehaviour("KitBehaviour");
const engine::Registrar<CameraRig> kCameraRig("CameraRig");
const engine::Registrar<TrackableComponent> kTrackable("TrackableComponent", [](auto& t) {
    t.Field("targetName", &TrackableComponent::targetName);
});
const engine::Registrar<ImageTargetComponent> kImageTarget("ImageTargetComponent", [](auto& t) {
    t.Field("extendedTracking", &ImageTargetComponent::extendedTracking);
    t.template Base<TrackableComponent>();
});

// Frame times are multiples of a float step; allow for rounding when
// comparing them with a configured time.
constexpr float kTimeTolerance = 1e-4f;

struct KitState {
    KitSettings settings;
    bool started = false;
    int initError = 0;
    bool paused = false;
    std::map<std::string, int> observed;
};

KitState& State() {
    static KitState state;
    return state;
}

// The outcome is stored before the callbacks run, so a handler that asks isStarted() or
// initErrorCode() already sees it. The tracker likewise exists before the started callbacks.
void TryStart(const engine::Ref<KitBehaviour>& main) {
    auto& s = State();
    if (s.settings.initError != 0) {
        s.initError = s.settings.initError;
        main->RaiseInitError(s.initError);
        return;
    }
    s.started = true;
    KitTrackerManager::Instance().CreateObjectTracker();
    main->RaiseKitStarted();
}

// Targets with no observed status are passed over and keep the status they have.
void ReportStatusChanges() {
    const auto tracker = KitTrackerManager::Instance().TrackerOfType<ObjectTracker>();
    if (!tracker || !tracker->IsActive()) return;
    const auto& observed = State().observed;
    for (const auto& trackable : engine::Object::FindObjectsOfType<TrackableComponent>()) {
        if (!trackable) continue;  // destroyed by an earlier handler
        const auto it = observed.find(trackable->TargetName());
        if (it != observed.end()) trackable->ReportStatus(it->second);
    }
}

}  // namespace

void Kit::Install() { engine::Engine::SetHook(engine::FrameHook::KitUpdate, &Kit::Update); }

void Kit::Reset() {
    State() = KitState();
    CameraDevice::Instance().ResetDevice();
    KitTrackerManager::Instance().Reset();
}

// Refusals are only added here; those from an earlier configuration last until Reset.
void Kit::Configure(const KitSettings& settings) {
    State().settings = settings;
    for (const auto& op : settings.refusedCameraCalls) CameraDevice::Instance().SetRefused(op, true);
}

const KitSettings& Kit::settings() { return State().settings; }

void Kit::SetObservedStatus(const std::string& targetName, int status) { State().observed[targetName] = status; }

bool Kit::SetCameraPose(engine::Vector3 position, engine::Vector3 lookAt) {
    auto rig = KitArManager::Instance().ArCameraRig();
    if (!rig) return false;
    auto transform = rig->transform();
    transform->set_position(position);
    const engine::Vector3 forward = lookAt - position;
    // When both points practically coincide there is no direction to look in, so the rig keeps its
    // rotation.
    if (forward.magnitude() > 1e-6f) transform->set_rotation(engine::Quaternion::LookRotation(forward));
    return true;
}

void Kit::Update() {
    auto& s = State();
    const auto main = Main();
    if (!main) return;

    const bool appPaused = engine::Engine::isApplicationPaused();
    if (appPaused != s.paused) {
        // Recorded even before the start, so a pause that began earlier is not announced once the
        // kit has started.
        s.paused = appPaused;
        if (s.started) main->RaisePause(appPaused);
    }
    // Pause handlers may have destroyed or disabled the main behaviour, hence the second test.
    if (!main || !main->isActiveAndEnabled() || s.paused) return;

    if (!s.started) {
        // A recorded error blocks further attempts. With startAt 0.5, a frame at 0.49995 counts as
        // 0.50005 and starts the kit instead of waiting one more frame.
        if (s.initError != 0 || engine::Time::time() + kTimeTolerance < s.settings.startAt) return;
        TryStart(main);
        if (!s.started) return;
    }
    ReportStatusChanges();
    // A status handler may have destroyed the main behaviour.
    if (main) main->RaiseTrackablesUpdated();
}

bool Kit::isStarted() { return State().started; }

int Kit::initErrorCode() { return State().initError; }

bool Kit::isPaused() { return State().paused; }

engine::Ref<KitBehaviour> Kit::Main() { return engine::Object::FindObjectOfType<KitBehaviour>(); }

}  // namespace kit
