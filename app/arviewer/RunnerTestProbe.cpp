// RunnerTestProbe: a test-only script, placed by the runner's test scenes
// (never by the app's own), that writes what reaches it into the log, so
// that a test of arviewer can read the session's effects from log.txt:
// pointer presses and releases, the escape key, named buttons, app pause,
// the kit's callbacks and the status of the target on its own object.
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptBehaviour.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/ITrackableStatusHandler.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitBehaviour.h"
#include "platform/kit/TrackableComponent.h"

namespace arviewer {
namespace {

class RunnerTestProbe : public engine::ScriptBehaviour, public kit::ITrackableStatusHandler {
public:
    std::string button = "Cancel";  // the named button it listens for

    void Start() override {
        auto self = engine::RefTo(this);
        if (auto main = kit::Kit::Main()) {
            main->RegisterKitStartedCallback(self, &RunnerTestProbe::OnKitStarted);
            main->RegisterInitErrorCallback(self, &RunnerTestProbe::OnInitError);
            main->RegisterPauseCallback(self, &RunnerTestProbe::OnKitPaused);
        }
        if (auto target = GetComponent<kit::TrackableComponent>()) target->RegisterStatusHandler(self);
    }

    void Update() override {
        const auto p = engine::Input::mousePosition();
        const std::string at = " at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (engine::Input::GetMouseButtonDown(0)) Note("pointer down" + at);
        if (engine::Input::GetMouseButtonUp(0)) Note("pointer up" + at);
        const bool escape = engine::Input::GetKey(engine::KeyCode::Escape);
        if (escape != escapeHeld_) Note(escape ? "escape down" : "escape up");
        escapeHeld_ = escape;
        if (engine::Input::GetButtonDown(button)) Note("button " + button);
    }

    void OnApplicationPause(bool paused) override { Note(paused ? "app paused" : "app resumed"); }

    void OnTargetStatusChanged(int previous, int current) override {
        Note("status " + std::to_string(previous) + " -> " + std::to_string(current));
    }

private:
    void OnKitStarted() { Note("kit started"); }
    void OnInitError(int code) { Note("kit init error " + std::to_string(code)); }
    void OnKitPaused(bool paused) { Note(paused ? "kit paused" : "kit resumed"); }
    void Note(const std::string& what) const { engine::Debug::Log("probe " + name() + ": " + what); }

    bool escapeHeld_ = false;
};

const engine::Registrar<RunnerTestProbe> kRegistrar("RunnerTestProbe", [](auto& t) {
    t.Field("button", &RunnerTestProbe::button);
});

}  // namespace

}  // namespace arviewer
