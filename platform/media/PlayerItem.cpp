/*
 * Keeps an item's preparation status and audio mix under one mutex and reports status changes to
 * observers. SettleStatus records the change and builds the reports while locked, then puts them
 * on the main queue; Deliver looks the token up again when a report runs. Observers are called
 * with the mutex released, so they may call back into the item.
 */
#include "platform/media/PlayerItem.h"

#include <utility>
#include <vector>

#include "platform/media/MainQueue.h"

namespace media {

std::shared_ptr<PlayerItem> PlayerItem::Create(std::shared_ptr<Asset> asset) {
    if (!asset) return nullptr;
    std::shared_ptr<PlayerItem> item(new PlayerItem(std::move(asset)));
    // The weak self reference lets queued reports find the item without keeping it alive.
    item->self_ = item;
    return item;
}

int PlayerItem::AddStatusObserver(int options, StatusObserver observer) {
    int token = 0;
    StatusChange initial;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        token = nextToken_++;
        observers_[token] = Observer{options, observer};
        if ((options & kObserveNew) != 0) initial.newValue = static_cast<int>(status_);
    }
    // This report runs on the calling thread, before the caller has the token; it carries a value
    // only if kObserveNew is set too.
    if ((options & kObserveInitial) != 0) observer(initial);
    return token;
}

void PlayerItem::RemoveStatusObserver(int token) {
    std::lock_guard<std::mutex> lock(mutex_);
    observers_.erase(token);
}

PlayerItemStatus PlayerItem::Status() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

std::string PlayerItem::ErrorDescription() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void PlayerItem::SetAudioMix(const AudioMix& mix) {
    std::lock_guard<std::mutex> lock(mutex_);
    mix_ = mix;
}

std::optional<AudioMix> PlayerItem::GetAudioMix() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mix_;
}

void PlayerItem::SettleStatus(PlayerItemStatus status, const std::string& error) {
    std::vector<std::pair<int, StatusChange>> reports;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Settling on the current status again reports nothing and leaves the stored error text as
        // it was.
        if (status == status_) return;
        int oldValue = static_cast<int>(status_);
        status_ = status;
        error_ = error;
        for (const auto& [token, observer] : observers_) {
            StatusChange change;
            if ((observer.options & kObserveOld) != 0) change.oldValue = oldValue;
            // With options 11 (new, old and prior), a change from 0 to 1 queues two reports: a
            // prior one with oldValue 0, then one with oldValue 0 and newValue 1.
            if ((observer.options & kObservePrior) != 0) {
                StatusChange prior = change;
                prior.prior = true;
                reports.emplace_back(token, prior);
            }
            if ((observer.options & kObserveNew) != 0) change.newValue = static_cast<int>(status);
            reports.emplace_back(token, change);
        }
    }
    for (auto& [token, change] : reports) {
        DispatchMain([weak = self_, token = token, change = change] {
            if (auto item = weak.lock()) item->Deliver(token, change);
        });
    }
}

void PlayerItem::Deliver(int token, const StatusChange& change) {
    StatusObserver callback;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = observers_.find(token);
        if (found == observers_.end()) return;
        callback = found->second.callback;
    }
    callback(change);
}

}  // namespace media
