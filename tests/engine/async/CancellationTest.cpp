/*
 * Checks how coroutine tasks end when a CancellationToken they were given is cancelled. Routine is
 * the main subject: it logs its progress and holds a Probe, whose destructor shows when the
 * coroutine frame is freed. The tests cancel through a token source, a Lifetime or a disposable,
 * then read the log, the freed count and the task status. Frames are stepped by hand, so whatever
 * a test sees right after a cancel happened inside the cancelling call.
 */
#include <string>
#include <vector>

#include "tests/engine/async/AsyncFixture.h"

namespace engine {
namespace {

using CancellationTest = AsyncFixture;

// The body never looks at the token: taking it as a parameter is what binds the task to it. The
// two pointers are kept across waits, so their targets must outlive the coroutine.
Task<> Routine(CancellationToken token, std::vector<std::string>* log, int* freed) {
    // Lives in the coroutine frame across both waits, so it is destroyed with the frame and not at
    // a suspension.
    Probe probe(freed);
    log->push_back("start");
    co_await Wait::Frames(2);
    log->push_back("after 2 frames");
    co_await Wait::Seconds(10);
    log->push_back("after 10 s");  // never reached in these tests
}

TEST_F(CancellationTest, CancelledRoutineNeverResumesAndFreesItsFrame) {
    struct Case {
        const char* name;
        int cancelAfterFrames;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"before the first wait ends", 1, {"start"}},
        {"during the second wait", 5, {"start", "after 2 frames"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each row puts the clock back itself.
        Time::Reset();
        CancellationTokenSource stop;
        std::vector<std::string> log;
        int freed = 0;
        auto task = Routine(stop.Token(), &log, &freed);
        Frames(c.cancelAfterFrames);
        stop.Cancel();
        EXPECT_EQ(freed, 1) << "the frame's locals are destroyed at the cancel";
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
        // 200 frames of 0.1 s are 20 s, longer than both waits, so a leftover resumption would
        // reach the log.
        Frames(200);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    }
}

TEST_F(CancellationTest, ParentBoundToTheSameTokenEndsWithoutResuming) {
    CancellationTokenSource stop;
    std::vector<std::string> log;
    int freed = 0;
    // The lambda object dies at the end of this statement while its coroutine lives on. It
    // therefore captures nothing and takes all it needs as parameters, which the coroutine frame
    // keeps.
    auto sameToken = [](CancellationToken token, std::vector<std::string>* log,
                        int* freed) -> Task<> {
        co_await Routine(token, log, freed);
        log->push_back("parent resumed");
    }(stop.Token(), &log, &freed);
    auto catching = [](CancellationToken token, std::vector<std::string>* log,
                       int* freed) -> Task<> {
        // The parent is bound to the token as well, so it is ended itself and no exception is
        // delivered to this handler.
        try {
            co_await Routine(token, log, freed);
        } catch (const OperationCanceled&) {
            log->push_back("a bound parent's catch never runs");
        }
    }(stop.Token(), &log, &freed);
    Frame();
    stop.Cancel();
    EXPECT_EQ(sameToken.Status(), TaskStatus::Canceled);
    EXPECT_EQ(catching.Status(), TaskStatus::Canceled);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start"}));
}

Task<> Child(CancellationToken token, std::vector<std::string>* log) {
    co_await Wait::Frames(5);
    log->push_back("child done");
}

// The parent is not bound to the child's token: it takes it only as a value to pass on.
struct ChildToken {
    // The wrapper matters: as a direct parameter the token would bind the parent too, and its
    // catch would not run.
    CancellationToken token;
};

Task<> ParentOf(ChildToken child, std::vector<std::string>* log) {
    try {
        co_await Child(child.token, log);
    } catch (const OperationCanceled&) {
        log->push_back("parent saw cancellation");
    }
    log->push_back("parent goes on");
}

TEST_F(CancellationTest, ParentNotBoundToTheChildsTokenGetsOperationCanceled) {
    CancellationTokenSource childStop;
    std::vector<std::string> log;
    auto parent = ParentOf(ChildToken{childStop.Token()}, &log);
    Frame();
    childStop.Cancel();
    // No frame runs after the cancel, so the exception reached the parent inside Cancel.
    EXPECT_EQ(log, (std::vector<std::string>{"parent saw cancellation", "parent goes on"}));
    EXPECT_EQ(parent.Status(), TaskStatus::Succeeded);
}

TEST_F(CancellationTest, CancelFromInsideTheBodyEndsItAtTheNextAwait) {
    CancellationTokenSource stop;
    std::vector<std::string> log;
    // The source is passed by value, yet cancelling the copy ends a task bound to the original's
    // token: copies share one cancel state.
    auto task = [](CancellationToken token, CancellationTokenSource stop,
                   std::vector<std::string>* log) -> Task<> {
        co_await Wait::NextFrame();
        stop.Cancel();
        log->push_back("rest of this step runs");
        // A wait of 0 frames would otherwise go on at once, so this shows that the await itself
        // checks for cancellation.
        co_await Wait::Frames(0);
        log->push_back("never");
    }(stop.Token(), stop, &log);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"rest of this step runs"}));
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

TEST_F(CancellationTest, ComponentLifetimeCancelsOwnedRoutines) {
    struct Case {
        const char* name;
        bool destroyInsteadOfDisable;
    };
    for (const Case& c : {Case{"disable", false}, Case{"destroy", true}}) {
        SCOPED_TRACE(c.name);
        Lifetime lifetime;
        std::vector<std::string> log;
        int freed = 0;
        auto routine = Routine(CancelOnDisableOrDestroy(lifetime), &log, &freed);
        auto survivor = Routine(CancelOnDestroy(lifetime), &log, &freed);
        Frame();
        if (c.destroyInsteadOfDisable) {
            lifetime.NotifyDestroyed();
            EXPECT_EQ(survivor.Status(), TaskStatus::Canceled);
        } else {
            lifetime.NotifyDisabled();
            EXPECT_EQ(survivor.Status(), TaskStatus::Pending);
        }
        EXPECT_EQ(routine.Status(), TaskStatus::Canceled);
        // After a disable the survivor is still waiting; the reset frees it, so both rows end with
        // two freed frames.
        TaskScheduler::Reset();
        EXPECT_EQ(freed, 2);
    }
}

TEST_F(CancellationTest, StopHandleOwnedByACompositeCancelsOnDispose) {
    CompositeDisposable owned;
    CancellationTokenSource stop;
    stop.AsDisposable().AddTo(owned);
    std::vector<std::string> log;
    int freed = 0;
    auto task = Routine(stop.Token(), &log, &freed);
    owned.Dispose();
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    EXPECT_EQ(freed, 1);
}

}  // namespace
}  // namespace engine
