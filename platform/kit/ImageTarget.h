#pragma once
// ImageTarget: the kit's view of one image target, reached through its
// ImageTargetComponent. Extended tracking keeps reporting a target the
// camera has lost sight of; the stand-in only records whether it is on.

#include <string>

namespace kit {

class ImageTarget {
public:
    explicit ImageTarget(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // True on success; a refusal (SetExtendedTrackingRefused) changes nothing.
    bool StartExtendedTracking();
    bool StopExtendedTracking();
    bool isExtendedTracking() const { return extendedTracking_; }

    // Stand-in control (tests): make both calls fail.
    void SetExtendedTrackingRefused(bool refused) { refused_ = refused; }

private:
    friend class ImageTargetComponent;
    std::string name_;
    bool extendedTracking_ = false;
    bool refused_ = false;
};

}  // namespace kit
