/*
 * Keeps the one tracker manager with its object tracker, and works out the visible trackables by a
 * new scene search on each call, caching nothing.
 */
#include "platform/kit/KitTrackerManager.h"

#include "platform/engine/Object.h"

namespace kit {

bool ObjectTracker::Start() {
    active_ = true;
    return true;
}

void ObjectTracker::Stop() { active_ = false; }

std::vector<engine::Ref<TrackableComponent>> KitStateManager::ActiveTrackables() const {
    std::vector<engine::Ref<TrackableComponent>> active;
    for (const auto& t : engine::Object::FindObjectsOfType<TrackableComponent>())
        if (t && IsVisibleStatus(t->CurrentStatus())) active.push_back(t);
    return active;
}

KitTrackerManager& KitTrackerManager::Instance() {
    static KitTrackerManager manager;
    return manager;
}

void KitTrackerManager::CreateObjectTracker() {
    // A repeated call keeps the existing tracker and only starts it again, so pointers from
    // TrackerOfType stay current.
    if (!objectTracker_) objectTracker_ = std::make_shared<ObjectTracker>();
    objectTracker_->Start();
}

}  // namespace kit
