/*
 * Checks the input button once per frame and hands a press to Quit, which can also be called
 * directly.
 */
#include "scripts/flow/QuitOnCancel.h"

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/TypeRegistry.h"

namespace scripts {

namespace {
const engine::Registrar<QuitOnCancel> kRegistrar("QuitOnCancel");
}

void QuitOnCancel::Update() {
    if (engine::Input::GetButtonDown(kButtonName)) Quit();
}

void QuitOnCancel::Quit() { engine::Application::Quit(); }

}  // namespace scripts
