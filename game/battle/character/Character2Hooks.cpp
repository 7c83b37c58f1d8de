// What the character offers its behaviour tree: named actions and the search for a target.
#include "game/battle/character/Character2.h"
#include "game/battle/match/UnitRegistry.h"

#include "engine/core/GameObject.h"

#include <limits>

namespace game {

void Character2::SetInvokeMethodName(const std::string& name) {
    if (name == "ThrowOrThrown") {
        ThrowOrThrown();
    } else if (name == "SearchTargetPoint") {
        SearchTargetPoint();
    } else if (name == "SetNextMovePosition") {
        SetNextMovePosition(nextMovePos_, 0.0f, true, false);
    } else if (name == "Repelled") {
        Repelled(1.0f, false);
    }
}

void Character2::SearchTargetPoint() {
    const float radius = IsAutoPlay() ? 15.0f : (IsOwnCharacter() ? 5.0f : 15.0f);
    float best = radius * radius;
    const Character2* winner = nullptr;
    if (IUnitRegistry* units = UnitManager()) {
        const glm::vec3 here = GetTransform().Position();
        for (const Character2* unit : units->Units()) {
            if (!unit || unit == this || !unit->GetGameObject().ActiveInHierarchy() ||
                unit->isInit() || unit->IsLose()) {
                continue;
            }
            const glm::vec3 d = unit->GetTransform().Position() - here;
            const float sq = glm::dot(d, d);
            // Strictly nearer: on a tie the earlier unit keeps the place.
            if (sq <= best && (!winner || sq < best)) {
                best = sq;
                winner = unit;
            }
        }
    }
    nextMovePos_ = winner ? winner->GetTransform().Position() : glm::vec3(0.0f);
}

void Character2::ThrowOrThrown() {
    if (!IsHolding()) {
        if (IsScrumming()) {
            // Sent like a player's push: a CPU character that broke free only on its own
            // client would leave the others showing it still in the scrum.
            PushAndRepelled(false);
        }
        return;
    }
    if (IsTired()) {
        return;
    }
    const glm::vec3 here = GetTransform().Position();
    const float length = glm::length(here);
    // Away from the world origin; a character standing on it throws forward.
    const glm::vec3 away = length > 1e-6f ? here / length : glm::vec3(0.0f);
    ThrowHoldingObject(away, false);
}

}  // namespace game
