#include "platform/media/MainQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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
    EXPECT_EQ(mainQueueDrain(), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(mainQueueDrain(), 1);
    EXPECT_EQ(ran, 2);
}

}  // namespace
