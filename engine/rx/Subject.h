#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace engine {

// A stream the owner pushes values into. Subscribers hear values in the order they
// subscribed. After an error or completion the subject is finished: later subscribers hear
// that end at once, and further values are ignored. Streams taken from it stay valid after
// the subject itself is gone (they then never deliver anything again).
template <class T>
class Subject {
public:
    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;

    void OnNext(const T& value) {
        if (state_->finished) {
            return;
        }
        auto state = state_;  // a subscriber may destroy this subject
        state->observers.ForEach([&value](IObserver<T>& o) { o.OnNext(value); });
    }
    void OnNext() requires std::is_same_v<T, Unit> { OnNext(Unit{}); }
    void OnError(std::exception_ptr error) {
        if (state_->finished) {
            return;
        }
        auto state = state_;
        state->finished = true;
        state->error = error;
        for (auto& o : state->observers.TakeAll()) {
            o->OnError(error);
        }
    }
    void OnCompleted() {
        if (state_->finished) {
            return;
        }
        auto state = state_;
        state->finished = true;
        for (auto& o : state->observers.TakeAll()) {
            o->OnCompleted();
        }
    }

    bool HasObservers() const { return state_->observers.Count() > 0; }
    std::size_t ObserverCount() const { return state_->observers.Count(); }
    bool IsFinished() const { return state_->finished; }

    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = state_;
        return Observable<T>([weak](ObserverPtr<T> observer) -> Disposable {
            auto state = weak.lock();
            if (!state) {
                return {};
            }
            if (state->finished) {
                if (state->error) {
                    observer->OnError(state->error);
                } else {
                    observer->OnCompleted();
                }
                return {};
            }
            auto entry = state->observers.Add(std::move(observer));
            return Disposable::Create([weak, entry = std::weak_ptr(entry)] {
                if (auto s = weak.lock()) {
                    s->observers.Remove(entry.lock());
                }
            });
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
    struct State {
        ObserverList<T> observers;
        bool finished = false;
        std::exception_ptr error;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
