/*
 * Keeps a value and its subscriber list together in one shared state block. SetValue filters out
 * equal values and passes the rest to SetValueAndForceNotify, which stores first and notifies
 * second. Streams and subscriptions refer to the block weakly, so they do not prolong the
 * property's life, and its end sends no completion.
 */
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace engine {

// A value that tells its subscribers the current value when they subscribe and then every
// change. Writing an equal value tells nobody, unless the writer forces the notice.
template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : state_(std::make_shared<State>()) {
        state_->value = std::move(initial);
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return state_->value; }
    void SetValue(T value) {
        // Equality is T's own operator==: writing 3 over 3 stops here, but a floating-point NaN
        // never equals itself and is sent each time.
        if (state_->value == value) {
            return;
        }
        SetValueAndForceNotify(std::move(value));
    }
    void SetValueAndForceNotify(T value) {
        // This extra reference keeps the value and the list alive if a subscriber destroys the
        // property during the notice.
        auto state = state_;
        state->value = std::move(value);
        // Subscribers get a copy: one of them may write the property again mid-notice.
        const T current = state->value;
        state->observers.ForEach([&current](IObserver<T>& o) { o.OnNext(current); });
    }

    std::size_t ObserverCount() const { return state_->observers.Count(); }

    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = state_;
        return Observable<T>([weak](ObserverPtr<T> observer) -> Disposable {
            auto state = weak.lock();
            // The property is already gone: the observer hears nothing and gets an empty
            // subscription.
            if (!state) {
                return {};
            }
            // Added before the current value is delivered, so a write the observer makes from
            // inside that first call reaches it as well.
            auto entry = state->observers.Add(observer);
            // With both captures weak, a kept subscription holds neither the state nor the list
            // entry. If the entry has vanished, lock gives null, which Remove ignores.
            auto subscription = Disposable::Create([weak, entry = std::weak_ptr(entry)] {
                if (auto s = weak.lock()) {
                    s->observers.Remove(entry.lock());
                }
            });
            const T current = state->value;
            observer->OnNext(current);
            return subscription;
        });
    }
    operator Observable<T>() const { return AsObservable(); }

    Disposable Subscribe(std::function<void(const T&)> onNext,
                         std::function<void(std::exception_ptr)> onError = {},
                         std::function<void()> onCompleted = {}) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onError),
                                        std::move(onCompleted));
    }

private:
    // The block is default-constructed before the initial value is moved in, so T needs a default
    // constructor even when a value is passed.
    struct State {
        T value{};
        ObserverList<T> observers;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
