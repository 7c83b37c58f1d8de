/*
 * Counts scaled frame time and emits to one observer once the duration is reached.
 */
#include "game/core/ReactiveTimer.h"

#include "engine/base/Time.h"

#include <stdexcept>

namespace game {

std::shared_ptr<ReactiveTimer> ReactiveTimer::Make(float duration, bool loop) {
    // Written as a negated test so that NaN is rejected too.
    if (!(duration > 0.0f)) {
        throw std::invalid_argument("Timer duration is smaller than 0.");
    }
    return std::shared_ptr<ReactiveTimer>(new ReactiveTimer(duration, loop));
}

engine::Observable<engine::Unit> ReactiveTimer::Create(float duration, bool loop) {
    return Make(duration, loop)->AsObservable();
}

ReactiveTimer::~ReactiveTimer() {
    Stop();
}

engine::Observable<engine::Unit> ReactiveTimer::AsObservable() {
    auto self = shared_from_this();
    return engine::Observable<engine::Unit>([self](engine::ObserverPtr<engine::Unit> down) {
        // A new subscription replaces the previous frame hook and observer; Elapsed is not reset.
        self->Stop();
        self->observer_ = std::move(down);
        self->frames_ =
            engine::Rx::EveryUpdate().Subscribe([self](const std::int64_t&) { self->Tick(); });
        return engine::Disposable::Create([self] { self->Stop(); });
    });
}

void ReactiveTimer::Stop() {
    frames_.Dispose();
    frames_ = {};
}

void ReactiveTimer::Tick() {
    if (IsFinished || !observer_) {
        return;
    }
    if (Elapsed < Duration) {
        // Adding and emitting happen on separate ticks: with duration 1 and steps of 0.5, two
        // ticks fill Elapsed and the third emits.
        Elapsed += engine::Time::DeltaTime() * Speed * TimeScale.Value();
        return;
    }
    // The local copy keeps the observer usable after observer_ is reset below, so completion is
    // sent once the timer's own state is settled.
    auto observer = observer_;
    observer->OnNext(engine::Unit{});
    if (Loop && Duration > 0.0f) {
        Elapsed = 0.0f;
        return;
    }
    IsFinished = true;
    Stop();
    observer_.reset();
    observer->OnCompleted();
}

}  // namespace game
