#pragma once
// ImageTargetComponent: a trackable that is a printed picture. Its scene
// field `extendedTracking` says whether extended tracking is on from the
// start (taken when the ImageTarget is first asked for).

#include <memory>

#include "platform/kit/ImageTarget.h"
#include "platform/kit/TrackableComponent.h"

namespace kit {

class ImageTargetComponent : public TrackableComponent {
public:
    bool extendedTracking = false;

    // Never none for a component the engine created.
    std::shared_ptr<kit::ImageTarget> ImageTarget() const;

private:
    mutable std::shared_ptr<kit::ImageTarget> target_;
};

}  // namespace kit
