/*
 * Checks the game's fixed values: guest nicknames, area masks, rank tables and animator parameter
 * hashes. These tests need no running engine, so they do without the core fixture.
 */
#include "game/core/GameConstants.h"

#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavAreas.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

TEST(GameConstantsTest, GuestNicknamesHaveSixDigitsBelow999999) {
    // The names are random, so many are drawn; the accepted numbers run from 100000 to 999998.
    for (int i = 0; i < 2000; ++i) {
        const std::string name = GameConstants::MakeGuestNickname();
        ASSERT_EQ(name.rfind("Guest_", 0), 0u) << name;
        // The prefix "Guest_" is six characters long, so the digits start at index 6.
        const std::string digits = name.substr(6);
        ASSERT_EQ(digits.size(), 6u) << name;
        const int value = std::stoi(digits);
        EXPECT_GE(value, 100000);
        EXPECT_LT(value, 999999);
    }
}

TEST(GameConstantsTest, AreaMasksAndRankTables) {
    EXPECT_EQ(GameConstants::walkableAreaMask, 1);
    engine::NavAreas areas;
    const int third = areas.Add("Ring");
    // A mask is 1 shifted by the area's index. An unknown name gives 0, a mask that matches no
    // area.
    EXPECT_EQ(GameConstants::AreaMask(areas, "Ring"), 1 << third);
    EXPECT_EQ(GameConstants::AreaMask(areas, "Nowhere"), 0);

    EXPECT_EQ(GameConstants::banzukeNames.at(BanzukeRank::None), "");
    EXPECT_EQ(GameConstants::banzukeNames.at(BanzukeRank::Yokozuna), "横綱");
    EXPECT_EQ(GameConstants::banzukeValues.at(BanzukeRank::None), 16);
    // The trailing space is part of the word.
    EXPECT_EQ(GameConstants::guestNameWords[16], "ふううんじ ");
    EXPECT_EQ(AnimatorParams::Tukami, engine::AnimatorController::StringToHash("tukami"));
    // A set drops duplicates, so twelve entries remain only if no two parameter names share a
    // hash.
    const std::set<int> hashes = {
        AnimatorParams::ToIdle,    AnimatorParams::ToWalk,     AnimatorParams::ToRun,
        AnimatorParams::ToNage1,   AnimatorParams::ToNage2,    AnimatorParams::ToDamage,
        AnimatorParams::ToFuttobi, AnimatorParams::ToDown,     AnimatorParams::ToOkiagari,
        AnimatorParams::ToKick,    AnimatorParams::ToJitabata, AnimatorParams::Tukami};
    EXPECT_EQ(hashes.size(), 12u);
}

}  // namespace
}  // namespace game
