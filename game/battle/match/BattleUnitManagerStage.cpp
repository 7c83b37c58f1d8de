#include "game/battle/match/BattleUnitManager.h"

#include "game/battle/character/Character2.h"

namespace game {

StageArea BattleUnitManager::Stage() const {
    StageArea area;
    area.radius = stageAreaRadius;
    area.offset = stageAreaOffset;
    return area;
}

bool BattleUnitManager::IsOutOfStageArea(const glm::vec3& position) const {
    return Stage().IsOutOfStageArea(position);
}

void BattleUnitManager::UpdatePlayerRank(Character2* winner, Character2*) {
    StageArea::UpdatePlayerRank(Units(), winner);
}

void BattleUnitManager::StartRingOutCheck() {
    // The ellipse is read from the fields at every frame, as the taps' test reads it.
    StageArea::StartRingOutCheck(
        *this, [this] { return Stage(); }, [this] { return Units(); },
        [this] { return OwnChara(); });
}

}  // namespace game
