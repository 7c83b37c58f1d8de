#pragma once

#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine {

// The end hooks of something that owns subscriptions and routines (a component). Its owner
// calls NotifyDisabled whenever it is switched off and NotifyDestroyed once, when it goes.
// Destruction tells the destroy stream, then disposes every handle added to `Disposables`.
// A stream taken from a destroyed lifetime's destroy stream fires at once, so `TakeUntil`
// on it never lets a late subscription live on.
class Lifetime {
public:
    Lifetime();
    ~Lifetime();
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    CompositeDisposable& Disposables() { return state_->disposables; }
    Observable<Unit> OnDisableAsObservable() const;
    Observable<Unit> OnDestroyAsObservable() const;
    bool IsDestroyed() const { return state_->destroyed; }

    void NotifyDisabled();
    void NotifyDestroyed();

private:
    struct State {
        CompositeDisposable disposables;
        Subject<Unit> onDisable;
        Subject<Unit> onDestroy;
        bool destroyed = false;
    };
    std::shared_ptr<State> state_;
};

template <class T>
Observable<T> TakeUntilDestroy(const Observable<T>& source, const Lifetime& lifetime) {
    return source.TakeUntil(lifetime.OnDestroyAsObservable());
}

template <class T>
Observable<T> TakeUntilDisable(const Observable<T>& source, const Lifetime& lifetime) {
    return source.TakeUntil(
        lifetime.OnDisableAsObservable().Merge(lifetime.OnDestroyAsObservable()));
}

}  // namespace engine
