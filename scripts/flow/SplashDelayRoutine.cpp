/*
 * Runs the splash delay as a small state machine: each MoveNext performs one step and leaves in
 * current_ what to wait for before the next.
 */
#include "scripts/flow/SplashDelayRoutine.h"

#include "platform/engine/Exceptions.h"
#include "scripts/flow/AppFlowController.h"

namespace scripts {

bool SplashDelayRoutine::MoveNext() {
    const int step = state_;
    // Marked as ended first, so a step that throws is not run again.
    state_ = -1;
    switch (step) {
        case 0:
            current_ = std::make_shared<engine::WaitForSeconds>(owner_->splashSeconds);
            state_ = 1;
            return true;
        case 1:
            owner_->EndSplash();
            current_ = nullptr;  // resume next frame
            state_ = 2;
            return true;
        default:
            return false;
    }
}

void SplashDelayRoutine::Reset() { throw engine::NotSupportedException(); }

}  // namespace scripts
