#pragma once
// AppFlowController: the screen flow. Splash picture, then the information
// text, then the camera view, with the options menu over the camera view.
// The state changes only on events: the end of the splash time, the
// gestures, the information screen's button and the menu's two events.
//
// The scene root drives it through Init, Release, Tick and DrawGui; it
// handles no engine message itself.

#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/ScriptBehaviour.h"
#include "scripts/flow/InfoTextScreen.h"
#include "scripts/flow/MenuControllerBase.h"
#include "scripts/flow/SplashPictureScreen.h"

namespace scripts {

class SplashDelayRoutine;

enum class FlowState : int {
    Splash = 0,
    Info = 1,
    Menu = 2,
    ArView = 3,
};

class AppFlowController : public engine::ScriptBehaviour {
public:
    AppFlowController();

    std::string infoTitle;
    engine::Ref<MenuControllerBase> menuController;
    std::shared_ptr<SplashPictureScreen> splashScreen;
    std::shared_ptr<InfoTextScreen> infoScreen;
    float splashSeconds = 4.0f;

    // The one copy of the flow's state; Splash before the flow starts.
    static FlowState state;
    // Puts the state back to its value before the first start (tests, a fresh run).
    static void ResetState() { state = FlowState::Splash; }

    // Creates the screens, subscribes to the screens, menu and gestures,
    // and starts the splash.
    virtual void Init();
    // Releases the screens, stops the splash and unsubscribes.
    virtual void Release();
    // Once per frame after the gesture poll; nothing to do here.
    virtual void Tick() {}
    // Once per GUI pass: the menu hidden, then the screen of the state.
    virtual void DrawGui();

    void OnSingleTap();
    void OnDoubleTap();
    void OnInfoRequested();
    void OnBack();
    void OnMenuClosed();
    void OnInfoClosed();

    std::shared_ptr<SplashDelayRoutine> SplashDelay();

private:
    friend class SplashDelayRoutine;
    // The routine's second step: the splash time is over.
    void EndSplash();

    std::shared_ptr<SplashDelayRoutine> splashRoutine_;
};

}  // namespace scripts
