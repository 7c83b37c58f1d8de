/*
 * Implements one-shot cancellation over a state shared by tokens and sources. Register adds an
 * entry and returns a handle that can switch it off; Cancel sets the flag, takes the list and runs
 * the entries still alive.
 */
#include "engine/async/CancellationToken.h"

#include <utility>

namespace engine {

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->canceled;
}

Disposable CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) {
        return {};
    }
    if (state_->canceled) {
        callback();
        return {};
    }
    auto entry = std::make_shared<Callback>(Callback{std::move(callback), true});
    std::erase_if(state_->callbacks, [](const auto& c) { return !c->alive; });
    state_->callbacks.push_back(entry);
    return Disposable::Create([weak = std::weak_ptr(entry)] {
        if (auto e = weak.lock()) {
            e->alive = false;
            e->fn = nullptr;
        }
    });
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<CancellationToken::State>()) {}

void CancellationTokenSource::Cancel() const {
    auto state = state_;
    if (state->canceled) {
        return;
    }
    // The flag goes up before the callbacks run, so one that registers another has it run at once,
    // and a nested Cancel returns.
    state->canceled = true;
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto& c : callbacks) {
        // A callback may unregister ones further down the list (a task ending its parent).
        if (!c->alive) {
            continue;
        }
        // Taking the function out first lets a callback dispose its own handle, as a killed task
        // does, without destroying the function that is running.
        c->alive = false;
        auto fn = std::move(c->fn);
        c->fn = nullptr;
        fn();
    }
}

Disposable CancellationTokenSource::AsDisposable() const {
    return Disposable::Create([source = *this] { source.Cancel(); });
}

}  // namespace engine
