/*
 * Builds streams out of the frame signals, plus a few that need no clock. The polling and timer
 * streams do their setup at subscription: they fix a starting value or due time, then subscribe to
 * a frame signal and decide at each one whether to pass something on. Their callback also holds
 * the handle of its own subscription, so it can end itself when the stream finishes. Timer and
 * Interval share TimerCore and differ only in the period they pass.
 */
#pragma once

// The reactive-streams module in one include: streams, subjects, properties, disposables,
// frame-driven sources and timers.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/FrameStreams.h"
#include "engine/rx/Lifetime.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveDictionary.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace engine {

// Stream sources.
class Rx {
public:
    static Observable<std::int64_t> EveryUpdate() { return FrameStreams::Every(FrameKind::Update); }
    static Observable<std::int64_t> EveryLateUpdate() {
        return FrameStreams::Every(FrameKind::LateUpdate);
    }
    static Observable<std::int64_t> EveryFixedUpdate() {
        return FrameStreams::Every(FrameKind::FixedUpdate);
    }

    // Polls `getter` at each signal of `kind`: the current value at once on subscription,
    // then every value that differs from the last one delivered.
    template <class F>
    static auto ObserveEveryValueChanged(F getter, FrameKind kind = FrameKind::Update)
        -> Observable<std::decay_t<std::invoke_result_t<F&>>> {
        using T = std::decay_t<std::invoke_result_t<F&>>;
        return Observable<T>([getter, kind](ObserverPtr<T> down) mutable {
            // Held through a shared pointer so that copies of the callback compare against the
            // same last value. Each subscription has its own.
            auto last = std::make_shared<T>(getter());
            // Created empty and filled by Set below, so the callback can capture a copy and end
            // its own polling.
            SingleAssignmentDisposable ticks;
            down->OnNext(*last);
            ticks.Set(FrameStreams::Every(kind).Subscribe(
                [getter, last, down, ticks](const std::int64_t&) mutable {
                    std::optional<T> now;
                    try {
                        now.emplace(getter());
                    } catch (...) {
                        // A getter that throws ends the stream: polling stops first, then the
                        // exception goes down as the error, so the getter is not called again on
                        // the next signal.
                        ticks.Dispose();
                        down->OnError(std::current_exception());
                        return;
                    }
                    // Needs only operator== on T. Polled values 5, 5, 7, 7, 5 are delivered as 5,
                    // 7, 5, because only the previous value is remembered.
                    if (!(*now == *last)) {
                        *last = *now;
                        down->OnNext(*now);
                    }
                }));
            return ticks.AsDisposable();
        });
    }

    // One value (0) `dueSeconds` after subscription, then completion. Checked at each update
    // signal, so it fires in the first frame that reaches the due time.
    static Observable<std::int64_t> Timer(double dueSeconds, TimeKind kind = TimeKind::Scaled) {
        return TimerCore(dueSeconds, std::nullopt, kind);
    }
    // 0 after `dueSeconds`, then 1, 2, ... every `periodSeconds` (at most one per frame).
    static Observable<std::int64_t> Timer(double dueSeconds, double periodSeconds,
                                          TimeKind kind = TimeKind::Scaled) {
        return TimerCore(dueSeconds, periodSeconds, kind);
    }
    static Observable<std::int64_t> Interval(double periodSeconds,
                                             TimeKind kind = TimeKind::Scaled) {
        // The first value also waits a full period: Interval(2) subscribed at time 10 is due at
        // 12, then 14.
        return TimerCore(periodSeconds, periodSeconds, kind);
    }
    // One value (0) at the update signal `frames` frames after subscription, then completion.
    static Observable<std::int64_t> TimerFrame(int frames) {
        return Observable<std::int64_t>([frames](ObserverPtr<std::int64_t> down) {
            // Subscribed in frame 100 with `frames` 3, it is due in frame 103. With zero or less,
            // the first update signal received fires it.
            const int due = Time::FrameCount() + frames;
            SingleAssignmentDisposable ticks;
            ticks.Set(FrameStreams::Every(FrameKind::Update)
                          .Subscribe([down, due, ticks](const std::int64_t&) {
                              // Compares with >= rather than ==, so the timer still fires if no
                              // signal arrives in the exact due frame.
                              if (Time::FrameCount() >= due) {
                                  ticks.Dispose();
                                  down->OnNext(0);
                                  down->OnCompleted();
                              }
                          }));
            return ticks.AsDisposable();
        });
    }

    template <class T>
    static Observable<T> Return(T value) {
        // The stream keeps its own copy of the value and delivers it, with the completion, during
        // the Subscribe call itself. Nothing is left to cancel, hence the empty Disposable.
        return Observable<T>([value](ObserverPtr<T> down) {
            down->OnNext(value);
            down->OnCompleted();
            return Disposable{};
        });
    }

    template <class T>
    static Observable<T> Merge(std::vector<Observable<T>> sources) {
        // With no sources there is nothing to wait for, so the stream completes at once on
        // subscription.
        if (sources.empty()) {
            return Observable<T>([](ObserverPtr<T> down) {
                down->OnCompleted();
                return Disposable{};
            });
        }
        // Folds the list from the left: three sources a, b, c become a.Merge(b).Merge(c), and a
        // single source is returned as it is.
        Observable<T> merged = sources.front();
        for (std::size_t i = 1; i < sources.size(); ++i) {
            merged = merged.Merge(sources[i]);
        }
        return merged;
    }

private:
    static Observable<std::int64_t> TimerCore(double due, std::optional<double> period,
                                              TimeKind kind) {
        // An empty `period` means a single shot; otherwise the stream goes on until it is disposed
        // and never completes by itself.
        return Observable<std::int64_t>([due, period, kind](ObserverPtr<std::int64_t> down) {
            // The due time is fixed on the clock of `kind` when the subscription is made, so two
            // subscribers to one stream run on separate schedules. The shared pointers let copies
            // of the callback advance the same due time and counter.
            auto next = std::make_shared<double>(ClockNow(kind) + due);
            auto count = std::make_shared<std::int64_t>(0);
            SingleAssignmentDisposable ticks;
            ticks.Set(FrameStreams::Every(FrameKind::Update)
                          .Subscribe([down, next, count, period, kind, ticks](const std::int64_t&) {
                              if (ClockNow(kind) < *next) {
                                  return;
                              }
                              if (!period) {
                                  // The ticks end before the value is delivered, so a later frame
                                  // does not fire the single shot again.
                                  ticks.Dispose();
                                  down->OnNext(0);
                                  down->OnCompleted();
                                  return;
                              }
                              *next += *period;
                              // The next due time is counted from the previous one, not from now,
                              // so late frames cause no drift. With period 1 and due time 11, a
                              // frame at 13.5 delivers 0 and moves the due time to 12; the next
                              // two frames deliver 1 and 2, which brings it to 14, and the timer
                              // is back on schedule.
                              down->OnNext((*count)++);
                          }));
            return ticks.AsDisposable();
        });
    }
};

}  // namespace engine
