/*
 * Builds sequences out of small linear tweens and callbacks, steps them with Run and checks values
 * and log order at chosen times. Children are added with Append, Join and Insert, after which the
 * sequence owns their timing and drives them itself. The tests follow this timeline through
 * easing, restart and yoyo loops, early kills and a child whose target dies. Steps are mostly
 * 0.125 or 0.25 s, which are exact in binary, so the times in the expectations are reached without
 * drift.
 */
#include "engine/tween/Tweens.h"

#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using SequenceTest = testing::TweenFixture;

// A linear 0 -> 1 tween of `value`, logging its start and completion with `name`.
TweenPtr Track(float& value, float duration, std::vector<std::string>& log, std::string name) {
    // The tween keeps references to value and log, so both must outlive it. The name is copied
    // into the callbacks, which run after this function has returned.
    auto t = Tweens::To([&value] { return value; }, [&value](const float& v) { value = v; }, 1.0f,
                        duration);
    t->SetEase(Ease::Linear)
        .OnStart([&log, name] { log.push_back(name + " start"); })
        .OnComplete([&log, name] { log.push_back(name + " end"); });
    return t;
}

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    std::vector<std::string> log;
    float a = 0, b = 0, c = 0, d = 0;
    auto seq = Tweens::NewSequence();
    // Join shares the start of the item appended last, and AppendInterval moves the end on to
    // 0.75. Insert takes an absolute time, and as d ends at 0.5 it leaves the total length alone.
    seq->Append(Track(a, 0.5f, log, "a"))              // 0.0 .. 0.5
        .Join(Track(b, 0.25f, log, "b"))               // 0.0 .. 0.25
        .AppendInterval(0.25f)                         // 0.5 .. 0.75
        .AppendCallback([&] { log.push_back("cb"); })  // 0.75
        .Append(Track(c, 0.5f, log, "c"))              // 0.75 .. 1.25
        .Insert(0.25f, Track(d, 0.25f, log, "d"))      // 0.25 .. 0.5
        .InsertCallback(0.0f, [&] { log.push_back("cb0"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    bool done = false;
    seq->OnComplete([&] { done = true; });

    // At 0.125 s a has done a quarter of its 0.5 s and b half of its 0.25 s, while d has yet to
    // start.
    Run(0.125f, 0.125f);
    EXPECT_NEAR(a, 0.25f, 1e-5f);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    EXPECT_EQ(d, 0.0f);
    Run(0.25f, 0.125f);  // t = 0.375
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(d, 0.5f, 1e-5f);
    Run(0.5f, 0.125f);  // t = 0.875
    EXPECT_EQ(a, 1.0f);
    // c began at 0.75, so at 0.875 it has played 0.125 of 0.5 s.
    EXPECT_NEAR(c, 0.25f, 1e-5f);
    EXPECT_FALSE(done);
    Run(0.5f, 0.125f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_TRUE(done);
    // Items due at the same moment run in the order they were added: a and b start before cb0, and
    // b ends before d starts.
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "cb0", "b end", "d start",
                                             "a end", "d end", "cb", "c start", "c end"}));
}

TEST_F(SequenceTest, ChildrenAreDrivenOnlyByTheirSequence) {
    float a = 0;
    std::vector<std::string> log;
    auto child = Track(a, 1.0f, log, "a");
    auto seq = Tweens::NewSequence();
    // The child begins at 0.5 s, so after 0.75 s it has played a quarter. Advancing it on its own
    // as well would have given a higher value.
    seq->AppendInterval(0.5f).Append(child);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);  // the sequence alone
    Run(0.75f, 0.25f);
    EXPECT_NEAR(a, 0.25f, 1e-5f);
    seq->Kill();
    // The sequence is its only driver, so killing the sequence has to end the child too.
    EXPECT_FALSE(child->IsActive());
}

TEST_F(SequenceTest, BuildingAfterStartIsRefused) {
    LogCapture capture;
    float a = 0, b = 0;
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence();
    seq->Append(Track(a, 0.5f, log, "a"));
    Run(0.1f);
    // The running sequence refuses the new child with a log entry and keeps its length of 0.5 s.
    seq->Append(Track(b, 0.5f, log, "b"));
    EXPECT_TRUE(capture.Contains("the sequence has already started"));
    EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
    auto other = Tweens::NewSequence();
    // A started sequence can't be nested in another one either, and the refusal is again logged
    // rather than thrown.
    other->Append(seq);
    EXPECT_TRUE(capture.Contains("has started, is killed or is in a sequence"));
}

