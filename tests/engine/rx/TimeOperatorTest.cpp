/*
 * Checks operators and sources that depend on frames or game time by stepping the clock by hand,
 * mostly at 0.1 s a frame. Output is recorded with Time::FrameCount(), so expectations name the
 * exact frame in which something happens. The order inside a frame matters: the clock moves first,
 * then values are pushed, then the update signal lets waiting operators release theirs. Tests that
 * need a push in the middle of a frame call these steps one by one instead of using Frame().
 */
#include <string>
#include <vector>

#include "tests/engine/rx/RxFixture.h"

namespace engine {
namespace {

using TimeOperatorTest = RxFixture;

// A case pushes a value in the listed frames (after the clock has moved to that frame, before
// its update signal, as input events do) and lists the frames in which values come out.
struct FrameCase {
    const char* name;
    std::function<Observable<int>(Observable<int>)> apply;
    // A frame listed twice pushes twice within that frame, which shows whether an operator drops
    // or keeps the second value.
    std::vector<int> pushFrames;
    std::vector<int> expectedFrames;
};

TEST_F(TimeOperatorTest, FrameAndTimeOperators) {
    // The time limits lie between frame times, so rounding can't shift a result by a frame. With
    // 0.45 s, a pass at 0.1 s blocks until 0.55 s: frames 3 and 5 are dropped and frame 6 passes.
    // With 0.25 s, a value from 0.1 s is due at 0.35 s and comes out in frame 4.
    const std::vector<FrameCase> cases = {
        // 15 frames after a pass are dropped; frame 1 + 16 passes.
        {"throttle first 15 frames",
         [](auto s) { return s.ThrottleFirstFrame(15); },
         {1, 1, 2, 16, 17, 18},
         {1, 17}},
        {"throttle first 0 frames",
         [](auto s) { return s.ThrottleFirstFrame(0); },
         {1, 1, 2},
         {1, 2}},
        {"delay 2 frames", [](auto s) { return s.DelayFrame(2); }, {1, 1, 4}, {3, 3, 6}},
        {"delay 0 frames", [](auto s) { return s.DelayFrame(0); }, {2}, {2}},
        // 0.1 s per frame: frame n is at n/10 s of game time.
        {"throttle first 0.5 s",
         [](auto s) { return s.ThrottleFirst(0.45); },
         {1, 3, 5, 6, 9},
         {1, 6}},
        {"delay 0.3 s", [](auto s) { return s.Delay(0.25); }, {1, 2}, {4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets once per test, not per row, so each row has to restart the clock and
        // streams itself to count from frame 1.
        Time::Reset();
        FrameStreams::Reset();
        Subject<int> source;
        std::vector<int> outFrames;
        auto sub = c.apply(source.AsObservable()).Subscribe([&](int) {
            outFrames.push_back(Time::FrameCount());
        });
        for (int frame = 1; frame <= 20; ++frame) {
            Time::AdvanceFrame(0.1f);
            for (int f : c.pushFrames) {
                if (f == frame) {
                    source.OnNext(frame);
                }
            }
            // The signal comes after the pushes, so a wait of zero frames can still deliver within
            // the same frame.
            FrameStreams::EmitUpdate();
        }
        EXPECT_EQ(outFrames, c.expectedFrames);
        sub.Dispose();
        // Disposing the chain must also release its hold on the update signal, or it would leak
        // into later frames.
        EXPECT_EQ(FrameStreams::SubscriberCount(FrameKind::Update), 0u);
    }
}

TEST_F(TimeOperatorTest, DelayedCompletionComesAfterTheDelayedValues) {
    Subject<int> source;
    std::vector<std::string> heard;
    source.AsObservable().DelayFrame(1).Subscribe(
        [&](int v) {
            heard.push_back(std::to_string(v) + "@" + std::to_string(Time::FrameCount()));
        },
        {}, [&] { heard.push_back("done@" + std::to_string(Time::FrameCount())); });
    // Frame 1 is stepped by hand so that the push falls between the clock and the update signal.
    // That update must not release the value yet; the one in frame 2 releases 5 first and the
    // completion after it.
    Time::AdvanceFrame(0.1f);
    source.OnNext(5);
    source.OnCompleted();
    FrameStreams::EmitUpdate();
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"5@2", "done@2"}));
    EXPECT_EQ(FrameStreams::SubscriberCount(FrameKind::Update), 0u);
}

TEST_F(TimeOperatorTest, TimeoutFailsOnlyWhenTheGapIsTooLong) {
    Subject<int> events;
    std::vector<std::string> heard;
    events.AsObservable().Timeout(1.0).Subscribe(
        [&](int v) { heard.push_back(std::to_string(v)); },
        [&](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const TimeoutError&) {
                heard.push_back("timeout@" + std::to_string(Time::FrameCount()));
            }
        });
    Frames(8);  // 0.8 s
    events.OnNext(1);
    Frames(8);  // 0.8 s after the value: still fine
    events.OnNext(2);
    // The last value came in frame 16, at 1.6 s, so the 1.0 s limit runs out at 2.6 s, in frame
    // 26. These frames run on to 28, so the 3 below arrives after the stream has failed.
    Frames(12);
    events.OnNext(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "2", "timeout@26"}));
    EXPECT_FALSE(events.HasObservers());
}

TEST_F(TimeOperatorTest, TimerFollowsTheTimeScaleUnlessUnscaled) {
    struct Case {
        float scale;
        TimeKind kind;
        int expectedFrame;  // 0: never within 40 frames
    };
    const std::vector<Case> cases = {{1.0f, TimeKind::Scaled, 10},
                                     {0.5f, TimeKind::Scaled, 20},
                                     {0.0f, TimeKind::Scaled, 0},
                                     {0.0f, TimeKind::Unscaled, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Time::Reset();
        FrameStreams::Reset();
        Time::SetTimeScale(c.scale);
        // Frames count from 1, so 0 can stand for a timer that has not fired.
        int firedAt = 0;
        bool done = false;
        // At full scale 0.97 s is first passed in frame 10, at 1.0 s. At half scale frame 19 is
        // only at 0.95 s, so it fires in frame 20.
        Rx::Timer(0.97, c.kind)
            .Subscribe([&](std::int64_t) { firedAt = Time::FrameCount(); }, {},
                       [&] { done = true; });
        Frames(40);
        EXPECT_EQ(firedAt, c.expectedFrame);
        EXPECT_EQ(done, c.expectedFrame != 0);
    }
}

TEST_F(TimeOperatorTest, IntervalTicksEveryPeriodUntilDisposed) {
    std::vector<std::string> ticks;
    // Ticks are due at multiples of the period: 0.95, 1.90 and 2.85 s, hence frames 10, 19 and 29.
    // Counting each period from the frame of the last tick would drift to 20 and 30.
    auto sub = Rx::Interval(0.95).Subscribe([&](std::int64_t n) {
        ticks.push_back(std::to_string(n) + "@" + std::to_string(Time::FrameCount()));
    });
    Frames(30);
    sub.Dispose();
    Frames(20);
    EXPECT_EQ(ticks, (std::vector<std::string>{"0@10", "1@19", "2@29"}));
}

TEST_F(TimeOperatorTest, TimerFrameFiresAfterFrames) {
    int firedAt = 0;
    // A repeated firing would overwrite firedAt with a later frame, so the final 3 also shows that
    // it fired once.
    Rx::TimerFrame(3).Subscribe([&](std::int64_t) { firedAt = Time::FrameCount(); });
    Frames(5);
    EXPECT_EQ(firedAt, 3);
}

}  // namespace
}  // namespace engine
