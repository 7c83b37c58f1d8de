#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine {

// Thrown into an awaiter whose awaited task was cancelled while the awaiter itself was not.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The operation was cancelled.") {}
};

class CancellationTokenSource;

// Read side of a stop handle. A default token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool CanBeCanceled() const { return state_ != nullptr; }
    bool IsCancellationRequested() const;
    // Runs `callback` when cancellation is requested (at once if it already was). The
    // callback runs once; disposing the handle first means it never runs.
    Disposable Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    struct Callback {
        std::function<void()> fn;
        bool alive = true;
    };
    struct State {
        bool canceled = false;
        std::vector<std::shared_ptr<Callback>> callbacks;
    };
    explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// The stop handle its owner keeps (a component owns one per routine group). Cancel runs the
// registered callbacks at once, in registration order; tasks bound to the token are ended
// there, without their bodies running again. Copies share the same source.
class CancellationTokenSource {
public:
    CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel() const;
    bool IsCancellationRequested() const { return state_->canceled; }
    // A handle whose disposal cancels, so a CompositeDisposable or lifetime can own it.
    Disposable AsDisposable() const;

private:
    std::shared_ptr<CancellationToken::State> state_;
};

}  // namespace engine
