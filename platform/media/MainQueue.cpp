#include "platform/media/MainQueue.h"

#include "platform/media/Log.h"

#include <deque>
#include <exception>
#include <string>
#include <mutex>
#include <utility>

namespace media {
namespace {

std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}

std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}

}  // namespace

void DispatchMain(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(task));
}

int PendingMainTasks() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    return static_cast<int>(Queue().size());
}

}  // namespace media

extern "C" int mainQueueDrain(void) {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(media::QueueMutex());
        batch.swap(media::Queue());
    }
    int ran = 0;
    for (auto& task : batch) {
        // A failing task must not take the host's loop (often C) down with
        // it, nor keep the tasks after it from running.
        try {
            task();
        } catch (const std::exception& error) {
            media::Log(std::string("Error - a main-queue task failed: ") + error.what());
        } catch (...) {
            media::Log("Error - a main-queue task failed");
        }
        ++ran;
    }
    return ran;
}
