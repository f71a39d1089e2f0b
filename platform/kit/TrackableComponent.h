#pragma once
// TrackableComponent: one target the kit looks for, placed in the scene on
// the target's object. Its scene field `targetName` names the target in the
// kit's dataset (and in the runner's session file).
//
// Status handlers are components implementing ITrackableStatusHandler.
// RegisterStatusHandler calls the new handler at once with (0, current);
// later changes reach every registered handler, in registration order, from
// the kit's update (step 3 of the frame). A handler that was destroyed is
// skipped; one that throws is logged and the next one still runs.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/kit/ITrackableStatusHandler.h"
#include "platform/kit/KitTypes.h"

namespace kit {

class TrackableComponent : public engine::Behaviour {
public:
    std::string targetName;

    const std::string& TargetName() const { return targetName; }
    int CurrentStatus() const { return status_; }

    template <class H>
    void RegisterStatusHandler(const engine::Ref<H>& handler) {
        static_assert(std::is_base_of_v<ITrackableStatusHandler, H> && std::is_base_of_v<engine::Object, H>,
                      "a status handler is an engine object implementing ITrackableStatusHandler");
        if (!handler) throw engine::NullReferenceException();
        handlers_.emplace_back(handler);
        const int previous = NotFound;
        handler->OnTargetStatusChanged(previous, status_);
    }
    template <class H>
    void UnregisterStatusHandler(const engine::Ref<H>& handler) {
        RemoveHandler(handler.Identity());
    }
    std::size_t StatusHandlerCount() const { return handlers_.size(); }

    // The kit's update: records the new status and tells the handlers when
    // it differs from the current one.
    void ReportStatus(int status);

private:
    void RemoveHandler(const void* identity);

    int status_ = NotFound;
    std::vector<engine::Ref<engine::Object>> handlers_;
};

}  // namespace kit
