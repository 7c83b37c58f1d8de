/*
 * Checks that posted work waits for Drain, which runs it in order and returns how many posts it
 * ran.
 */
#include "engine/base/MainThreadQueue.h"
#include "engine/data/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace engine {
namespace {

TEST(MainThreadQueueTest, RunsPostsFromOtherThreadsInOrderOnDrain) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            MainThreadQueue::Post([&seen, i] { seen.push_back(i); });
        }
    });
    // After the join all three posts are surely in the queue, so the counts below do not depend on
    // timing.
    worker.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(MainThreadQueue::Drain(), 3u);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsAndAThrowDoesNotStopTheRest) {
    Debug::SetConsoleEnabled(false);
    int ran = 0;
    MainThreadQueue::Post([&] {
        MainThreadQueue::Post([&] { ++ran; });
        throw std::runtime_error("boom");
    });
    MainThreadQueue::Post([&] { ++ran; });
    // The throwing post is counted too; the one it added waits for the next drain.
    EXPECT_EQ(MainThreadQueue::Drain(), 2u);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(ran, 2);
    Debug::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace engine
