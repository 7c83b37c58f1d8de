#include "game/battle/presentation/BattleLook.h"

#include <fmt/format.h>

namespace game {

BattleLook BattleLook::Defaults() {
    BattleLook look;
    for (int i = 1; i <= kRankIconCount; ++i) {
        look.rankIconImages.push_back(fmt::format("Images/Rank/RankIcon_{0:02}", i));
    }
    for (int i = 1; i <= kRankNumCount; ++i) {
        look.rankNumImages.push_back(fmt::format("Images/Rank/RankNum_{0:02}", i));
    }
    return look;
}

const BattleLook& BattleLook::Current() {
    static const BattleLook look = Defaults();
    return look;
}

}  // namespace game
