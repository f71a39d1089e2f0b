/*
 * Runs a state machine over one static state: events change it, and DrawGui picks the screen from
 * it at each pass. Init builds the screens, subscribes the handlers and starts the splash routine,
 * whose end calls EndSplash. Release undoes the subscriptions. Init must run before DrawGui and
 * Release, since both use the screens it creates.
 */
#include "scripts/flow/AppFlowController.h"

#include "platform/engine/Application.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/TypeRegistry.h"
#include "scripts/flow/ScreenResources.h"
#include "scripts/flow/SplashDelayRoutine.h"
#include "scripts/flow/TouchGestures.h"

namespace scripts {

namespace {

const engine::Registrar<AppFlowController> kRegistrar("AppFlowController", [](auto& t) {
    t.Field("infoTitle", &AppFlowController::infoTitle);
    t.Field("menuController", &AppFlowController::menuController);
    t.Field("splashSeconds", &AppFlowController::splashSeconds);
});

}  // namespace

FlowState AppFlowController::state = FlowState::Splash;

AppFlowController::AppFlowController() : infoTitle(screen_texts::kInfoTitle) {}

void AppFlowController::Init() {
    const auto self = engine::RefTo(this);
    splashScreen = std::make_shared<SplashPictureScreen>();
    infoScreen = std::make_shared<InfoTextScreen>();
    infoScreen->set_Title(infoTitle);
    infoScreen->onClose.Add(self, &AppFlowController::OnInfoClosed);
    menuController->Closed().Add(self, &AppFlowController::OnMenuClosed);
    menuController->InfoRequested().Add(self, &AppFlowController::OnInfoRequested);
    TouchGestures::onSingleTap.Add(self, &AppFlowController::OnSingleTap);
    TouchGestures::onDoubleTap.Add(self, &AppFlowController::OnDoubleTap);
    TouchGestures::onBack.Add(self, &AppFlowController::OnBack);
    splashScreen->Init();
    // Kept in a member so that Release can dispose of a splash that is still waiting.
    splashRoutine_ = SplashDelay();
    StartCoroutine(splashRoutine_);
    // The state is static and outlives the controller, so a second start would otherwise resume
    // where the last one ended, for example in ArView.
    state = FlowState::Splash;
}

void AppFlowController::Release() {
    const auto self = engine::RefTo(this);
    // A release during the splash must not bring up the information screen later.
    if (splashRoutine_) splashRoutine_->Dispose();
    if (!splashScreen || !infoScreen) throw engine::NullReferenceException();
    splashScreen->Release();
    infoScreen->Release();
    // When the scene ends, the menu may have gone first; the gesture
    // handlers must still come off the app-wide events.
    const bool menuAlive = static_cast<bool>(menuController);
    if (menuAlive) {
        menuController->Closed().Remove(self, &AppFlowController::OnMenuClosed);
        menuController->InfoRequested().Remove(self, &AppFlowController::OnInfoRequested);
    }
    TouchGestures::onSingleTap.Remove(self, &AppFlowController::OnSingleTap);
    TouchGestures::onDoubleTap.Remove(self, &AppFlowController::OnDoubleTap);
    TouchGestures::onBack.Remove(self, &AppFlowController::OnBack);
    // Comes after the unsubscribing, so an event the menu raises while releasing no longer reaches
    // this flow.
    if (menuAlive) menuController->Release();
}

void AppFlowController::DrawGui() {
    // A hidden draw still goes to the controller: ArOptionsController builds its menu on the first
    // such call, so the menu already exists when EndSplash initialises it.
    menuController->DrawMenu(false);
    switch (state) {
        case FlowState::Splash:
            splashScreen->Draw(true);
            break;
        case FlowState::Info:
            infoScreen->Draw(true);
            break;
        case FlowState::Menu:
            menuController->DrawMenu(true);
            break;
        // ArView lands here: no screen is drawn over the camera view.
        default:
            break;
    }
}

void AppFlowController::EndSplash() {
    splashScreen->Release();
    infoScreen->Init();
    // Set only after the information screen is built, so DrawGui never picks it before its Init.
    state = FlowState::Info;
    menuController->Init();
}

void AppFlowController::OnSingleTap() {
    if (state == FlowState::ArView) menuController->OnTap();
}

void AppFlowController::OnDoubleTap() {
    if (state == FlowState::ArView) state = FlowState::Menu;
}

// Steps back one level at a time: from Menu the first call leads to ArView, the second to Info and
// the third quits. During the splash it does nothing.
void AppFlowController::OnBack() {
    switch (state) {
        case FlowState::ArView:
            state = FlowState::Info;
            break;
        case FlowState::Menu:
            state = FlowState::ArView;
            break;
        case FlowState::Info:
            engine::Application::Quit();
            break;
        default:
            break;
    }
}

// These three set the state without looking at the current one. Closing the information screen
// leads to the camera view even when it was opened from the menu.
void AppFlowController::OnInfoRequested() { state = FlowState::Info; }
void AppFlowController::OnMenuClosed() { state = FlowState::ArView; }
void AppFlowController::OnInfoClosed() { state = FlowState::ArView; }

std::shared_ptr<SplashDelayRoutine> AppFlowController::SplashDelay() {
    return std::make_shared<SplashDelayRoutine>(engine::RefTo(this));
}

}  // namespace scripts
