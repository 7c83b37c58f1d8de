/*
 * Drives a tween's life from delay through loops to completion and kill. Step turns frame time
 * into a position, and GotoPosition does the main work: it starts the tween, finds the loop,
 * renders through the virtual Render, and fires callbacks. A parent sequence calls GotoPosition
 * directly and so bypasses Step's time scales. User code can kill the tween or destroy its target
 * from inside a callback or setter, which is why killed_ and TargetAlive are checked again after
 * such calls.
 */
#include "engine/tween/Tween.h"

#include "engine/data/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

Tween::Tween(float duration, Ease ease) : duration_(std::max(duration, 0.0f)), ease_(ease) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

// Delay and loop count are fixed once the tween has started, because positions and FullDuration
// are measured with them.
Tween& Tween::SetDelay(float seconds) {
    if (!started_)
        delay_ = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!started_) {
        // Any negative count becomes -1, meaning endless, and 0 becomes 1.
        loops_ = loops < 0 ? -1 : std::max(loops, 1);
        loopType_ = type;
    }
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // A scale of 0 holds the tween in place; negative scales are raised to 0 too, so time never
    // runs backwards here.
    timeScale_ = std::max(scale, 0.0f);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

Tween& Tween::SetLink(std::function<bool()> isAlive) {
    isAlive_ = std::move(isAlive);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    target_ = target;
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    Add(Kind::Start, std::move(callback));
    return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
    Add(Kind::Update, std::move(callback));
    return *this;
}
Tween& Tween::OnComplete(Callback callback) {
    Add(Kind::Complete, std::move(callback));
    return *this;
}
Tween& Tween::OnKill(Callback callback) {
    Add(Kind::Kill, std::move(callback));
    return *this;
}
Tween::CallbackId Tween::AddOnStart(Callback callback) {
    return Add(Kind::Start, std::move(callback));
}
Tween::CallbackId Tween::AddOnUpdate(Callback callback) {
    return Add(Kind::Update, std::move(callback));
}
Tween::CallbackId Tween::AddOnComplete(Callback callback) {
    return Add(Kind::Complete, std::move(callback));
}
Tween::CallbackId Tween::AddOnKill(Callback callback) {
    return Add(Kind::Kill, std::move(callback));
}

Tween::CallbackId Tween::Add(Kind kind, Callback callback) {
    if (!callback)
        return 0;
    const CallbackId id = nextCallbackId_++;
    callbacks_.push_back({id, kind, std::move(callback)});
    return id;
}

bool Tween::RemoveCallback(CallbackId id) {
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                           [id](const Entry& e) { return e.id == id; });
    if (it == callbacks_.end())
        return false;
    callbacks_.erase(it);
    return true;
}

void Tween::Fire(Kind kind) {
    // A callback may add or remove callbacks, or kill this tween: run a snapshot, skipping
    // entries removed meanwhile.
    std::vector<CallbackId> ids;
    for (const auto& e : callbacks_)
        if (e.kind == kind)
            ids.push_back(e.id);
    auto self = shared_from_this();
    for (CallbackId id : ids) {
        auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == callbacks_.end())
            continue;
        // Copied because the callback may remove its own entry, which would destroy the function
        // while it runs.
        const Callback callback = it->callback;
        RunGuarded(callback);
        // Once killed, the remaining start, update or complete callbacks are skipped, while kill
        // callbacks all get their turn.
        if (killed_ && kind != Kind::Kill)
            return;
    }
}

// An exception is logged and stops here, so a failing callback cannot cut short the state changes
// its caller still has to make.
void Tween::RunGuarded(const Callback& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogException(fmt::format("Tween callback failed: {0}", e.what()));
    } catch (...) {
        Debug::LogException("Tween callback failed with an unknown exception");
    }
}

// The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7. An endless tween is
// measured as one loop.
float Tween::FullDuration() const {
    return delay_ + duration_ * static_cast<float>(std::max(loops_, 1));
}

void Tween::Step(float scaledDelta, float unscaledDelta, float globalScale) {
    if (killed_)
        return;
    const float delta = (ignoreTimeScale_ ? unscaledDelta : scaledDelta) * timeScale_ * globalScale;
    GotoPosition(position_ + std::max(delta, 0.0f));
}

void Tween::StartIfNeeded() {
    if (started_)
        return;
    // Set before Startup and the callbacks, so a nested call from one of them does not start the
    // tween twice.
    started_ = true;
    Startup();
    Fire(Kind::Start);
}

