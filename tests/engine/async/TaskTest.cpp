/*
 * Follows tasks from start to finish: a task runs at once up to its first wait, hands its value or
 * exception to whoever awaits it, and has a fault logged when it was forgotten. Answer and Failing
 * are the children, both ending after a one-frame wait, one with a value and one with a throw. The
 * later tests await a completion source or a reactive stream and check that the waiter resumes
 * inside the call that delivers the event.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/Log.h"
#include "tests/engine/async/AsyncFixture.h"

namespace engine {
namespace {

using TaskTest = AsyncFixture;

Task<int> Answer() {
    co_await Wait::NextFrame();
    co_return 42;
}

// Throws after a suspension, so the error has to travel through the task and cannot come straight
// out of the call that made it.
Task<int> Failing(const char* message) {
    co_await Wait::NextFrame();
    throw std::runtime_error(message);
}

TEST_F(TaskTest, StartsAtOnceAndAwaitingGivesValueOrError) {
    std::vector<std::string> log;
    auto task = [](std::vector<std::string>* log) -> Task<int> {
        log->push_back("started");
        int value = co_await Answer();
        log->push_back("value " + std::to_string(value));
        try {
            co_await Failing("child failed");
        } catch (const std::runtime_error& e) {
            log->push_back(std::string("caught ") + e.what());
        }
        co_return value + 1;
    }(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"started"}));
    // The children run one after the other and wait a frame each, so a single frame would not be
    // enough.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"started", "value 42", "caught child failed"}));
    EXPECT_EQ(task.GetResult(), 43);
}

TEST_F(TaskTest, ForgetLogsOnlyAFaultedTask) {
    LogCapture capture;
    Failing("forgotten failure").Forget();
    Answer().Forget();
    CancellationTokenSource stop;
    // An unnamed token parameter is enough to bind the task, which the cancel below then ends in
    // the middle of its wait.
    [](CancellationToken) -> Task<> { co_await Wait::Frames(5); }(stop.Token()).Forget();
    Frame();
    stop.Cancel();
    Frames(5);
    EXPECT_EQ(capture.Count("forgotten failure"), 1u);
    // One line in total proves that the finished and the cancelled task logged nothing. It is an
    // ASSERT because the next check indexes the first line.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].type, LogType::Exception);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

TEST_F(TaskTest, AwaitedFaultIsNotLoggedAgain) {
    LogCapture capture;
    auto outer = []() -> Task<> {
        try {
            co_await Failing("handled");
        } catch (const std::exception&) {
        }
    }();
    Frames(2);
    EXPECT_EQ(outer.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(capture.Count("handled"), 0u);
}

TEST_F(TaskTest, CompletionSourceAdaptsCallbacks) {
    struct Case {
        const char* name;
        std::function<void(TaskCompletionSource<int>&)> complete;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"result",
         [](auto& s) {
             // The first completion wins: 7 is delivered and the later 8 is ignored.
             s.TrySetResult(7);
             s.TrySetResult(8);
         },
         "value 7"},
        {"error",
         [](auto& s) {
             s.TrySetException(std::make_exception_ptr(std::runtime_error("http 500")));
         },
         "error http 500"},
        {"cancel", [](auto& s) { s.TrySetCanceled(); }, "canceled"},
        {"source dropped", [](auto& s) { s = TaskCompletionSource<int>(); }, "canceled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<TaskCompletionSource<int>>();
        std::string outcome;
        auto waiter = [](Task<int> reply, std::string* outcome) -> Task<> {
            try {
                *outcome = "value " + std::to_string(co_await reply);
            } catch (const OperationCanceled&) {
                *outcome = "canceled";
            } catch (const std::exception& e) {
                *outcome = std::string("error ") + e.what();
            }
        }(source->GetTask(), &outcome);
        EXPECT_TRUE(outcome.empty());
        // In the last row this call replaces the source with a fresh one. The task of the
        // abandoned source then ends as canceled, so its waiter is not left hanging.
        c.complete(*source);
        // No frame has run since the completion, so the waiter resumed inside it.
        EXPECT_EQ(outcome, c.expected);
        EXPECT_TRUE(waiter.IsCompleted());
    }
}

TEST_F(TaskTest, AwaitNextValueOfAStream) {
    Subject<int> clicks;
    ReactiveProperty<int> rank(16);
    std::vector<std::string> log;
    auto task = [](Subject<int>* clicks, ReactiveProperty<int>* rank,
                   std::vector<std::string>* log) -> Task<> {
        // A ReactiveProperty answers with its current value, so this await is over before the
        // creating call returns. The plain Subject below has no value to give until the next
        // OnNext.
        log->push_back("rank " + std::to_string(co_await Wait::NextValue(*rank)));
        log->push_back("click " + std::to_string(co_await Wait::NextValue(*clicks)));
        try {
            // The stream completes without another value, and the await reports that as
            // EmptySequenceError.
            co_await Wait::NextValue(*clicks);
        } catch (const EmptySequenceError&) {
            log->push_back("clicks ended");
        }
    }(&clicks, &rank, &log);
    EXPECT_EQ(log, (std::vector<std::string>{"rank 16"}));
    // The task resumes inside OnNext and is already waiting again when OnCompleted arrives. If it
    // resumed a frame later, it would miss the completion.
    clicks.OnNext(3);
    clicks.OnCompleted();
    EXPECT_EQ(log, (std::vector<std::string>{"rank 16", "click 3", "clicks ended"}));
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
}

TEST_F(TaskTest, CancelledStreamAwaitUnsubscribes) {
    Subject<int> clicks;
    CancellationTokenSource stop;
    auto task = [](CancellationToken, Subject<int>* clicks) -> Task<> {
        co_await Wait::NextValue(*clicks);
    }(stop.Token(), &clicks);
    EXPECT_TRUE(clicks.HasObservers());
    stop.Cancel();
    // The subscription must go with the coroutine, or the subject would later call into a frame
    // that is gone.
    EXPECT_FALSE(clicks.HasObservers());
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

}  // namespace
}  // namespace engine
