/*
 * Judges characters against an elliptical ring and adjusts ranks after a bout. StartRingOutCheck
 * fetches the area, the own character and the online flag anew each frame and hands them to
 * CheckRingOut, which calls Lose on units outside. UpdatePlayerRank keeps no state of its own and
 * works on the ranks stored in the characters.
 */
#include "game/battle/match/StageArea.h"

#include "game/battle/character/Character2.h"
#include "game/core/Game.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Rx.h"

#include <algorithm>

namespace game {

bool StageArea::IsOutOfStageArea(const glm::vec3& position) const {
    // offset.y holds a world z, hence its pairing with position.z. With both axes 5.5 and the
    // centre at 0, x = 5.5 gives exactly 1 and stays in, while x = 6 gives about 1.19 and is out.
    // Neither axis may be zero, as both are divisors.
    const float dx = position.x - offset.x;
    const float dz = position.z - offset.y;
    return dx * dx / (radius.x * radius.x) + dz * dz / (radius.y * radius.y) > 1.0f;
}

void StageArea::CheckRingOut(const std::function<std::vector<Character2*>()>& units,
                             const Character2* own, bool online) const {
    // The index is tested against the fresh list, so a list shortened by Lose cannot be read past
    // its end.
    for (std::size_t i = 0;; ++i) {
        const std::vector<Character2*> now = units();
        if (i >= now.size()) {
            return;
        }
        Character2* unit = now[i];
        if (!unit || (online && unit != own) || !unit->IsActiveAndEnabled() || unit->isInit() ||
            unit->IsLose()) {
            continue;
        }
        if (IsOutOfStageArea(unit->GetTransform().Position())) {
            unit->Lose(false);
        }
    }
}

engine::Disposable StageArea::StartRingOutCheck(engine::Component& owner,
                                                std::function<StageArea()> area,
                                                std::function<std::vector<Character2*>()> units,
                                                std::function<const Character2*()> own) {
    return engine::Rx::EveryUpdate()
        .Subscribe([area, units, own](const std::int64_t&) {
            area().CheckRingOut(units, own(), Game::isOnline);
        })
        .AddTo(owner);
}

void StageArea::UpdatePlayerRank(const std::vector<Character2*>& units, Character2* winner) {
    if (!winner || winner->playerRank.Value() <= RankLadder::kTop) {
        return;
    }
    const int old = winner->playerRank.Value();
    const int risen = std::max(old - 1, RankLadder::kTop);
    winner->playerRank.SetValue(risen);
    // Both bounds are included, so ties with the winner's old rank fall too: when 5 rises to 4,
    // others at 4 and 5 become 5 and 6, unless kLowest caps them.
    for (Character2* unit : units) {
        if (!unit || unit == winner) {
            continue;
        }
        const int rank = unit->playerRank.Value();
        if (rank >= risen && rank <= old) {
            unit->playerRank.SetValue(std::min(rank + 1, RankLadder::kLowest));
        }
    }
}

}  // namespace game
