/*
 * Turns pointer events on one screen area into drag and aim vectors, with touchState as the shared
 * record of what the current touch has become. A press makes it Pressed; from there the drag
 * handler claims it as Dragging in Move mode, or the hold handler as Aiming in Attack mode, and
 * each handler's later steps react only in its own state. A release leads back to Idle one frame
 * later.
 */
#include "game/legacy/screen/VirtualKey.h"

#include "game/legacy/screen/LoggedSubscription.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/rx/Lifetime.h"
#include "engine/ui/PointerEventStreams.h"

#include <memory>

namespace game {
namespace {

using engine::PointerEventData;

enum class PointerKind { Begin, Move, End };
struct PointerStep {
    PointerKind kind;
    PointerEventData event;
};

// Gives events from different streams one type and a mark of where they came from, so they can be
// merged and handled by one switch.
engine::Observable<PointerStep> Tagged(engine::Observable<PointerEventData> source,
                                       PointerKind kind) {
    return source.Select([kind](const PointerEventData& e) { return PointerStep{kind, e}; });
}

}  // namespace

void VirtualKey::Start() {
    if (!screenTouch) {
        engine::Debug::LogError("!! VirtualKey: no screen area to read");
        return;
    }
    BindTouchState();
    BindDragStream();
    BindHoldStream();
}

void VirtualKey::BindTouchState() {
    engine::PointerEventStreams& events =
        engine::PointerEventStreams::Of(screenTouch->GetGameObject());
    events.OnPointerDownAsObservable()
        .Subscribe([this](const PointerEventData&) { touchState = TouchState::Pressed; })
        .AddTo(*this);
    // One frame late, so the end of a drag or an aim on the same release still sees it.
    events.OnPointerUpAsObservable()
        .DelayFrame(1)
        .Subscribe([this](const PointerEventData&) { touchState = TouchState::Idle; })
        .AddTo(*this);
}

void VirtualKey::BindDragStream() {
    engine::PointerEventStreams& events =
        engine::PointerEventStreams::Of(screenTouch->GetGameObject());
    auto start = std::make_shared<glm::vec2>(0.0f);
    SubscribeLogged(Tagged(events.OnBeginDragAsObservable(), PointerKind::Begin)
                        .Merge(Tagged(events.OnDragAsObservable(), PointerKind::Move))
                        .Merge(Tagged(events.OnEndDragAsObservable(), PointerKind::End)),
                    [this, start](const PointerStep& step) {
                        const glm::vec2 at = step.event.position;
                        switch (step.kind) {
                            case PointerKind::Begin:
                                // The mode is checked only here. Later steps go by touchState, so
                                // a switch of mode in mid-drag doesn't break off the drag. In
                                // Attack mode the state stays Pressed, which leaves the touch free
                                // to become an aim.
                                if (keyType == KeyType::Move && touchState == TouchState::Pressed) {
                                    touchState = TouchState::Dragging;
                                    *start = at;
                                    beginDirectionChanged.OnNext(at - *start);
                                }
                                break;
                            // Measured from where the drag began, not from the last event: begun
                            // at (200, 300), a finger at (260, 280) gives (60, -20).
                            case PointerKind::Move:
                                if (touchState == TouchState::Dragging) {
                                    directionChanged.OnNext(at - *start);
                                }
                                break;
                            case PointerKind::End:
                                if (touchState == TouchState::Dragging) {
                                    endDirectionChanged.OnNext(at - *start);
                                }
                                break;
                        }
                    })
        .AddTo(*this);
}

void VirtualKey::BindHoldStream() {
    engine::PointerEventStreams& events =
        engine::PointerEventStreams::Of(screenTouch->GetGameObject());
    auto start = std::make_shared<glm::vec2>(0.0f);
    // Read once here; a later change of timeForSwitchSequence doesn't reach this binding.
    const float hold = timeForSwitchSequence;
    SubscribeLogged(
        Tagged(events.OnPointerDownAsObservable().Delay(hold), PointerKind::Begin)
            .Merge(Tagged(events.OnDragAsObservable(), PointerKind::Move))
            .Merge(Tagged(events.OnPointerUpAsObservable(), PointerKind::End)),
        [this, start](const PointerStep& step) {
            switch (step.kind) {
                case PointerKind::Begin:
                    // Reached `hold` seconds after the press. If the state is back at Idle after a
                    // short tap, or the mode is Move, no aim starts.
                    if (keyType == KeyType::Attack && touchState == TouchState::Pressed) {
                        touchState = TouchState::Aiming;
                        *start = step.event.CurrentPosition();
                        // A scaled position, not a vector from the start as in the later events:
                        // an aim begun at (500, 800) sends (0.5, 0.8).
                        beginDelayedDirectionChanged.OnNext(*start * 0.001f);
                    }
                    break;
                case PointerKind::Move:
                    if (touchState == TouchState::Aiming) {
                        delayedDirectionChanged.OnNext(step.event.position - *start);
                    }
                    break;
                // Relies on the delayed reset in BindTouchState: on release the state is still
                // Aiming, so the last vector goes out before it turns Idle.
                case PointerKind::End:
                    if (touchState == TouchState::Aiming) {
                        endDelayedDirectionChanged.OnNext(step.event.position - *start);
                    }
                    break;
            }
        })
        .AddTo(*this);
}

engine::Observable<glm::vec2> VirtualKey::OnBeginDirectionChangedAsObservable() const {
    return beginDirectionChanged.AsObservable();
}
// The filter isn't reset between drags: the first vector of a drag is held back when it equals the
// last one of the drag before. A new drag is told by OnBeginDirectionChangedAsObservable instead.
engine::Observable<glm::vec2> VirtualKey::OnDirectionChangedAsObservable() const {
    return directionChanged.AsObservable().DistinctUntilChanged();
}
engine::Observable<glm::vec2> VirtualKey::OnEndDirectionChangedAsObservable() const {
    return endDirectionChanged.AsObservable();
}
engine::Observable<glm::vec2> VirtualKey::OnBeginDelayedDirectionChangedAsObservable() const {
    return beginDelayedDirectionChanged.AsObservable();
}
engine::Observable<glm::vec2> VirtualKey::OnDelayedDirectionChangedAsObservable() const {
    return delayedDirectionChanged.AsObservable().DistinctUntilChanged();
}
engine::Observable<glm::vec2> VirtualKey::OnEndDelayedDirectionChangedAsObservable() const {
    return endDelayedDirectionChanged.AsObservable();
}

}  // namespace game
