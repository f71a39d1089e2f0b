#pragma once
// SplashDelayRoutine: the timed end of the splash. Step 0 waits the flow's
// splash time; step 1 releases the splash, shows the information screen and
// initialises the options menu; then the routine ends.

#include <memory>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"

namespace scripts {

class AppFlowController;

class SplashDelayRoutine : public engine::IEnumerator {
public:
    explicit SplashDelayRoutine(engine::Ref<AppFlowController> owner) : owner_(std::move(owner)) {}

    bool MoveNext() override;
    std::shared_ptr<engine::YieldInstruction> Current() const override { return current_; }
    // Ends the routine: its next step does nothing and reports the end.
    void Dispose() override { state_ = -1; }
    void Reset() override;

    int step() const { return state_; }

private:
    int state_ = 0;
    std::shared_ptr<engine::YieldInstruction> current_;
    engine::Ref<AppFlowController> owner_;
};

}  // namespace scripts
