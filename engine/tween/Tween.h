#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Sequence;

enum class LoopType {
    // Every loop plays from the start value to the end value again.
    Restart,
    // Odd loops play backwards, so two loops go there and back.
    Yoyo,
};

// One animation over time. Tweens are created by the factories of `Tweens`, which keeps every
// running tween alive and advances it once per frame; a caller may keep the returned pointer to
// query, extend or kill it. A tween that is killed or completes is dropped by `Tweens` and stays
// a harmless, inactive object for whoever still holds it.
//
// A tween can be linked to its target's lifetime (`SetLink`): once the link reports the target
// gone, the tween is killed before it touches the target again, and no callback of it runs.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    using CallbackId = std::uint64_t;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; they take effect when set before the tween starts (the first frame after creation).
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` -1 plays forever; 0 and 1 play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // This tween's own speed, on top of the module's global time scale.
    Tween& SetTimeScale(float scale);
    // Advance on unscaled time: the game's time scale no longer slows this tween.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& SetLink(std::function<bool()> isAlive);
    template <class T>
    Tween& SetLink(const std::weak_ptr<T>& target) {
        return SetLink([target] { return !target.expired(); });
    }
    // A tag for `Tweens::Kill(target)`; never dereferenced.
    Tween& SetTarget(const void* target);

    // Callbacks, chained form. OnStart runs once, when the delay has passed; OnUpdate after every
    // step that moved the tween; OnComplete when it reaches its end; OnKill when it is killed
    // (also after completing).
    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);
    // Removable form: the id returned goes to `RemoveCallback`.
    CallbackId AddOnStart(Callback callback);
    CallbackId AddOnUpdate(Callback callback);
    CallbackId AddOnComplete(Callback callback);
    CallbackId AddOnKill(Callback callback);
    bool RemoveCallback(CallbackId id);

    // Stops the tween. With `complete` it first jumps to its end (end value, OnComplete).
    void Kill(bool complete = false);
    // Jumps to the end: the end value is applied and OnComplete runs. A tween that loops
    // forever ends its current loop.
    void Complete();

    // True until the tween is killed or completes (a tween inside a sequence: until the
    // sequence ends or the tween is killed).
    bool IsActive() const { return !killed_; }
    // True once the tween reached its end (by time, `Complete` or `Kill(true)`).
    bool IsComplete() const { return everCompleted_; }
    bool HasStarted() const { return started_; }
    bool IsInSequence() const { return owner_ != nullptr; }

    Ease GetEase() const { return ease_; }
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    // One loop's length in seconds, delay excluded.
    float Duration() const { return duration_; }
    // Delay plus every loop; infinite loops count once.
    float FullDuration() const;
    // Seconds played so far, delay included.
    float Elapsed() const { return position_; }
    int CompletedLoops() const { return loop_; }
    const void* Target() const { return target_; }

protected:
    Tween(float duration, Ease ease);

    // Captures start values; runs once, when the delay has passed.
    virtual void Startup() {}
    // Shows the tween at `time` seconds into one loop (0..Duration()); `backwards` is set on the
    // return leg of a yoyo.
    virtual void Render(float time, bool backwards) = 0;
    // Brings the tween back to its start values (a restarting parent sequence).
    virtual void Rewind();
    virtual void OnKilled() {}

    bool TargetAlive() const { return !isAlive_ || isAlive_(); }
    // Runs a game callback; an exception from it is logged and goes no further, so one faulty
    // callback cannot stop the other tweens of the frame.
    static void RunGuarded(const Callback& callback);

    float duration_;
    Ease ease_;

private:
    friend class Sequence;
    friend class Tweens;

    enum class Kind { Start, Update, Complete, Kill };
    struct Entry {
        CallbackId id;
        Kind kind;
        Callback callback;
    };

    CallbackId Add(Kind kind, Callback callback);
    void Fire(Kind kind);
    // Advances a top-level tween by one frame's time.
    void Step(float scaledDelta, float unscaledDelta, float globalScale);
    // Moves to `position` seconds (delay included) and shows the result.
    void GotoPosition(float position);
    void StartIfNeeded();
    void RenderLoop(int loop, float time);
    void Finish();
    // Kills without running any callback: the target is gone.
    void Drop();

    std::vector<Entry> callbacks_;
    CallbackId nextCallbackId_ = 1;
    std::function<bool()> isAlive_;
    const void* target_ = nullptr;
    Sequence* owner_ = nullptr;
    float delay_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float timeScale_ = 1.0f;
    bool ignoreTimeScale_ = false;
    float position_ = 0.0f;
    int loop_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool everCompleted_ = false;
    bool killed_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
