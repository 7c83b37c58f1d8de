/*
 * Passes control between tasks that await each other. SuspendOnState links a task to the state it
 * waits for; once that state is final, TakeContinuation gets the waiting frame through
 * ResumeHandle, which ends the task instead if its token was cancelled. Frames are destroyed here
 * while their state lives on for the handles.
 */
#include "engine/async/Task.h"

#include "engine/data/Log.h"
#include "engine/rx/ExceptionText.h"

namespace engine {

TaskStateBase::~TaskStateBase() {
    if (status == TaskStatus::Faulted && !errorObserved) {
        Debug::LogException(ExceptionText(error));
    }
}

std::coroutine_handle<> TaskStateBase::TakeContinuation() {
    PromiseBase* next = std::exchange(awaiter, nullptr);
    if (!next) {
        return std::noop_coroutine();
    }
    return next->ResumeHandle();
}

void PromiseBase::ArmSuspension(std::function<void()> detach) {
    detach_ = std::move(detach);
    if (token_.CanBeCanceled()) {
        // Capturing `this` holds because DisarmSuspension disposes the registration before Kill
        // destroys the frame.
        cancelRegistration_ = token_.Register([this] { Kill().resume(); });
    }
}

void PromiseBase::DisarmSuspension() {
    auto registration = std::exchange(cancelRegistration_, Disposable{});
    registration.Dispose();
    if (auto detach = std::exchange(detach_, nullptr)) {
        detach();
    }
}

std::coroutine_handle<> PromiseBase::ResumeHandle() {
    DisarmSuspension();
    if (token_.IsCancellationRequested()) {
        return Kill();
    }
    return self_;
}

std::coroutine_handle<> PromiseBase::Kill() {
    DisarmSuspension();
    // The promise lives inside the frame, so the state and the handle are copied to locals before
    // the frame goes.
    auto state = state_;
    state->status = TaskStatus::Canceled;
    auto frame = self_;
    frame.destroy();  // `this` is gone from here on
    return state->TakeContinuation();
}

std::coroutine_handle<> PromiseBase::Finish() {
    auto state = state_;
    auto frame = self_;
    frame.destroy();
    return state->TakeContinuation();
}

void PromiseBase::Fail(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        // A cancellation that escapes the body ends this task as cancelled with no fault recorded,
        // so the destructor does not log it.
        state_->status = TaskStatus::Canceled;
    } catch (...) {
        state_->status = TaskStatus::Faulted;
        state_->error = error;
    }
}

namespace task_detail {

std::coroutine_handle<> SuspendOnState(TaskStateBase& state, PromiseBase& p,
                                       std::coroutine_handle<> self,
                                       std::function<void()> extraDetach) {
    // Checked before completion, so a cancelled task does not run on even when the awaited one has
    // finished.
    if (p.CancellationRequested()) {
        return p.Kill();
    }
    if (state.IsDone()) {
        return self;
    }
    if (state.awaiter) {
        throw std::logic_error("A task can be awaited by one task at a time.");
    }
    state.awaiter = &p;
    p.ArmSuspension([&state, &p, extra = std::move(extraDetach)] {
        // On a normal resume TakeContinuation has already cleared the link; this clears it when
        // the waiting task is killed.
        if (state.awaiter == &p) {
            state.awaiter = nullptr;
        }
        if (extra) {
            extra();
        }
    });
    return std::noop_coroutine();
}

}  // namespace task_detail

}  // namespace engine
