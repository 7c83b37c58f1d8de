#pragma once

#include "engine/rx/Rx.h"
#include "engine/rx/Unit.h"

#include <memory>

namespace game {

// The global time scale that pooled objects and tweens follow, and a frame-driven countdown
// stream.
class ReactiveTimer : public std::enable_shared_from_this<ReactiveTimer> {
public:
    static inline engine::ReactiveProperty<float> TimeScale{1.0f};

    // A stream that emits once `duration` seconds after it is subscribed to (every `duration`
    // seconds with `loop`). Throws std::invalid_argument for a duration of 0 or less.
    static engine::Observable<engine::Unit> Create(float duration, bool loop = false);
    static std::shared_ptr<ReactiveTimer> Make(float duration, bool loop = false);

    ~ReactiveTimer();
    ReactiveTimer(const ReactiveTimer&) = delete;
    ReactiveTimer& operator=(const ReactiveTimer&) = delete;

    // Counting starts on subscription and ends on completion, unsubscription or Stop.
    engine::Observable<engine::Unit> AsObservable();
    void Stop();

    float Elapsed = 0.0f;
    float Duration = 0.0f;
    bool Loop = false;
    bool IsFinished = false;
    float Speed = 1.0f;

private:
    ReactiveTimer(float duration, bool loop) : Duration(duration), Loop(loop) {}
    void Tick();

    engine::ObserverPtr<engine::Unit> observer_;
    engine::Disposable frames_;
};

}  // namespace game
