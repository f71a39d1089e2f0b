/*
 * Queues tasks with media::DispatchMain and checks how many mainQueueDrain runs, in what order and
 * on which thread.
 */
#include "platform/media/MainQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/Log.h"

namespace {

TEST(MainQueue, RunsTasksFromOtherThreadsOnTheDrainingThreadInOrder) {
    mainQueueDrain();
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread producer([&] {
        for (int i = 0; i < 3; ++i)
            media::DispatchMain([&order, &ranOn, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    // Joining first means all three tasks are queued before the drain, so the count is exact and
    // the unguarded vector has a single user.
    producer.join();
    EXPECT_EQ(mainQueueDrain(), 3);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainQueue, TasksQueuedByTasksWaitForTheNextDrain) {
    mainQueueDrain();
    int ran = 0;
    media::DispatchMain([&ran] {
        ++ran;
        media::DispatchMain([&ran] { ++ran; });
    });
    // A drain runs only what was queued when it began, so a task that requeues itself cannot keep
    // it going for ever.
    EXPECT_EQ(mainQueueDrain(), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(mainQueueDrain(), 1);
    EXPECT_EQ(ran, 2);
}

}  // namespace

namespace {

TEST(MainQueue, AThrowingTaskIsLoggedAndTheOthersStillRun) {
    mainQueueDrain();
    std::vector<std::string> lines;
    media::SetLogSink([&lines](const std::string& line) { lines.push_back(line); });
    int ran = 0;
    media::DispatchMain([] { throw std::runtime_error("broken task"); });
    media::DispatchMain([&ran] { ++ran; });
    // The task that threw is counted as well.
    EXPECT_EQ(mainQueueDrain(), 2);
    media::SetLogSink(nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"Error - a main-queue task failed: broken task"});
}

}  // namespace
