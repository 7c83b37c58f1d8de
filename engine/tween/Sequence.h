#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A timeline of tweens and callbacks played as one tween. Build it before its first frame:
// once it has started, or for a tween that already runs or sits in another sequence, the
// builders log an error and change nothing. A tween placed in a sequence is driven by it
// alone; its own time scale and ignore-time-scale setting no longer apply. A child that loops
// forever plays one loop here.
class Sequence : public Tween {
public:
    Sequence();

    // Places the tween at the current end of the timeline.
    Sequence& Append(const TweenPtr& tween);
    // Places the tween at the start time of the tween placed last.
    Sequence& Join(const TweenPtr& tween);
    // Places the tween at `time` seconds; the timeline grows to hold it.
    Sequence& Insert(float time, const TweenPtr& tween);
    // Lengthens the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    // Runs the callback when playback reaches the current end of the timeline.
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float time, Callback callback);

protected:
    void Render(float time, bool backwards) override;
    void Rewind() override;
    void OnKilled() override;

private:
    struct Item {
        float start = 0.0f;
        TweenPtr tween;
        Callback callback;
        bool touched = false;
    };

    bool CanAdd(const TweenPtr& tween, const char* what) const;
    void Place(float time, const TweenPtr& tween);

    std::vector<Item> items_;
    float lastStart_ = 0.0f;
    // The sequence time shown last; -1 before the first frame, so callbacks at 0 run.
    float shownTime_ = -1.0f;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
