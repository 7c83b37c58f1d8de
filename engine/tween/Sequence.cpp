/*
 * Plays a list of tweens and callbacks, sorted by start time, as a single tween. The builders fill
 * the list and stretch duration_ until the sequence starts. From then on the base class turns
 * elapsed time into loops and calls Render, which moves each child to its local time and runs the
 * callbacks passed since the previous frame. The sequence also rewinds its children between loops
 * and marks them killed when it ends.
 */
#include "engine/tween/Sequence.h"

#include "engine/data/Log.h"

#include <algorithm>

namespace engine {

Sequence::Sequence() : Tween(0.0f, Ease::Linear) {}

// A null tween stands for an interval or a callback, where the state of the sequence itself is all
// that matters.
bool Sequence::CanAdd(const TweenPtr& tween, const char* what) const {
    if (HasStarted() || !IsActive()) {
        Debug::LogError(fmt::format("Sequence.{0}: the sequence has already started", what));
        return false;
    }
    if (!tween)
        return true;
    if (tween.get() == this || tween->HasStarted() || tween->IsInSequence() || !tween->IsActive()) {
        Debug::LogError(fmt::format(
            "Sequence.{0}: the tween is this sequence, has started, is killed or is in a sequence",
            what));
        return false;
    }
    return true;
}

void Sequence::Place(float time, const TweenPtr& tween) {
    if (tween->Loops() < 0) {
        Debug::LogWarning("Sequence: a tween that loops forever plays one loop in a sequence");
        tween->loops_ = 1;
    }
    // The owner link keeps the child from killing itself in Finish, so later loops can play it
    // again.
    tween->owner_ = this;
    Item item;
    item.start = std::max(time, 0.0f);
    item.tween = tween;
    // Stable by start time, so ties keep the order in which they were added.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](float t, const Item& i) { return t < i.start; });
    items_.insert(at, std::move(item));
    // Join reads this. Append A (2 s), Append B (1 s), Join C (3 s) puts A at 0 and both B and C
    // at 2, and the duration becomes 5. Intervals and callbacks leave it alone.
    lastStart_ = std::max(time, 0.0f);
    duration_ = std::max(duration_, lastStart_ + tween->FullDuration());
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (tween && CanAdd(tween, "Append"))
        Place(duration_, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (tween && CanAdd(tween, "Join"))
        Place(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenPtr& tween) {
    if (tween && CanAdd(tween, "Insert"))
        Place(time, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (CanAdd(nullptr, "AppendInterval"))
        duration_ += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    return InsertCallback(duration_, std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
    if (!callback || !CanAdd(nullptr, "InsertCallback"))
        return *this;
    Item item;
    item.start = std::max(time, 0.0f);
    item.callback = std::move(callback);
    // A callback beyond the end lengthens the timeline, or playback would stop before reaching it.
    duration_ = std::max(duration_, item.start);
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](float t, const Item& i) { return t < i.start; });
    items_.insert(at, std::move(item));
    return *this;
}

void Sequence::Render(float time, bool backwards) {
    float shown = time;
    if (ease_ != Ease::Linear && duration_ > 0.0f)
        shown = Evaluate(ease_, time / duration_) * duration_;
    const float previous = shownTime_;
    shownTime_ = shown;
    // Keep the snapshot alive: a callback may kill this sequence and clear the items.
    auto self = shared_from_this();
    const auto visit = [&](Item& item) {
        if (!IsActive())
            return false;
        if (item.callback) {
            // One end of the range is open, so a callback lying exactly on a frame's time runs
            // once, not again on the next frame. Moving from 0.9 to 1.0 runs a callback at 1.0;
            // moving on from 1.0 to 1.1 does not.
            const bool crossed = backwards ? (shown <= item.start && item.start < previous)
                                           : (previous < item.start && item.start <= shown);
            if (crossed)
                RunGuarded(item.callback);
            return true;
        }
        const float local = shown - item.start;
        // A child not reached yet is left alone, so it reads its start value when its turn comes.
        // Once touched, it still gets clamped times and settles exactly on its start or end.
        if (local < 0.0f && !item.touched)
            return true;
        item.touched = true;
        item.tween->GotoPosition(std::clamp(local, 0.0f, item.tween->FullDuration()));
        return true;
    };
    // Going backwards, later items are undone first, so where two children drive the same value
    // the earlier one has the last word.
    if (backwards) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (!visit(*it))
                return;
    } else {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (!visit(items_[i]))
                return;
    }
}

// Puts the children back for another loop without running any timeline callbacks. The fields are
// reset directly because GotoPosition would fire the children's own callbacks. Reverse order
// leaves the earliest child's start value in place.
void Sequence::Rewind() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->tween || !it->touched)
            continue;
        Tween& child = *it->tween;
        if (child.killed_)
            continue;
        child.position_ = 0.0f;
        child.loop_ = 0;
        child.completed_ = false;
        child.Rewind();
    }
    // Lets callbacks at time 0 run again in the next loop.
    shownTime_ = -1.0f;
}

// Children are marked directly rather than through Kill, so their own kill callbacks do not run.
// Calling OnKilled on each passes the mark down into nested sequences.
void Sequence::OnKilled() {
    for (auto& item : items_)
        if (item.tween && !item.tween->killed_) {
            item.tween->killed_ = true;
            item.tween->OnKilled();
        }
}

}  // namespace engine
