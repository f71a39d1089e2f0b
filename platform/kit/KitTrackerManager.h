#pragma once
// The kit's tracker manager (a singleton), its object tracker and its state
// manager.
//
// The object tracker exists once the kit has started, and runs from then
// on; while it is stopped the kit reports no target status change (the
// changes come in the first update after it is started again).

#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/kit/TrackableComponent.h"

namespace kit {

class ObjectTracker {
public:
    bool IsActive() const { return active_; }
    // True on success (starting a running tracker succeeds too).
    bool Start();
    void Stop();

private:
    bool active_ = false;
};

class KitStateManager {
public:
    // The trackable components the kit currently reports in view
    // (Detected, Tracked or Status4), in the engine's order.
    std::vector<engine::Ref<TrackableComponent>> ActiveTrackables() const;
};

class KitTrackerManager {
public:
    static KitTrackerManager& Instance();

    // The tracker of that type, or none (before the kit has started).
    template <class T>
    std::shared_ptr<T> TrackerOfType() const {
        static_assert(std::is_same_v<T, ObjectTracker>, "the kit has only an object tracker");
        return objectTracker_;
    }
    KitStateManager& GetStateManager() { return stateManager_; }

    // The kit creates and starts the tracker when it starts; Reset drops it.
    void CreateObjectTracker();
    void Reset() { objectTracker_.reset(); }

private:
    std::shared_ptr<ObjectTracker> objectTracker_;
    KitStateManager stateManager_;
};

}  // namespace kit
