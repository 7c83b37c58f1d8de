/*
 * Checks when the various waits let a task go on: after frames, after scaled, unscaled or real
 * time, on a condition, and at the end of a frame. Most tests start a coroutine, step the
 * fixture's frames of 0.1 s and compare frame numbers or a log of events. RecordAfter serves the
 * tests that need the exact frame of resumption.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/async/AsyncFixture.h"

namespace engine {
namespace {

using WaitTest = AsyncFixture;

// Takes a factory and not a finished wait, so that the wait is made at the moment it is awaited.
// The first entry is the starting frame and the second the frame of resumption.
Task<> RecordAfter(std::function<SchedulerWait()> makeWait, std::vector<int>* frames) {
    frames->push_back(Time::FrameCount());
    co_await makeWait();
    frames->push_back(Time::FrameCount());
}

TEST_F(WaitTest, FrameAndTimeWaits) {
    struct Case {
        const char* name;
        float scale;
        std::function<SchedulerWait()> wait;
        int resumeFrame;  // -1: still waiting after 50 frames
    };
    // A frame adds 0.1 s times the scale. At scale 1, nine frames give 0.9 s and the tenth passes
    // 0.97 s; at scale 0.5, 19 frames give 0.95 s and the twentieth passes it. As 0.97 lies
    // between two frames, rounding in the sum cannot move the result.
    const std::vector<Case> cases = {
        {"next frame", 1.0f, [] { return Wait::NextFrame(); }, 1},
        {"3 frames", 1.0f, [] { return Wait::Frames(3); }, 3},
        {"0 frames goes on at once", 1.0f, [] { return Wait::Frames(0); }, 0},
        {"1 s", 1.0f, [] { return Wait::Seconds(0.97); }, 10},
        {"1 s at scale 0.5", 0.5f, [] { return Wait::Seconds(0.97); }, 20},
        {"1 s at scale 0", 0.0f, [] { return Wait::Seconds(0.97); }, -1},
        {"1 s unscaled at scale 0", 0.0f, [] { return Wait::Seconds(0.97, TimeKind::Unscaled); },
         10},
        {"0 s still waits a frame", 1.0f, [] { return Wait::Seconds(0); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before SetTimeScale, because Reset also puts the scale back to 1.
        Time::Reset();
        Time::SetTimeScale(c.scale);
        std::vector<int> frames;
        auto task = RecordAfter(c.wait, &frames);
        Frames(50);
        if (c.resumeFrame < 0) {
            EXPECT_EQ(frames, (std::vector<int>{0}));
            EXPECT_FALSE(task.IsCompleted());
            // Ends the task that would wait forever, so the pending count below holds for this
            // branch too.
            TaskScheduler::Reset();
            EXPECT_EQ(task.Status(), TaskStatus::Canceled);
        } else {
            EXPECT_EQ(frames, (std::vector<int>{0, c.resumeFrame}));
            EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
        }
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    }
}

TEST_F(WaitTest, FramesCountsFromCreation) {
    // Starts far from frame 0: a wait that compared 10 with the absolute frame number would resume
    // too early.
    Frames(100);
    std::vector<int> frames;
    auto task = RecordAfter([] { return Wait::Frames(10); }, &frames);
    Frames(20);
    EXPECT_EQ(frames, (std::vector<int>{100, 110}));
}

TEST_F(WaitTest, RealMillisecondsFollowsTheWallClock) {
    // Stops game time, which leaves the wall clock as the thing that can end the wait.
    Time::SetTimeScale(0.0f);
    const double start = Time::RealTimeSinceStart();
    double resumedAt = 0;
    auto task = [](double* at) -> Task<> {
        co_await Wait::RealMilliseconds(30);
        *at = Time::RealTimeSinceStart();
    }(&resumedAt);
    Frame();
    EXPECT_FALSE(task.IsCompleted());
    // The bound turns a wait that never ends into a failed check instead of a hang. 200 sleeps of
    // 2 ms leave at least 400 ms for a wait of 30 ms.
    for (int i = 0; i < 200 && !task.IsCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frame();
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_GE(resumedAt - start, 0.030);
}

TEST_F(WaitTest, ConditionWaitsTestAtOnceThenEachFrame) {
    bool open = true;
    int steps = 0;
    auto task = [](bool* open, int* steps) -> Task<> {
        co_await Wait::Until([open] { return *open; });  // already true: no frame passes
        ++*steps;
        co_await Wait::While([open] { return *open; });
        ++*steps;
    }(&open, &steps);
    EXPECT_EQ(steps, 1);
    Frames(3);
    EXPECT_EQ(steps, 1);
    // The change alone resumes nothing; the condition is looked at again in the next frame.
    open = false;
    Frame();
    EXPECT_EQ(steps, 2);
}

TEST_F(WaitTest, ResumptionPointsFollowTheFrameOrder) {
    std::vector<std::string> order;
    // Subscribed before the update stream on purpose of the check: the log must follow the frame's
    // phases and not the order of subscription.
    auto late = Rx::EveryLateUpdate().Subscribe([&](std::int64_t) { order.push_back("late"); });
    auto update = Rx::EveryUpdate().Subscribe([&](std::int64_t) { order.push_back("update"); });
    auto task = [](std::vector<std::string>* order) -> Task<> {
        co_await Wait::NextFrame();
        order->push_back("task");
        co_await Wait::EndOfFrame();
        order->push_back("end of frame");
        // Awaited while the end of frame is being run, so it belongs to the next frame and "next
        // end of frame" comes after a second update and late.
        co_await Wait::EndOfFrame();
        order->push_back("next end of frame");
    }(&order);
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "task", "late", "end of frame", "update",
                                               "late", "next end of frame"}));
}

TEST_F(WaitTest, AThrowingConditionFaultsTheTask) {
    int calls = 0;
    auto task = [](int* calls) -> Task<int> {
        co_await Wait::Until([calls]() -> bool {
            // The first call comes at once when the task starts, the second in the first frame.
            // The throw thus happens in the scheduler's run and must end up in the task, not in
            // the frame loop.
            if (++*calls == 2) {
                throw std::runtime_error("broken condition");
            }
            return false;
        });
        co_return 1;
    }(&calls);
    Frame();
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_THROW(task.GetResult(), std::runtime_error);
}

}  // namespace
}  // namespace engine
