#pragma once

#include "game/core/DevelopmentRegulator.h"
#include "game/core/RankLadder.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace game {

// The battle's look that the development settings carry: the stamina gauge's three colours,
// the rank pictures (icons and numbers, read at rank - 1) and the factor of the characters'
// perspective scaling.
struct BattleLook {
    // An icon for every rung; no number for the lowest, which shows none.
    static constexpr int kRankIconCount = RankLadder::kLowest;
    static constexpr int kRankNumCount = RankLadder::kLowest - 1;

    glm::vec4 moveGaugeGreen{0.30f, 0.85f, 0.35f, 1.0f};
    glm::vec4 moveGaugeYellow{0.98f, 0.82f, 0.20f, 1.0f};
    glm::vec4 moveGaugeRed{0.90f, 0.22f, 0.20f, 1.0f};
    std::vector<std::string> rankIconImages;
    std::vector<std::string> rankNumImages;
    float charaPerspectiveScaleFactor = 0.1f;

    // The pictures under "Images/Rank/" that tools/presentation_images writes.
    static BattleLook Defaults();
    // The look the scene's development settings give.
    static BattleLook FromSettings(const DevelopmentRegulator::Battle& settings);
    // The look in force now: the scene's development settings, or the defaults (logged) in a
    // scene that has none.
    static BattleLook Current();
};

}  // namespace game
