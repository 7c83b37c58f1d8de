#pragma once

#include "engine/rx/ReactiveProperty.h"

namespace game {

enum class ActionStateOld : int {
    None = 0,
    InConflict = 1,
    Invincible = 2,  // bombs do not hurt it; the sprite blinks
};

enum class MoveStateOld : int {
    Free = 0,     // walks, takes move orders, picks up rings
    Rolling = 1,  // rolling or moved by a routine
    Downed = 2,   // lying down after a roll
    Captive = 3,  // captured, stuck to the captor
};

// The old-mode character's two states, each observable.
class CharacterStateOld {
public:
    engine::ReactiveProperty<ActionStateOld> actionState{ActionStateOld::None};
    engine::ReactiveProperty<MoveStateOld> moveState{MoveStateOld::Free};

    bool IsFree() const { return moveState.Value() == MoveStateOld::Free; }
    bool IsRolling() const { return moveState.Value() == MoveStateOld::Rolling; }
    bool IsRollingOrCaptive() const { return IsRolling() || IsCaptive(); }
    bool IsDowned() const { return moveState.Value() == MoveStateOld::Downed; }
    bool IsCaptive() const { return moveState.Value() == MoveStateOld::Captive; }
    bool IsActionNone() const { return actionState.Value() == ActionStateOld::None; }
    bool IsInConflict() const { return actionState.Value() == ActionStateOld::InConflict; }
    bool IsInvincible() const { return actionState.Value() == ActionStateOld::Invincible; }
};

}  // namespace game
