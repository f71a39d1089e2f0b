#include "platform/media/movie/NotificationCenter.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/media/MainQueue.h"

namespace media {

std::optional<int> Notification::IntValue(const std::string& key) const {
    auto found = userInfo.find(key);
    if (found == userInfo.end()) return std::nullopt;
    return found->second;
}

struct NotificationCenter::Registry {
    struct Registration {
        std::uint64_t id;
        const void* observer;
        std::weak_ptr<const void> lifetime;
        std::string name;
        const void* object;
        Handler handler;
    };

    mutable std::mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<Registration> registrations;  // in the order they were added

    bool Matches(const Registration& r, const Notification& n) const {
        return r.name == n.name && (r.object == nullptr || r.object == n.object);
    }
};

NotificationCenter::NotificationCenter() : registry_(std::make_shared<Registry>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::Default() {
    // Never destroyed: reports may still sit in the main queue at exit.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::AddObserver(const void* observer, std::weak_ptr<const void> lifetime,
                                     const std::string& name, const void* object, Handler handler) {
    if (!handler) return;
    std::lock_guard<std::mutex> lock(registry_->mutex);
    registry_->registrations.push_back(
        {registry_->nextId++, observer, std::move(lifetime), name, object, std::move(handler)});
}

void NotificationCenter::RemoveObserver(const void* observer, const std::string& name,
                                        const void* object) {
    std::lock_guard<std::mutex> lock(registry_->mutex);
    std::erase_if(registry_->registrations, [&](const Registry::Registration& r) {
        return r.observer == observer && r.name == name && r.object == object;
    });
}

void NotificationCenter::RemoveObserver(const void* observer) {
    std::lock_guard<std::mutex> lock(registry_->mutex);
    std::erase_if(registry_->registrations,
                  [&](const Registry::Registration& r) { return r.observer == observer; });
}

void NotificationCenter::Post(Notification notification) {
    // The matching registrations are fixed now, so that an observer added
    // after the post (perhaps for a new sender at a reused address) does not
    // receive an older report; whether each is still wanted is checked at
    // delivery.
    std::vector<std::uint64_t> ids;
    {
        std::lock_guard<std::mutex> lock(registry_->mutex);
        for (const auto& r : registry_->registrations) {
            if (registry_->Matches(r, notification)) ids.push_back(r.id);
        }
    }
    if (ids.empty()) return;
    std::weak_ptr<Registry> registry = registry_;
    DispatchMain([registry, ids = std::move(ids), notification = std::move(notification)] {
        Deliver(registry, ids, notification);
    });
}

void NotificationCenter::Deliver(const std::weak_ptr<Registry>& weakRegistry,
                                 const std::vector<std::uint64_t>& ids,
                                 const Notification& notification) {
    for (std::uint64_t id : ids) {
        auto registry = weakRegistry.lock();
        if (!registry) return;  // the centre itself is gone
        Handler handler;
        std::shared_ptr<const void> alive;
        {
            std::lock_guard<std::mutex> lock(registry->mutex);
            auto& regs = registry->registrations;
            auto found = std::find_if(regs.begin(), regs.end(),
                                      [id](const Registry::Registration& r) { return r.id == id; });
            if (found == regs.end()) continue;  // removed since the post
            alive = found->lifetime.lock();
            if (!alive) continue;  // the observer has gone
            handler = found->handler;
        }
        // Called without the lock: a handler may add or remove observers.
        // `alive` keeps the observer's token for the length of the call.
        handler(notification);
    }
}

int NotificationCenter::ObserverCount() const {
    std::lock_guard<std::mutex> lock(registry_->mutex);
    return static_cast<int>(registry_->registrations.size());
}

std::vector<std::string> NotificationCenter::ObservedNames(const void* observer) const {
    std::lock_guard<std::mutex> lock(registry_->mutex);
    std::vector<std::string> names;
    for (const auto& r : registry_->registrations) {
        if (r.observer == observer) names.push_back(r.name);
    }
    return names;
}

}  // namespace media
