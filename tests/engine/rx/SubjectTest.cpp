/*
 * Checks the building blocks that the reactive operators rest on: subjects, properties,
 * disposables, lifetimes and the per-frame streams. Handlers append to a local list or counter,
 * and the final comparison proves both who was called and in what order. Observer and subscriber
 * counts back this up by showing that ended subscriptions are really removed. Frame streams are
 * shared static state, so the fixture resets them and the clock around each test.
 */
#include <string>
#include <vector>

#include "engine/data/Log.h"
#include "tests/engine/rx/RxFixture.h"

namespace engine {
namespace {

using SubjectTest = RxFixture;

TEST_F(SubjectTest, SubscribersHearValuesInSubscriptionOrder) {
    Subject<int> subject;
    std::vector<std::string> heard;
    for (const char* name : {"a", "b", "c"}) {
        // The name is captured by value because the loop variable is gone by the time a value is
        // sent.
        subject.Subscribe([&heard, name](int v) { heard.push_back(name + std::to_string(v)); });
    }
    subject.OnNext(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1"}));
}

TEST_F(SubjectTest, ChangesDuringANoticeAreSafe) {
    Subject<int> subject;
    std::vector<std::string> heard;
    // Both handles are declared ahead of the subscriptions so that the first handler can capture
    // them by reference and find them filled in when it runs.
    Disposable second;
    Disposable self;
    // The first unsubscribes the second and itself and subscribes a newcomer mid-notice.
    self = subject.Subscribe([&](int v) {
        heard.push_back("first" + std::to_string(v));
        second.Dispose();
        self.Dispose();
        // A subscriber added during a notice must not receive the value being delivered, so "late"
        // first hears 2.
        subject.Subscribe([&](int w) { heard.push_back("late" + std::to_string(w)); });
    });
    second = subject.Subscribe([&](int v) { heard.push_back("second" + std::to_string(v)); });
    subject.Subscribe([&](int v) { heard.push_back("third" + std::to_string(v)); });

    subject.OnNext(1);
    // The second was disposed before its turn and hears nothing, yet the third is still reached
    // although the list changed under the running notice.
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "third1"}));
    heard.clear();
    subject.OnNext(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"third2", "late2"}));
    EXPECT_EQ(subject.ObserverCount(), 2u);
}

TEST_F(SubjectTest, FinishedSubjectTellsLateSubscribersAndIgnoresValues) {
    Subject<int> subject;
    int completions = 0;
    std::vector<int> values;
    subject.Subscribe([&](int v) { values.push_back(v); }, {}, [&] { ++completions; });
    subject.OnCompleted();
    // A value sent after completion is dropped without an error.
    subject.OnNext(5);
    // Subscribing to a finished subject delivers the completion at once, which brings the count to
    // 2, and no observer is kept.
    subject.Subscribe([&](int v) { values.push_back(v); }, {}, [&] { ++completions; });
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(SubjectTest, ErrorWithoutHandlerIsRaisedAtTheSender) {
    Subject<int> subject;
    // With no error handler given, the error travels back out of OnError to its caller.
    subject.Subscribe([](int) {});
    EXPECT_THROW(subject.OnError(std::make_exception_ptr(std::runtime_error("boom"))),
                 std::runtime_error);
}

TEST_F(SubjectTest, ReactivePropertyNoticesCurrentValueChangesAndForcedWrites) {
    ReactiveProperty<int> money(10);
    std::vector<int> seen;
    auto sub = money.Subscribe([&](int v) { seen.push_back(v); });
    // Only three calls reach the handler: 10 on subscribing, 20 on the change, and 20 again on the
    // forced write. The equal writes of 10 and 20 are silent.
    money.SetValue(10);
    money.SetValue(20);
    money.SetValue(20);
    money.SetValueAndForceNotify(20);
    sub.Dispose();
    // The write after disposal still changes the stored value, though nobody is told.
    money.SetValue(30);
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 20}));
    EXPECT_EQ(money.Value(), 30);
    EXPECT_EQ(money.ObserverCount(), 0u);
}

