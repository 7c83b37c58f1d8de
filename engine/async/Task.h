#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/CancellationToken.h"
#include "engine/rx/Disposable.h"

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

class PromiseBase;

// What a task leaves behind: its status, its error or value, and who awaits it. Shared by the
// task handles and the running frame, so a frame is freed as soon as its body ends or is
// cancelled, whoever still holds a handle.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // A fault that nobody awaited or read is logged here, when the last handle lets go.
    virtual ~TaskStateBase();

    TaskStatus status = TaskStatus::Pending;
    std::exception_ptr error;
    bool errorObserved = false;
    PromiseBase* awaiter = nullptr;

    bool IsDone() const { return status != TaskStatus::Pending; }
    // Once the status is final: the frame that should run next (the awaiter, or nothing).
    std::coroutine_handle<> TakeContinuation();
    void ResumeContinuation() { TakeContinuation().resume(); }
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

// The part of a task's promise that cancellation and the awaitables work with.
//
// A coroutine that takes a `CancellationToken` parameter is bound to that token (the first
// one). Once it is cancelled the task's body never runs again: if the task is suspended its
// frame is destroyed at once (locals' destructors run), and if it is running it is destroyed
// at its next co_await. Its status becomes Canceled; a task awaiting it is resumed with
// OperationCanceled, unless that task's own token was cancelled too, in which case it ends
// the same way.
class PromiseBase {
public:
    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    const CancellationToken& Token() const { return token_; }
    bool CancellationRequested() const { return token_.IsCancellationRequested(); }

    // Called by an awaitable as it suspends this task; `detach` undoes its registration.
    void ArmSuspension(std::function<void()> detach);
    // The frame to run when the awaited thing is done: this task, or (when cancelled) the
    // continuation left after ending it.
    std::coroutine_handle<> ResumeHandle();
    // Ends the task as cancelled and destroys its frame; returns what should run next.
    std::coroutine_handle<> Kill();
    // Ends the task normally from its final suspension point.
    std::coroutine_handle<> Finish();

protected:
    template <class A>
    void TakeToken(const A& arg) {
        if constexpr (std::is_same_v<std::decay_t<A>, CancellationToken>) {
            if (!token_.CanBeCanceled()) {
                token_ = arg;
            }
        }
    }
    void Fail(std::exception_ptr error);

    std::coroutine_handle<> self_;
    std::shared_ptr<TaskStateBase> state_;

private:
    void DisarmSuspension();

    CancellationToken token_;
    std::function<void()> detach_;
    Disposable cancelRegistration_;
};

namespace task_detail {

// Suspends the awaiting task `p` until `state` is done. `extraDetach` runs if the wait is
// abandoned or ends.
std::coroutine_handle<> SuspendOnState(TaskStateBase& state, PromiseBase& p,
                                       std::coroutine_handle<> self,
                                       std::function<void()> extraDetach = {});

template <class T>
T TakeResult(TaskState<T>& state, bool move) {
    state.errorObserved = true;
    switch (state.status) {
        case TaskStatus::Faulted:
            std::rethrow_exception(state.error);
        case TaskStatus::Canceled:
            throw OperationCanceled();
        case TaskStatus::Pending:
            throw std::logic_error("The task has not finished.");
        case TaskStatus::Succeeded:
            break;
    }
    if constexpr (!std::is_void_v<T>) {
        if (move) {
            return std::move(*state.value);
        }
        return *state.value;
    }
}

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        return h.promise().Finish();
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromise;

}  // namespace task_detail

// A coroutine task that runs on the main thread. It starts at once when called and runs
// until its first wait; frame waits resume from `TaskScheduler`. Awaiting it gives its value
// or raises its error. A task nobody will await is started with `Forget`: a fault is then
// logged with `Debug::LogException` (cancellation is not). A handle dropped without Forget
// behaves the same.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = task_detail::TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}

    TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Pending; }
    bool IsCompleted() const { return state_ && state_->IsDone(); }
    bool IsValid() const { return state_ != nullptr; }

    void Forget() { state_.reset(); }

    // For awaitables built on tasks.
    const std::shared_ptr<TaskState<T>>& State() const { return state_; }

    // The value of a finished task (its error raised again); for code that is not a task.
    T GetResult() const {
        RequireState();
        return task_detail::TakeResult<T>(*state_, false);
    }

    auto operator co_await() const& { return Awaiter{state_, false}; }
    auto operator co_await() && { return Awaiter{std::move(state_), true}; }

private:
    struct Awaiter {
        std::shared_ptr<TaskState<T>> state;
        bool move;
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) {
            if (!state) {
                throw std::logic_error("Awaiting an empty task.");
            }
            return task_detail::SuspendOnState(*state, h.promise(), h);
        }
        T await_resume() { return task_detail::TakeResult<T>(*state, move); }
    };

    void RequireState() const {
        if (!state_) {
            throw std::logic_error("The task handle is empty.");
        }
    }

    std::shared_ptr<TaskState<T>> state_;
};

namespace task_detail {

template <class T>
class TaskPromiseBase : public PromiseBase {
public:
    TaskPromiseBase() = default;
    template <class A0, class... Args>
    explicit TaskPromiseBase(const A0& a0, const Args&... args) {
        TakeToken(a0);
        (TakeToken(args), ...);
    }

    Task<T> get_return_object() {
        typed_ = std::make_shared<TaskState<T>>();
        state_ = typed_;
        self_ = std::coroutine_handle<TaskPromise<T>>::from_promise(
            static_cast<TaskPromise<T>&>(*this));
        return Task<T>(typed_);
    }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { Fail(std::current_exception()); }

protected:
    std::shared_ptr<TaskState<T>> typed_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    using TaskPromiseBase<T>::TaskPromiseBase;
    template <class U>
    void return_value(U&& value) {
        this->typed_->value.emplace(std::forward<U>(value));
        this->typed_->status = TaskStatus::Succeeded;
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    using TaskPromiseBase<void>::TaskPromiseBase;
    void return_void() { typed_->status = TaskStatus::Succeeded; }
};

}  // namespace task_detail

}  // namespace engine
