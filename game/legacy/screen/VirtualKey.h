#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Image.h"

#include <glm/vec2.hpp>

namespace game {

enum class TouchState : int { Idle = 0, Pressed = 1, Dragging = 2, Aiming = 3 };
enum class KeyType : int { Move = 0, Attack = 1 };

// The on-screen touch stick: pointer events on one area become drag vectors for walking (Move)
// or, once a press has lasted `timeForSwitchSequence`, aim vectors for throwing (Attack). All
// vectors are in screen pixels. It knows nothing of characters.
class VirtualKey : public engine::Component {
public:
    engine::Ref<engine::Image> screenTouch;
    float timeForSwitchSequence = 0.3f;

    engine::Subject<glm::vec2> directionChanged;
    engine::Subject<glm::vec2> beginDirectionChanged;
    engine::Subject<glm::vec2> endDirectionChanged;
    engine::Subject<glm::vec2> delayedDirectionChanged;
    engine::Subject<glm::vec2> beginDelayedDirectionChanged;
    engine::Subject<glm::vec2> endDelayedDirectionChanged;
    TouchState touchState = TouchState::Idle;
    KeyType keyType = KeyType::Move;

    void Start() override;

    // Always (0, 0), at the begin of each drag.
    engine::Observable<glm::vec2> OnBeginDirectionChangedAsObservable() const;
    // The drag vector on every drag event; a vector equal to the last one delivered is not
    // delivered again (each caller gets a filter of its own).
    engine::Observable<glm::vec2> OnDirectionChangedAsObservable() const;
    engine::Observable<glm::vec2> OnEndDirectionChangedAsObservable() const;
    // The pointer's screen position x 0.001 at the start of an aim.
    engine::Observable<glm::vec2> OnBeginDelayedDirectionChangedAsObservable() const;
    engine::Observable<glm::vec2> OnDelayedDirectionChangedAsObservable() const;
    engine::Observable<glm::vec2> OnEndDelayedDirectionChangedAsObservable() const;

    // Affects only touches that begin a drag or an aim afterwards.
    void SwitchToMoveType() { keyType = KeyType::Move; }
    void SwitchToAttackType() { keyType = KeyType::Attack; }

private:
    void BindTouchState();
    void BindDragStream();
    void BindHoldStream();
};

}  // namespace game
