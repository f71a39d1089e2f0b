#pragma once
// AppRoot: the scene root. It connects the AR kit's init-error report to the
// error box, forwards every frame to the gesture poll and the screen flow,
// and decides in each GUI pass whether the error box or the flow is drawn.
// Adding an AppRoot to an object also adds an InitErrorScreen.

#include "platform/engine/Ref.h"
#include "platform/engine/ScriptBehaviour.h"
#include "scripts/flow/AppFlowController.h"
#include "scripts/flow/InitErrorScreen.h"

namespace scripts {

class AppRoot : public engine::ScriptBehaviour {
public:
    engine::Ref<AppFlowController> flowController;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    // The kit's init-error callback; 0 means no error.
    void OnInitError(int code);

    const engine::Ref<InitErrorScreen>& errorScreen() const { return errorScreen_; }
    // Once the kit has reported a failure, for the rest of the run.
    bool initFailed() const { return initFailed_; }

private:
    engine::Ref<InitErrorScreen> errorScreen_;
    bool initFailed_ = false;
};

}  // namespace scripts
