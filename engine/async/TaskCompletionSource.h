#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"

namespace engine {

// Turns callback-based work (an HTTP reply, a tween's completion) into a task. The first
// TrySet wins; later ones return false. When the last copy of the source goes without
// having set anything, the task ends as cancelled, so its awaiter is never left hanging.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : producer_(std::make_shared<Producer>()) {}

    Task<T> GetTask() const { return Task<T>(producer_->state); }

    template <class U = T>
    requires(!std::is_void_v<T> && std::is_convertible_v<U, T>) bool TrySetResult(U&& value) const {
        auto& s = *producer_->state;
        if (s.IsDone()) {
            return false;
        }
        s.value.emplace(std::forward<U>(value));
        return Complete(TaskStatus::Succeeded);
    }
    bool TrySetResult() const requires std::is_void_v<T> {
        return !producer_->state->IsDone() && Complete(TaskStatus::Succeeded);
    }
    bool TrySetException(std::exception_ptr error) const {
        if (producer_->state->IsDone()) {
            return false;
        }
        producer_->state->error = error;
        return Complete(TaskStatus::Faulted);
    }
    bool TrySetCanceled() const {
        return !producer_->state->IsDone() && Complete(TaskStatus::Canceled);
    }

private:
    struct Producer {
        std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
        ~Producer() {
            if (!state->IsDone()) {
                state->status = TaskStatus::Canceled;
                state->ResumeContinuation();
            }
        }
    };

    bool Complete(TaskStatus status) const {
        auto state = producer_->state;
        state->status = status;
        state->ResumeContinuation();
        return true;
    }

    std::shared_ptr<Producer> producer_;
};

}  // namespace engine
