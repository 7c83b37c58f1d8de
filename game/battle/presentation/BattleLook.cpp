/*
 * Assembles the battle's look from one of two sources. Current asks for the settings object on
 * each call and copies its values through FromSettings; without one it falls back to Defaults.
 */
#include "game/battle/presentation/BattleLook.h"

#include "engine/data/Log.h"

#include <fmt/format.h>

namespace game {

BattleLook BattleLook::Defaults() {
    BattleLook look;
    // Picture numbers start at 01 and list indices at 0, so the entry at rank - 1 is the picture
    // numbered with that rank.
    for (int i = 1; i <= kRankIconCount; ++i) {
        look.rankIconImages.push_back(fmt::format("Images/Rank/RankIcon_{0:02}", i));
    }
    for (int i = 1; i <= kRankNumCount; ++i) {
        look.rankNumImages.push_back(fmt::format("Images/Rank/RankNum_{0:02}", i));
    }
    return look;
}

BattleLook BattleLook::FromSettings(const DevelopmentRegulator::Battle& settings) {
    BattleLook look;
    look.moveGaugeGreen = settings.MoveGauge_Green;
    look.moveGaugeYellow = settings.MoveGauge_Yellow;
    look.moveGaugeRed = settings.MoveGauge_Red;
    look.rankIconImages = settings.rankIconImages;
    look.rankNumImages = settings.rankNumImages;
    look.charaPerspectiveScaleFactor = settings.charaPerspectiveScaleFactor;
    return look;
}

BattleLook BattleLook::Current() {
    if (const DevelopmentRegulator* regulator = DevelopmentRegulator::I()) {
        return FromSettings(regulator->battle);
    }
    // The flag is static, so the warning appears once per run however often the look is asked for.
    static bool told = false;
    if (!told) {
        told = true;
        engine::Debug::LogWarning(
            "!! no DevelopmentRegulator in the scene: the battle's look takes its defaults");
    }
    return Defaults();
}

}  // namespace game
