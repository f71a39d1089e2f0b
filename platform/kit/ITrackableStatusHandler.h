#pragma once
// The interface a component implements to hear about one target's status.

namespace kit {

class ITrackableStatusHandler {
public:
    virtual ~ITrackableStatusHandler() = default;
    // previous and current are TrackableStatus values.
    virtual void OnTargetStatusChanged(int previous, int current) = 0;
};

}  // namespace kit
