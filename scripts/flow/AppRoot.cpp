#include "scripts/flow/AppRoot.h"

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/kit/KitBehaviour.h"
#include "scripts/flow/TouchGestures.h"

namespace scripts {

namespace {

const engine::Registrar<AppRoot> kRegistrar("AppRoot", [](auto& t) {
    t.Field("flowController", &AppRoot::flowController);
    t.template Requires<InitErrorScreen>();
});

}  // namespace

void AppRoot::Awake() {
    errorScreen_ = GetComponent<InitErrorScreen>();
    if (!errorScreen_) errorScreen_ = gameObject()->AddComponent<InitErrorScreen>();
    // A kit that has already failed calls back inside this registration.
    if (auto kitBehaviour = engine::Object::FindObjectOfType<kit::KitBehaviour>())
        kitBehaviour->RegisterInitErrorCallback(engine::RefTo(this), &AppRoot::OnInitError);
}

void AppRoot::Start() {
    errorScreen_->InitStyles();
    flowController->Init();
}

void AppRoot::Update() {
    if (initFailed_) return;
    TouchGestures::Poll();
    flowController->Tick();
}

void AppRoot::OnGUI() {
    if (initFailed_) {
        errorScreen_->Draw();
        return;
    }
    flowController->DrawGui();
}

void AppRoot::OnDestroy() {
    if (auto kitBehaviour = engine::Object::FindObjectOfType<kit::KitBehaviour>())
        kitBehaviour->UnregisterInitErrorCallback(engine::RefTo(this), &AppRoot::OnInitError);
    // When the scene ends, the flow may have gone first; its routine and
    // its handlers went with it, so there is nothing left to release.
    if (flowController) flowController->Release();
}

void AppRoot::OnInitError(int code) {
    if (code == 0) return;
    initFailed_ = true;
    errorScreen_->SetError(code);
}

}  // namespace scripts
