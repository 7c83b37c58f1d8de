#pragma once
#include "game/core/RankLadder.h"

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace game {

class Character2;

// The ring stage as an ellipse on the ground, the per-frame ring-out judgement of the
// characters, and the one-step rank ladder of a bout's winner. The unit registry holds one and
// sets its axes and centre from its scene fields.
class StageArea {
public:
    glm::vec2 radius{5.5f, 5.5f};  // semi-axes along world x and world z
    glm::vec2 offset{0.0f, 0.0f};  // the centre as (world x, world z)

    // Strictly outside the ellipse, height ignored; a point on it is inside.
    bool IsOutOfStageArea(const glm::vec3& position) const;

    // One judgement: every unit that may be judged here and stands outside loses. Online,
    // only `own` (this client's character) is judged; units not yet activated, switched off
    // or already lost are skipped. `units` is read afresh at each step, since a loss may
    // change it.
    void CheckRingOut(const std::function<std::vector<Character2*>()>& units, const Character2* own,
                      bool online) const;
    // Judges every frame while `owner` lives (until the returned handle is disposed), against
    // the ellipse `area` gives at that frame.
    static engine::Disposable StartRingOutCheck(engine::Component& owner,
                                                std::function<StageArea()> area,
                                                std::function<std::vector<Character2*>()> units,
                                                std::function<const Character2*()> own);

    // The winner rises one rank; those it passes fall one. A winner at the top, or none,
    // changes nothing.
    static void UpdatePlayerRank(const std::vector<Character2*>& units, Character2* winner);
};

}  // namespace game
