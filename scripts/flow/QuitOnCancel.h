#pragma once
// QuitOnCancel: quits the app in the frame in which the "Cancel" input
// button goes down.

#include "platform/engine/ScriptBehaviour.h"

namespace scripts {

class QuitOnCancel : public engine::ScriptBehaviour {
public:
    // The name of the input button that quits the app.
    static constexpr const char* kButtonName = "Cancel";

    void Update() override;
    void Quit();
};

}  // namespace scripts