void Tween::GotoPosition(float position) {
    if (killed_)
        return;
    if (!TargetAlive()) {
        Drop();
        return;
    }
    position = std::max(position, 0.0f);
    const bool infinite = loops_ < 0;
    const float end = FullDuration();
    if (completed_) {
        // Only a parent sequence playing backwards brings a finished child back.
        if (position >= end && !infinite)
            return;
        completed_ = false;
    }
    position_ = position;
    // Nothing is rendered during the first delay, so the start value is read when the delay is
    // over.
    if (!started_ && position_ < delay_)
        return;
    StartIfNeeded();
    if (killed_)
        return;

    const float t = std::max(position_ - delay_, 0.0f);
    // A tween without length ends at once even when it loops forever, which also keeps the
    // division by duration_ below from dividing by zero.
    if (duration_ <= 0.0f || (!infinite && t >= duration_ * static_cast<float>(loops_))) {
        const int last = infinite ? 0 : loops_ - 1;
        // A big step can pass several loops. From loop 0 of 3 straight to the end, loop 0 is
        // closed and loop 2 is shown at its end; loop 1 is not rendered.
        if (last > loop_) {
            RenderLoop(loop_, duration_);
            if (loopType_ == LoopType::Restart)
                Rewind();
        }
        loop_ = last;
        RenderLoop(last, duration_);
        if (!TargetAlive())
            return Drop();
        Fire(Kind::Update);
        if (!killed_)
            Finish();
        return;
    }
    // With duration 2, t = 5 is loop 2 at 1 second.
    const int loop = static_cast<int>(std::floor(t / duration_));
    const float inLoop = t - static_cast<float>(loop) * duration_;
    if (loop > loop_) {
        // Close the loop being left, so nothing inside it is skipped.
        RenderLoop(loop_, duration_);
        if (loopType_ == LoopType::Restart)
            Rewind();
    }
    loop_ = loop;
    RenderLoop(loop, inLoop);
    if (!TargetAlive())
        return Drop();
    Fire(Kind::Update);
}

void Tween::RenderLoop(int loop, float time) {
    // A callback that ran since the last check may have destroyed the target.
    if (!TargetAlive())
        return;
    // Odd loops of a yoyo run from end to start: with duration 2, 0.5 seconds into loop 1 renders
    // time 1.5. An even loop count therefore finishes on the start value.
    const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    Render(backwards ? duration_ - time : time, backwards);
}

void Tween::Rewind() {
    // Before the start there is no start value to go back to, so nothing is rendered.
    if (started_)
        Render(0.0f, false);
}

void Tween::Finish() {
    // Set before the callbacks run, so a call to Complete from inside one returns at once. A
    // parent may clear completed_ to replay the child; everCompleted_ is not cleared with it.
    completed_ = true;
    everCompleted_ = true;
    Fire(Kind::Complete);
    // A tween on its own ends here; a sequence decides when its children end.
    if (owner_ == nullptr && !killed_) {
        killed_ = true;
        OnKilled();
        Fire(Kind::Kill);
        // Nothing can run them any more; dropping them breaks cycles through captured handles.
        callbacks_.clear();
    }
}

void Tween::Complete() {
    if (killed_ || completed_)
        return;
    if (!TargetAlive())
        return Drop();
    StartIfNeeded();
    if (killed_)
        return;
    // An endless tween has no final position, so it completes at the end of the loop it is in.
    if (loops_ < 0) {
        RenderLoop(loop_, duration_);
        if (!TargetAlive())
            return Drop();
        Fire(Kind::Update);
        if (!killed_)
            Finish();
        return;
    }
    GotoPosition(FullDuration());
}

void Tween::Kill(bool complete) {
    if (killed_)
        return;
    if (complete)
        Complete();
    // A tween without an owner has already killed itself in Finish, and this check keeps its kill
    // callbacks from firing twice. A child in a sequence survives Complete and is killed below.
    if (killed_)
        return;
    killed_ = true;
    OnKilled();
    Fire(Kind::Kill);
    callbacks_.clear();
}

// The quiet end for a tween whose target is gone: callbacks are discarded unfired, since they may
// refer to that target.
void Tween::Drop() {
    if (killed_)
        return;
    killed_ = true;
    callbacks_.clear();
    OnKilled();
}

}  // namespace engine
