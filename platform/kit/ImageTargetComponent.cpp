/*
 * Switches extended tracking unless refused, and builds the target on first request from the
 * component's fields; later changes to those fields do not reach it.
 */
#include "platform/kit/ImageTargetComponent.h"

namespace kit {

bool ImageTarget::StartExtendedTracking() {
    if (refused_) return false;
    extendedTracking_ = true;
    return true;
}

bool ImageTarget::StopExtendedTracking() {
    if (refused_) return false;
    extendedTracking_ = false;
    return true;
}

std::shared_ptr<kit::ImageTarget> ImageTargetComponent::ImageTarget() const {
    if (!target_) {
        target_ = std::make_shared<kit::ImageTarget>(targetName);
        target_->extendedTracking_ = extendedTracking;
    }
    return target_;
}

}  // namespace kit
