#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/TaskScheduler.h"
#include "engine/base/Time.h"
#include "engine/rx/Observable.h"
#include "engine/rx/TimeKind.h"

namespace engine {

// An awaitable resumed by TaskScheduler once its condition holds. A condition that throws
// raises its error in the awaiting task.
class SchedulerWait {
public:
    SchedulerWait(TaskPhase phase, std::function<bool()> readyNow, std::function<bool()> ready)
        : phase_(phase), readyNow_(std::move(readyNow)), ready_(std::move(ready)) {}

    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) {
        PromiseBase& p = h.promise();
        if (p.CancellationRequested() || TaskScheduler::IsShuttingDown()) {
            return p.Kill();
        }
        try {
            if (readyNow_ && readyNow_()) {
                return h;
            }
        } catch (...) {
            error_ = std::current_exception();
            return h;
        }
        auto wait = TaskScheduler::Add(phase_, ready_, &p, &error_);
        p.ArmSuspension([wait] { TaskScheduler::Remove(wait); });
        return std::noop_coroutine();
    }
    void await_resume() const {
        if (error_) {
            std::rethrow_exception(error_);
        }
    }

private:
    TaskPhase phase_;
    std::function<bool()> readyNow_;
    std::function<bool()> ready_;
    std::exception_ptr error_;
};

// Awaits the next value of a stream; a stream that completes empty raises
// EmptySequenceError, one that goes away raises OperationCanceled. A cancelled awaiter
// unsubscribes.
template <class T>
class NextValueAwaiter {
public:
    explicit NextValueAwaiter(Observable<T> source) : source_(std::move(source)) {}
    ~NextValueAwaiter() { subscription_.Dispose(); }
    NextValueAwaiter(const NextValueAwaiter&) = delete;
    NextValueAwaiter& operator=(const NextValueAwaiter&) = delete;

    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) {
        PromiseBase& p = h.promise();
        if (p.CancellationRequested()) {
            return p.Kill();
        }
        TaskCompletionSource<T> source;
        task_ = source.GetTask();
        auto subscription = subscription_;
        subscription_.Set(source_.Subscribe(MakeObserver<T>(
            [source, subscription](const T& value) {
                subscription.Dispose();
                source.TrySetResult(value);
            },
            [source, subscription](std::exception_ptr error) {
                subscription.Dispose();
                source.TrySetException(error);
            },
            [source] { source.TrySetException(std::make_exception_ptr(EmptySequenceError())); })));
        return task_detail::SuspendOnState(*task_.State(), p, h,
                                           [subscription] { subscription.Dispose(); });
    }
    T await_resume() { return std::move(task_).GetResult(); }

private:
    // The awaiter keeps only the task; the completion source lives in the subscription, so a
    // stream that goes away ends the wait.
    Observable<T> source_;
    SingleAssignmentDisposable subscription_;
    Task<T> task_;
};

// The awaitables a task uses to wait on the frame loop.
class Wait {
public:
    // Resumes at the next frame's update run.
    static SchedulerWait NextFrame() {
        const int frame = Time::FrameCount();
        return SchedulerWait(TaskPhase::Update, nullptr,
                             [frame] { return Time::FrameCount() > frame; });
    }
    // Resumes in the first frame whose number is at least now + frames; 0 goes on at once.
    static SchedulerWait Frames(int frames) {
        const int target = Time::FrameCount() + frames;
        return SchedulerWait(
            TaskPhase::Update, [target] { return Time::FrameCount() >= target; },
            [target] { return Time::FrameCount() >= target; });
    }
    // Resumes once `seconds` of game time (or unscaled time) have passed, in a later frame:
    // at time scale 0.5 one second takes two seconds of frames, at 0 it never ends.
    static SchedulerWait Seconds(double seconds, TimeKind kind = TimeKind::Scaled) {
        const int frame = Time::FrameCount();
        const double due = ClockNow(kind) + seconds;
        return SchedulerWait(TaskPhase::Update, nullptr, [frame, due, kind] {
            return Time::FrameCount() > frame && ClockNow(kind) >= due;
        });
    }
    // Resumes once `milliseconds` of wall-clock time have passed, in a later frame.
    static SchedulerWait RealMilliseconds(int milliseconds) {
        const int frame = Time::FrameCount();
        const double due = Time::RealTimeSinceStart() + milliseconds / 1000.0;
        return SchedulerWait(TaskPhase::Update, nullptr, [frame, due] {
            return Time::FrameCount() > frame && Time::RealTimeSinceStart() >= due;
        });
    }
    // Tests the condition at once, then at each update run; resumes when it holds.
    static SchedulerWait Until(std::function<bool()> condition) {
        return SchedulerWait(TaskPhase::Update, condition, condition);
    }
    static SchedulerWait While(std::function<bool()> condition) {
        auto negated = [condition] { return !condition(); };
        return SchedulerWait(TaskPhase::Update, negated, negated);
    }
    // Resumes at the end-of-frame run of this frame (of the next one when awaited there).
    static SchedulerWait EndOfFrame() {
        return SchedulerWait(TaskPhase::EndOfFrame, nullptr, [] { return true; });
    }

    template <class T>
    static NextValueAwaiter<T> NextValue(Observable<T> source) {
        return NextValueAwaiter<T>(std::move(source));
    }
    template <class S>
    requires requires(const S& s) { s.AsObservable(); }
    static auto NextValue(const S& source) { return NextValue(source.AsObservable()); }
};

}  // namespace engine
