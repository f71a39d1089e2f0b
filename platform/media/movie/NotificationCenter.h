#pragma once
// A notification centre in the manner of the OS's: observers register for a
// (name, object) pair and receive the reports posted for it. Reports are
// always delivered on the main queue, one main-queue task per report, so a
// report posted from a worker thread reaches its observers on the host's
// main thread. Whether an observer still wants a report is decided when the
// report is delivered, not when it is posted: an observer removed in between
// receives nothing, and one whose lifetime token has expired is never called.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

struct Notification {
    std::string name;
    // The sender's identity; only compared, never dereferenced.
    const void* object = nullptr;
    std::map<std::string, int> userInfo;

    // The integer under `key`, if the report carries one.
    std::optional<int> IntValue(const std::string& key) const;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre.
    static NotificationCenter& Default();

    // Registers `handler` for reports named `name` from `object` (nullptr:
    // from any object). `observer` identifies the registration for removal;
    // `lifetime` is a token the observer owns: once it has expired the
    // handler is never called again, even for reports already posted.
    // Registrations run in the order they were added; adding the same
    // triple twice delivers twice.
    void AddObserver(const void* observer, std::weak_ptr<const void> lifetime,
                     const std::string& name, const void* object, Handler handler);

    // Removes the observer's registrations for exactly this name and object.
    // Removing what is not registered changes nothing.
    void RemoveObserver(const void* observer, const std::string& name, const void* object);
    // Removes every registration of the observer.
    void RemoveObserver(const void* observer);

    // Posts a report; safe from any thread. Delivery happens when the main
    // queue is drained.
    void Post(Notification notification);

    // Number of live registrations (for tests and diagnostics).
    int ObserverCount() const;
    // The names an observer is registered for, in the order they were added
    // (for tests and diagnostics).
    std::vector<std::string> ObservedNames(const void* observer) const;

private:
    struct Registry;
    static void Deliver(const std::weak_ptr<Registry>& registry, const std::vector<std::uint64_t>& ids,
                        const Notification& notification);
    std::shared_ptr<Registry> registry_;
};

}  // namespace media
