/*
 * Records a target's status and passes each change on to the handlers, one Invoke call per
 * handler.
 */
#include "platform/kit/TrackableComponent.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace kit {

void TrackableComponent::ReportStatus(int status) {
    if (status == status_) return;
    const int previous = status_;
    // Stored before any handler runs, so a handler that asks for CurrentStatus gets the new value.
    status_ = status;
    const auto snapshot = handlers_;  // a handler may register or unregister others
    for (const auto& entry : snapshot) {
        auto object = entry.weak().lock();  // keeps it in memory for the call
        if (!object || object->IsDestroyed()) continue;
        auto* handler = dynamic_cast<ITrackableStatusHandler*>(object.get());
        if (handler == nullptr) continue;
        engine::Engine::Invoke(entry, "OnTargetStatusChanged",
                               [handler, previous, status] { handler->OnTargetStatusChanged(previous, status); });
    }
}

void TrackableComponent::RemoveHandler(const void* identity) {
    if (identity == nullptr) return;
    // Searches from the back: with handlers A, B, A, removing A drops the last one and leaves A,
    // B.
    auto it = std::find_if(handlers_.rbegin(), handlers_.rend(),
                           [identity](const engine::Ref<engine::Object>& h) { return h.Identity() == identity; });
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
}

}  // namespace kit
