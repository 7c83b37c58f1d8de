/*
 * Turns the disable and destroy notices of an owner into streams and ends its handles on
 * destruction.
 */
#include "engine/rx/Lifetime.h"

namespace engine {

Lifetime::Lifetime() : state_(std::make_shared<State>()) {}

Lifetime::~Lifetime() {
    NotifyDestroyed();
}

Observable<Unit> Lifetime::OnDisableAsObservable() const {
    return state_->onDisable;
}

Observable<Unit> Lifetime::OnDestroyAsObservable() const {
    // Held weakly, so a stream that is kept around does not keep a dead lifetime's state alive.
    std::weak_ptr<State> weak = state_;
    return Observable<Unit>([weak](ObserverPtr<Unit> observer) -> Disposable {
        auto state = weak.lock();
        if (!state || state->destroyed) {
            observer->OnNext(Unit{});
            observer->OnCompleted();
            return {};
        }
        return state->onDestroy.AsObservable().Subscribe(std::move(observer));
    });
}

void Lifetime::NotifyDisabled() {
    if (!state_->destroyed) {
        state_->onDisable.OnNext(Unit{});
    }
}

void Lifetime::NotifyDestroyed() {
    // The local copy keeps the state alive if a handler below destroys this Lifetime.
    auto state = state_;
    if (state->destroyed) {
        return;
    }
    // Set before the notices, so a handler that subscribes to the destroy stream now fires at once
    // and a nested call returns early.
    state->destroyed = true;
    state->onDestroy.OnNext(Unit{});
    state->onDestroy.OnCompleted();
    state->onDisable.OnCompleted();
    state->disposables.Dispose();
}

}  // namespace engine
