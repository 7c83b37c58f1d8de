#pragma once

#include <algorithm>

namespace game {

// The rank ladder every character stands on: 1 is the best, and the lowest rung stands for a
// rank not yet known, which nothing shows. What a rank weighs (mass, throw strength) grows by
// one step per rung above the lowest.
struct RankLadder {
    static constexpr int kTop = 1;
    static constexpr int kLowest = 16;
    static constexpr float kStep = 1.0f / static_cast<float>(kLowest);

    // A rank brought onto the ladder: what a peer or a service reports may lie off it.
    static constexpr int Clamp(int rank) { return std::clamp(rank, kTop, kLowest); }
    // The rungs between `rank` and the lowest, in steps: 0 at the lowest, 15/16 at the top.
    static constexpr float StepsAboveLowest(int rank) {
        return static_cast<float>(kLowest - rank) * kStep;
    }
};

}  // namespace game
