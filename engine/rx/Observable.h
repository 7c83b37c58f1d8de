/*
 * Builds streams as nested functions: subscribing to an operator's result subscribes to its source
 * with an observer that does the operator's work and passes results down. Values, errors and
 * completion flow down through these observers, while a Disposable goes back to the subscriber to
 * end the source. Operators that end themselves hold the source's handle in a
 * SingleAssignmentDisposable, because a source may deliver before its Subscribe returns. Delays
 * and Timeout also hang on the Update signal of FrameStreams, so waiting values and deadlines are
 * only looked at when it is emitted.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Time.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/FrameStreams.h"
#include "engine/rx/Observer.h"
#include "engine/rx/RxErrors.h"
#include "engine/rx/TimeKind.h"
#include "engine/rx/Unit.h"

namespace engine {

// A stream of values. Cheap to copy: a copy is the same stream. Nothing happens until
// Subscribe; each subscription runs the operator chain afresh. Everything runs on the main
// thread. Functions given to operators that throw end the stream with that error.
template <class T>
class Observable {
public:
    using ValueType = T;
    using SubscribeFn = std::function<Disposable(ObserverPtr<T>)>;

    // A default-constructed stream has no subscribe function; subscribing to it throws
    // std::logic_error and does not touch the observer.
    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

    Disposable Subscribe(ObserverPtr<T> observer) const {
        if (!subscribe_) {
            throw std::logic_error("Subscribe on an empty stream.");
        }
        return subscribe_(std::move(observer));
    }

    // With no error function, an error reaching this subscriber is raised again where it is
    // delivered (inside a frame stream that means it is logged and the subscription ends).
    Disposable Subscribe(std::function<void(const T&)> onNext,
                         std::function<void(std::exception_ptr)> onError = {},
                         std::function<void()> onCompleted = {}) const {
        return Subscribe(
            MakeObserver<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    template <class P>
    Observable<T> Where(P predicate) const;
    // The result type is decayed, so a selector that returns a reference still gives a stream of
    // values.
    template <class F>
    auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F, const T&>>>;
    Observable<Unit> AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }
    Observable<T> Take(int count) const;
    Observable<T> Skip(int count) const;
    template <class P>
    Observable<T> TakeWhile(P predicate) const;
    // The first value, then completion; an error when the stream completes empty.
    Observable<T> First() const;
    // Ends (completes) at the first value of `other`.
    template <class U>
    Observable<T> TakeUntil(Observable<U> other) const;
    Observable<T> Merge(Observable<T> other) const;
    Observable<T> DistinctUntilChanged() const;

    // Lets a value through, then drops every value for `seconds` of the given clock.
    Observable<T> ThrottleFirst(double seconds, TimeKind kind = TimeKind::Scaled) const;
    // Lets a value through, then drops every value for the `frames` frames that follow (and
    // any others of the same frame).
    Observable<T> ThrottleFirstFrame(int frames) const;
    // Delivers each value (and the completion) `seconds` later, at the update signal of the
    // first frame that reaches the due time. Errors pass at once.
    Observable<T> Delay(double seconds, TimeKind kind = TimeKind::Scaled) const;
    // Delivers each value (and the completion) at the update signal `frames` frames later.
    // Zero passes values straight on.
    Observable<T> DelayFrame(int frames) const;
    // Fails with TimeoutError when `seconds` pass without a value (counted from the
    // subscription, then from each value).
    Observable<T> Timeout(double seconds, TimeKind kind = TimeKind::Scaled) const;

private:
    // Runs once per subscription. State that belongs to one subscription, such as a counter, must
    // be created inside this function; captured from outside, it would be shared by all
    // subscribers.
    SubscribeFn subscribe_;
};

namespace rx_detail {

// The returned function holds its own copy of the observer pointer, as the value handlers do, so
// it can be called after the operator's subscribe function has returned.
template <class T>
std::function<void(std::exception_ptr)> ForwardError(const ObserverPtr<T>& down) {
    return [down](std::exception_ptr e) { down->OnError(e); };
}

template <class T>
std::function<void()> ForwardCompleted(const ObserverPtr<T>& down) {
    return [down] { down->OnCompleted(); };
}

// Runs an operator's own function; a throw ends the stream with that error.
template <class T, class F>
bool Guarded(const ObserverPtr<T>& down, const SingleAssignmentDisposable& upstream, F&& f) {
    // Only the operator's own function goes in here. Callers deliver to the subscriber outside the
    // guard, so an exception from the subscriber's handler travels back to the emitter and is not
    // turned into OnError.
    try {
        f();
        return true;
    } catch (...) {
        // The source is cut off before the error is passed on, so the stream has stopped by the
        // time the subscriber reacts.
        upstream.Dispose();
        down->OnError(std::current_exception());
        return false;
    }
}

}  // namespace rx_detail

template <class T>
template <class P>
Observable<T> Observable<T>::Where(P predicate) const {
    // A copy of the stream, so the returned one does not depend on this object staying alive. The
    // other operators do the same.
    auto source = *this;
    return Observable<T>([source, predicate](ObserverPtr<T> down) {
        SingleAssignmentDisposable upstream;
        // The handler holds a copy of the slot, and copies share their state. If it disposes the
        // slot while Subscribe is still running, the handle arriving here is disposed at once.
        upstream.Set(source.Subscribe(MakeObserver<T>(
            [down, predicate, upstream](const T& value) {
                bool pass = false;
                // Two ways to drop the value: the predicate threw, and the guard has already ended
                // the stream, or it returned false, and the stream goes on.
                if (rx_detail::Guarded(down, upstream, [&] { pass = predicate(value); }) && pass) {
                    down->OnNext(value);
                }
            },
            rx_detail::ForwardError(down), rx_detail::ForwardCompleted(down))));
        return upstream.AsDisposable();
    });
}

template <class T>
template <class F>
auto Observable<T>::Select(F selector) const
    -> Observable<std::decay_t<std::invoke_result_t<F, const T&>>> {
    using R = std::decay_t<std::invoke_result_t<F, const T&>>;
    auto source = *this;
    return Observable<R>([source, selector](ObserverPtr<R> down) {
        SingleAssignmentDisposable upstream;
        upstream.Set(source.Subscribe(MakeObserver<T>(
            [down, selector, upstream](const T& value) {
                // The optional lets the result be built inside the guard and used outside it,
                // without asking for a default constructor of R.
                std::optional<R> mapped;
                if (rx_detail::Guarded(down, upstream, [&] { mapped.emplace(selector(value)); })) {
                    down->OnNext(*mapped);
                }
            },
            rx_detail::ForwardError(down), rx_detail::ForwardCompleted(down))));
        return upstream.AsDisposable();
    });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    auto source = *this;
    return Observable<T>([source, count](ObserverPtr<T> down) -> Disposable {
        // With nothing to take, the stream completes without subscribing to the source, so the
        // source's side effects do not happen.
        if (count <= 0) {
            down->OnCompleted();
            return {};
        }
        SingleAssignmentDisposable upstream;
        // Shared because the handler is stored in a std::function: copies of it must count
        // together, and a non-mutable lambda could not change a captured int.
        auto remaining = std::make_shared<int>(count);
        upstream.Set(source.Subscribe(MakeObserver<T>(
            [down, remaining, upstream](const T& value) {
                // A source that emits in a loop during Subscribe may go on after the slot was
                // disposed, since its handle has not reached the slot yet. Those extra values stop
                // here.
                if (*remaining <= 0) {
                    return;
                }
                // Counted before delivery, so with Take(1) a value that arrives from inside OnNext
                // already finds 0 and is dropped.
                --*remaining;
                down->OnNext(value);
                // Take(2) on a, b, c: a lowers the count to 1 and passes, b lowers it to 0, passes
                // and then ends the stream, so completion follows directly after the last value
                // without waiting for c.
                if (*remaining == 0) {
                    upstream.Dispose();
                    down->OnCompleted();
                }
            },
            rx_detail::ForwardError(down), rx_detail::ForwardCompleted(down))));
        return upstream.AsDisposable();
    });
}

template <class T>
Observable<T> Observable<T>::Skip(int count) const {
    auto source = *this;
    return Observable<T>([source, count](ObserverPtr<T> down) {
        // Skip(2) on a, b, c uses up the count on a and b and delivers c. Zero or a negative count
        // passes everything.
        auto remaining = std::make_shared<int>(count);
        // This operator does not end the source itself, so it needs no slot and returns the
        // source's handle directly.
        return source.Subscribe(MakeObserver<T>(
            [down, remaining](const T& value) {
                if (*remaining > 0) {
                    --*remaining;
                    return;
                }
                down->OnNext(value);
            },
            rx_detail::ForwardError(down), rx_detail::ForwardCompleted(down)));
    });
}

template <class T>
template <class P>
Observable<T> Observable<T>::TakeWhile(P predicate) const {
    auto source = *this;
    return Observable<T>([source, predicate](ObserverPtr<T> down) {
        SingleAssignmentDisposable upstream;
        upstream.Set(source.Subscribe(MakeObserver<T>(
            [down, predicate, upstream](const T& value) {
                bool keep = false;
                if (!rx_detail::Guarded(down, upstream, [&] { keep = predicate(value); })) {
                    return;
                }
                if (keep) {
                    down->OnNext(value);
                } else {
                    // The first value that fails the test is not delivered; it only ends the
                    // stream. With value < 3, the stream 1, 2, 3, 1 gives 1, 2 and completion.
                    upstream.Dispose();
                    down->OnCompleted();
                }
            },
            rx_detail::ForwardError(down), rx_detail::ForwardCompleted(down))));
        return upstream.AsDisposable();
    });
}

template <class T>
Observable<T> Observable<T>::First() const {
    auto source = *this;
    return Observable<T>([source](ObserverPtr<T> down) {
        SingleAssignmentDisposable upstream;
        // Tells the two ways of ending apart: after a value, a completion from the source is
        // ignored because it was already sent; without one it becomes an EmptySequenceError.
        auto done = std::make_shared<bool>(false);
        upstream.Set(source.Subscribe(MakeObserver<T>(
            [down, done, upstream](const T& value) {
                if (*done) {
                    return;
                }
                *done = true;
                // The flag is set and the source released before delivery, so a second value
                // caused by the subscriber's handler is dropped.
                upstream.Dispose();
                down->OnNext(value);
                down->OnCompleted();
            },
            rx_detail::ForwardError(down),
            [down, done] {
                if (!*done) {
                    down->OnError(std::make_exception_ptr(EmptySequenceError()));
                }
            })));
        return upstream.AsDisposable();
    });
}

template <class T>
template <class U>
Observable<T> Observable<T>::TakeUntil(Observable<U> other) const {
    auto source = *this;
    return Observable<T>([source, other](ObserverPtr<T> down) {
        SingleAssignmentDisposable upstream;
        SingleAssignmentDisposable trigger;
        // Used for both endings, a value from the trigger and the source's own completion; either
        // way both subscriptions are released before the completion goes down.
        auto finish = [down, upstream, trigger] {
            upstream.Dispose();
            trigger.Dispose();
            down->OnCompleted();
        };
        // The trigger is subscribed first, so a trigger that fires at once ends the stream
        // before the source is even subscribed.
        trigger.Set(other.Subscribe(MakeObserver<U>([finish](const U&) { finish(); },
                                                    [down, upstream](std::exception_ptr e) {
                                                        upstream.Dispose();
                                                        down->OnError(e);
                                                    },
                                                    [] {})));
        // The trigger slot is disposed here only if finish ran during its Subscribe. The
        // completion has then been sent, so there is nothing left for the caller to hold.
        if (trigger.IsDisposed()) {
            return Disposable{};
        }
        // If the trigger failed at once instead, the upstream slot is already disposed and Set
        // ends this new subscription. A trigger that completes without a value changes nothing,
        // and the source runs on.
        upstream.Set(
            source.Subscribe(MakeObserver<T>([down](const T& value) { down->OnNext(value); },
                                             [down, trigger](std::exception_ptr e) {
                                                 trigger.Dispose();
                                                 down->OnError(e);
                                             },
                                             finish)));
        return Disposable::Create([upstream, trigger] {
            upstream.Dispose();
            trigger.Dispose();
        });
    });
}

template <class T>
Observable<T> Observable<T>::Merge(Observable<T> other) const {
    auto first = *this;
    return Observable<T>([first, other](ObserverPtr<T> down) {
        struct State {
            // Counts the sources still running. The merged stream completes when the second of
            // them completes, so one short source does not end the other.
            int active = 2;
            SingleAssignmentDisposable a, b;
        };
        auto state = std::make_shared<State>();
        auto subscribeOne = [down, state](const Observable<T>& source,
                                          const SingleAssignmentDisposable& slot) {
            // The sources' observers own the shared state, so dropping the returned handle
            // does not cut the merge short.
            slot.Set(
                source.Subscribe(MakeObserver<T>([down](const T& value) { down->OnNext(value); },
                                                 [down, state](std::exception_ptr e) {
                                                     // An error from either source ends both. If the
                                                     // first fails while it is being subscribed, slot b
                                                     // is already disposed, and the second subscription
                                                     // ends as soon as it is set.
                                                     state->a.Dispose();
                                                     state->b.Dispose();
                                                     down->OnError(e);
                                                 },
                                                 [down, state] {
                                                     if (--state->active == 0) {
                                                         down->OnCompleted();
                                                     }
                                                 })));
        };
        // The first source is subscribed fully before the second. If it emits 1, 2 during
        // Subscribe and the other emits 3 the same way, the result is 1, 2, 3.
        subscribeOne(first, state->a);
        subscribeOne(other, state->b);
        return Disposable::Create([state] {
            state->a.Dispose();
            state->b.Dispose();
        });
    });
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
    auto source = *this;
    return Observable<T>([source](ObserverPtr<T> down) {
        // Starts without a value, so the first one has nothing to equal and passes.
        auto last = std::make_shared<std::optional<T>>();
        return source.Subscribe(MakeObserver<T>(
            [down, last](const T& value) {
                // Compares only with the last value let through, using T's operator==: 1, 1, 2, 1
                // becomes 1, 2, 1.
                if (last->has_value() && **last == value) {
                    return;
                }
                *last = value;
                // The value is remembered before it is delivered, so an equal one arriving from
                // inside the handler is dropped.
                down->OnNext(value);
            },
            rx_detail::ForwardError(down), rx_detail::ForwardCompleted(down)));
    });
}

template <class T>
Observable<T> Observable<T>::ThrottleFirst(double seconds, TimeKind kind) const {
    auto source = *this;
    return Observable<T>([source, seconds, kind](ObserverPtr<T> down) {
        // The time from which the next value may pass; empty until the first value, which
        // therefore passes at any clock reading.
        auto openAt = std::make_shared<std::optional<double>>();
        return source.Subscribe(MakeObserver<T>(
            [down, openAt, seconds, kind](const T& value) {
                const double now = ClockNow(kind);
                // With seconds = 0.5, a value at 1.0 passes and sets the mark to 1.5; one at 1.4
                // is dropped, one at 1.5 passes. Dropped values do not move the mark, so a steady
                // flow still gets through regularly.
                if (openAt->has_value() && now < **openAt) {
                    return;
                }
                *openAt = now + seconds;
                down->OnNext(value);
            },
            rx_detail::ForwardError(down), rx_detail::ForwardCompleted(down)));
    });
}

template <class T>
Observable<T> Observable<T>::ThrottleFirstFrame(int frames) const {
    auto source = *this;
    return Observable<T>([source, frames](ObserverPtr<T> down) {
        auto passedAt = std::make_shared<std::optional<int>>();
        return source.Subscribe(MakeObserver<T>(
            [down, passedAt, frames](const T& value) {
                const int frame = Time::FrameCount();
                // With frames = 2, a value passed in frame 10 blocks the rest of frame 10 and
                // frames 11 and 12; frame 13 is open again. With frames = 0, one value per frame
                // passes.
                if (passedAt->has_value() && frame <= **passedAt + frames) {
                    return;
                }
                *passedAt = frame;
                down->OnNext(value);
            },
            rx_detail::ForwardError(down), rx_detail::ForwardCompleted(down)));
    });
}

namespace rx_detail {

// Shared by the delays: values wait in order with a due mark; the update signal releases
// those whose mark has been reached. `Due` says whether a mark is reached now.
template <class T, class Mark>
Observable<T> DelayBy(Observable<T> source, std::function<Mark()> markIn,
                      std::function<bool(const Mark&)> due) {
    // The mark type is a clock time for Delay and a frame number for DelayFrame; markIn computes a
    // due mark from now. The queue, both slots and the tick subscription are made anew for each
    // subscriber.
    return Observable<T>([source, markIn, due](ObserverPtr<T> down) {
        struct Item {
            Mark mark;
            std::optional<T> value;  // none: the completion
        };
        struct State {
            // Only the front is tested against the clock. That works because both callers add a
            // fixed amount to the current time or frame, so marks do not decrease while the clock
            // runs forward.
            std::deque<Item> queue;
            SingleAssignmentDisposable upstream, ticks;
        };
        auto state = std::make_shared<State>();
        // The tick handler holds the state strongly, so the Update subscription is what keeps it
        // alive. The source's handlers and stop use this weak pointer, so they do not prolong it
        // once the ticks are disposed.
        std::weak_ptr<State> weak = state;
        auto stop = [weak] {
            if (auto s = weak.lock()) {
                s->upstream.Dispose();
                s->ticks.Dispose();
                s->queue.clear();
            }
        };
        // Subscribed before the source, so a source that fails during its own Subscribe finds a
        // running tick subscription for stop to end.
        state->ticks.Set(FrameStreams::Every(FrameKind::Update)
                             .Subscribe([state, down, due, stop](const std::int64_t&) {
                                 while (!state->queue.empty() && due(state->queue.front().mark)) {
                                     // Taken out of the queue before delivery, because the
                                     // subscriber may dispose the stream from its handler, and
                                     // stop then clears the queue. The loop sees it empty and
                                     // ends.
                                     Item item = std::move(state->queue.front());
                                     state->queue.pop_front();
                                     if (item.value) {
                                         down->OnNext(*item.value);
                                     } else {
                                         // Both subscriptions are released before the completion
                                         // goes down, so no later tick looks at the queue.
                                         stop();
                                         down->OnCompleted();
                                         return;
                                     }
                                 }
                             }));
        state->upstream.Set(source.Subscribe(MakeObserver<T>(
            [weak, markIn](const T& value) {
                if (auto s = weak.lock()) {
                    // The mark is fixed on arrival. A value that arrives during the source's
                    // Subscribe waits for a tick like any other.
                    s->queue.push_back(Item{markIn(), value});
                }
            },
            [down, stop](std::exception_ptr e) {
                // An error does not queue: stop throws away the values still waiting, and the
                // error goes down at once.
                stop();
                down->OnError(e);
            },
            [weak, markIn] {
                if (auto s = weak.lock()) {
                    // Queued behind the waiting values and given the full delay of its own, so it
                    // comes after them.
                    s->queue.push_back(Item{markIn(), std::nullopt});
                }
            })));
        return Disposable::Create(stop);
    });
}

}  // namespace rx_detail

template <class T>
Observable<T> Observable<T>::Delay(double seconds, TimeKind kind) const {
    // With seconds = 0.25, a value arriving at 2.0 is due at 2.25 and goes out at the first update
    // where the clock reads 2.25 or more. Arrival and release read the same clock kind, so the two
    // can be compared.
    return rx_detail::DelayBy<T, double>(
        *this, [seconds, kind] { return ClockNow(kind) + seconds; },
        [kind](const double& dueAt) { return ClockNow(kind) >= dueAt; });
}

template <class T>
Observable<T> Observable<T>::DelayFrame(int frames) const {
    // Also covers negative counts. The same stream is returned, so values do not wait for an
    // update signal.
    if (frames <= 0) {
        return *this;
    }
    // With frames = 2, a value arriving in frame 10 is due in frame 12; if that frame's update
    // signal is missed, the next one releases it.
    return rx_detail::DelayBy<T, int>(
        *this, [frames] { return Time::FrameCount() + frames; },
        [](const int& dueFrame) { return Time::FrameCount() >= dueFrame; });
}

template <class T>
Observable<T> Observable<T>::Timeout(double seconds, TimeKind kind) const {
    auto source = *this;
    return Observable<T>([source, seconds, kind](ObserverPtr<T> down) {
        struct State {
            double deadline = 0.0;
            SingleAssignmentDisposable upstream, ticks;
        };
        auto state = std::make_shared<State>();
        // Set before the source is subscribed, so time spent in its Subscribe counts. With seconds
        // = 5, subscribing at 10 gives a deadline of 15, and a value at 12 moves it to 17.
        state->deadline = ClockNow(kind) + seconds;
        // As in DelayBy, the tick handler owns the state, while stop and the source's handlers
        // only refer to it weakly.
        std::weak_ptr<State> weak = state;
        auto stop = [weak] {
            if (auto s = weak.lock()) {
                s->upstream.Dispose();
                s->ticks.Dispose();
            }
        };
        state->ticks.Set(FrameStreams::Every(FrameKind::Update)
                             .Subscribe([state, down, kind, stop](const std::int64_t&) {
                                 // Checked only on update signals, so the error comes at the first
                                 // update at or after the deadline and not at the exact moment.
                                 if (ClockNow(kind) >= state->deadline) {
                                     // Ends the source as well, so a value that comes too late
                                     // does not follow the error.
                                     stop();
                                     down->OnError(std::make_exception_ptr(TimeoutError()));
                                 }
                             }));
        state->upstream.Set(source.Subscribe(MakeObserver<T>(
            [down, weak, seconds, kind](const T& value) {
                if (auto s = weak.lock()) {
                    // Moved before delivery, so the time the subscriber's handler takes counts
                    // towards the next wait.
                    s->deadline = ClockNow(kind) + seconds;
                }
                down->OnNext(value);
            },
            [down, stop](std::exception_ptr e) {
                // The ticks stop before the error is passed on, so a stream that has ended does
                // not report a timeout later; the completion below follows the same order.
                stop();
                down->OnError(e);
            },
            [down, stop] {
                stop();
                down->OnCompleted();
            })));
        return Disposable::Create(stop);
    });
}

}  // namespace engine