TEST_F(SequenceTest, SequenceEaseRemapsItsWholeTimeline) {
    float a = 0;
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence();
    // The child is linear, so a shows the eased timeline position directly: halfway through,
    // OutCubic puts it at 0.875.
    seq->Append(Track(a, 1.0f, log, "a")).SetEase(Ease::OutCubic);
    Run(0.5f, 0.25f);
    EXPECT_NEAR(a, Evaluate(Ease::OutCubic, 0.5f), 1e-5f);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
    float a = 0;
    int calls = 0;
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence();
    // One pass waits until 0.5 s, plays a until 1.0 s and then makes the call, so the count tells
    // how many passes have ended.
    seq->AppendInterval(0.5f).Append(Track(a, 0.5f, log, "a")).AppendCallback([&] { ++calls; });
    seq->SetLoops(2, LoopType::Restart);
    Run(1.25f, 0.25f);  // second loop, in the interval
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a, 0.0f);  // rewound to its start value
    // The total is now 1.75 s, which is 0.75 s into the second pass.
    Run(0.5f, 0.25f);    // second loop, halfway through `a`
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    Run(0.25f, 0.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float a = 0, b = 0;
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence();
    seq->Append(Track(a, 0.5f, log, "a")).Append(Track(b, 0.5f, log, "b"));
    seq->SetLoops(2, LoopType::Yoyo);
    // At 1.25 s the playhead has turned at 1.0 and is back at 0.75, inside b.
    Run(1.25f, 0.25f);  // coming back: b is half way down, a untouched
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    EXPECT_EQ(a, 1.0f);
    // At 1.75 s the playhead stands at 0.25: b is fully undone and a is half undone.
    Run(0.5f, 0.25f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    Run(0.25f, 0.25f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(SequenceTest, ChildLoopsPlayInsideTheTimeline) {
    // A hop up and back down (two yoyo legs) joined with a spin of two restarting turns.
    float height = 0, angle = 0;
    bool spun = false;
    auto hop = Tweens::To([&] { return height; }, [&](const float& v) { height = v; }, 3.0f, 0.5f);
    // Two legs of 0.5 s make the child 1.0 s long, and the sequence counts that whole length.
    hop->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    auto spin = Tweens::To([&] { return angle; }, [&](const float& v) { angle = v; }, 360.0f, 0.5f);
    spin->SetEase(Ease::Linear).SetLoops(2, LoopType::Restart).OnComplete([&] { spun = true; });
    auto seq = Tweens::NewSequence();
    seq->Append(hop).Join(spin);
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
    // Both children are halfway through their second loop: the hop is falling from 3 to 0, and the
    // spin has started again from 0 towards 360.
    Run(0.75f, 0.25f);
    EXPECT_NEAR(height, 1.5f, 1e-4f);
    EXPECT_NEAR(angle, 180.0f, 1e-3f);
    Run(0.25f, 0.25f);
    EXPECT_EQ(height, 0.0f);
    // The finished spin stays at the end of its last turn instead of being rewound to 0.
    EXPECT_EQ(angle, 360.0f);
    EXPECT_TRUE(spun);
}

TEST_F(SequenceTest, KillWithCompletionRunsTheRestOfTheTimeline) {
    float a = 0, b = 0;
    int calls = 0;
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence();
    seq->Append(Track(a, 1.0f, log, "a")).AppendCallback([&] { ++calls; });
    seq->Append(Track(b, 1.0f, log, "b"));
    Run(0.5f, 0.25f);
    // Only half of a has played. Completing must finish it, make the pending call once and also
    // run b, which had not started.
    seq->Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, ChildWithADeadTargetIsSkippedAndTheRestPlaysOn) {
    bool alive = true;
    int deadWrites = 0;
    float other = 0;
    std::vector<std::string> log;
    auto child = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) {
        if (!alive)
            ++deadWrites;
    });
    // The link is a check on the target. Once it returns false the child is ended without another
    // write, which deadWrites would reveal.
    child->SetLink([&] { return alive; });
    auto seq = Tweens::NewSequence();
    seq->Append(child).Join(Track(other, 1.0f, log, "other"));
    Run(0.25f, 0.25f);
    alive = false;
    // The other child needs 0.75 s more, so its end value shows that the dead child didn't stop
    // the timeline.
    Run(1.0f, 0.25f);
    EXPECT_EQ(deadWrites, 0);
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(other, 1.0f);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(SequenceTest, EmptySequenceWithOnlyACallbackRunsItOnItsFirstFrame) {
    int calls = 0;
    auto seq = Tweens::NewSequence();
    seq->AppendCallback([&] { ++calls; });
    // The sequence has no length, so an update that moves no time is enough to start it, make the
    // call and complete it.
    Tweens::Update(0.0f, 0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seq->IsComplete());
}

}  // namespace
}  // namespace engine