TEST_F(SubjectTest, ChangesOnlyObservationSkipsTheCurrentValue) {
    ReactiveProperty<bool> paused(false);
    std::vector<bool> seen;
    // A property sends its current value on subscribing, so skipping one notice leaves only later
    // changes.
    paused.AsObservable().Skip(1).Subscribe([&](bool v) { seen.push_back(v); });
    paused.SetValue(true);
    paused.SetValue(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(SubjectTest, DisposablesEndTogetherAndLateAdditionsEndAtOnce) {
    int ended = 0;
    CompositeDisposable composite;
    Disposable::Create([&] { ++ended; }).AddTo(composite);
    Disposable::Create([&] { ++ended; }).AddTo(composite);
    EXPECT_EQ(composite.Count(), 2u);
    composite.Dispose();
    EXPECT_EQ(ended, 2);
    // The composite has already ended, so a late addition is disposed on the spot instead of being
    // stored.
    Disposable::Create([&] { ++ended; }).AddTo(composite);
    EXPECT_EQ(ended, 3);

    SerialDisposable serial;
    serial.Set(Disposable::Create([&] { ended += 10; }));
    // Setting a new disposable ends the one held before: 3 + 10 = 13. The new one runs only when
    // the serial itself is disposed, giving 113.
    serial.Set(Disposable::Create([&] { ended += 100; }));
    EXPECT_EQ(ended, 13);
    serial.Dispose();
    EXPECT_EQ(ended, 113);

    SingleAssignmentDisposable slot;
    slot.Dispose();
    // The slot was disposed while empty, so whatever is put in later ends immediately: 113 + 1000
    // = 1113.
    slot.Set(Disposable::Create([&] { ended += 1000; }));
    EXPECT_EQ(ended, 1113);
}

// A stand-in for a component: owns a lifetime that ends its subscriptions.
struct FakeComponent {
    Lifetime lifetime;
    Lifetime& GetLifetime() { return lifetime; }
};

TEST_F(SubjectTest, LifetimeEndsSubscriptionsAndTakeUntilOnDestroyAndDisable) {
    Subject<int> clicks;
    std::vector<std::string> heard;
    {
        FakeComponent view;
        clicks.Subscribe([&](int v) { heard.push_back("owned" + std::to_string(v)); }).AddTo(view);
        // Each guarded stream completes on its own signal, so disabling ends this one while the
        // owned and destroy-bound subscriptions still hear 2.
        TakeUntilDisable(clicks.AsObservable(), view.lifetime)
            .Subscribe([&](int v) { heard.push_back("enabled" + std::to_string(v)); }, {},
                       [&] { heard.push_back("disabled"); });
        TakeUntilDestroy(clicks.AsObservable(), view.lifetime)
            .Subscribe([&](int v) { heard.push_back("alive" + std::to_string(v)); }, {},
                       [&] { heard.push_back("destroyed"); });
        clicks.OnNext(1);
        view.lifetime.NotifyDisabled();
        clicks.OnNext(2);
        // Destruction ends the owned subscription silently, whereas the guarded stream reports its
        // completion. Nothing is left to hear 3.
        view.lifetime.NotifyDestroyed();
        clicks.OnNext(3);

        // Subscribing after destruction ends at once.
        TakeUntilDestroy(clicks.AsObservable(), view.lifetime).Subscribe([&](int v) {
            heard.push_back("late" + std::to_string(v));
        });
        clicks.OnNext(4);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"owned1", "enabled1", "alive1", "disabled", "owned2",
                                               "alive2", "destroyed"}));
    EXPECT_EQ(clicks.ObserverCount(), 0u);
}

TEST_F(SubjectTest, FrameStreamsRunInOrderAndAFaultingSubscriberIsLoggedAndDropped) {
    std::vector<std::string> heard;
    // Late is subscribed before update on purpose of the check: the expected order follows the
    // phases of a frame, not the order of subscribing.
    Rx::EveryFixedUpdate().Subscribe(
        [&](std::int64_t n) { heard.push_back("fixed" + std::to_string(n)); });
    Rx::EveryLateUpdate().Subscribe(
        [&](std::int64_t n) { heard.push_back("late" + std::to_string(n)); });
    // This handler throws in the first frame and is removed, so two frames give one log entry. The
    // update subscriber after it still runs in both frames.
    Rx::EveryUpdate().Subscribe(
        [&](std::int64_t) -> void { throw std::runtime_error("bad handler"); });
    Rx::EveryUpdate().Subscribe(
        [&](std::int64_t n) { heard.push_back("update" + std::to_string(n)); });
    LogCapture log;
    Frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed0", "update0", "late0", "fixed1", "update1",
                                               "late1"}));
    EXPECT_EQ(log.Count("bad handler"), 1u);
    EXPECT_EQ(FrameStreams::SubscriberCount(FrameKind::Update), 1u);
}

TEST_F(SubjectTest, ObserveEveryValueChangedPollsEachFrame) {
    int status = 0;
    std::vector<int> seen;
    auto sub = Rx::ObserveEveryValueChanged([&] { return status; }).Subscribe([&](int v) {
        seen.push_back(v);
    });
    Frame();
    status = 2;
    Frame();
    // The value is still 2 in this frame, so the poll reports nothing.
    Frame();
    status = 3;
    // Disposal comes before the next poll, so the change to 3 is never seen and the update stream
    // loses its subscriber.
    sub.Dispose();
    Frame();
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(FrameStreams::SubscriberCount(FrameKind::Update), 0u);
}

}  // namespace
}  // namespace engine
