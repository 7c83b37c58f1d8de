/*
 * Checks how stamina is spent and refilled, what of it survives a restart, and how a player record
 * reaches the observable values. The status reads the time from a function the fixture supplies,
 * so tests move a fake clock instead of sleeping. Stamina is worked out when asked for, from the
 * stored count, the time of the last spend and the clock. Preferences are wiped around each
 * fixture test because they are what one launch hands to the next.
 */
#include "game/online/PlayerStatus.h"

#include "game/online/GamePlayerStatus.h"

#include "engine/data/Log.h"
#include "engine/data/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

class PlayerStatusTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::DeleteAll(); }
    void TearDown() override { engine::Prefs::DeleteAll(); }

    std::unique_ptr<PlayerStatus> Launch() {
        // The clock function reads `now_` through the fixture, so Wait also moves time for a
        // status that already exists. A second Launch stands for a restart, since the preferences
        // stay.
        return std::make_unique<PlayerStatus>([this] { return now_; });
    }
    void Wait(double minutes) { now_ = now_.AddMinutes(minutes); }

    LocalDateTime now_ = LocalDateTime::FromCivil(2024, 5, 1, 12, 0);
};

TEST_F(PlayerStatusTest, OnePointComesBackPerFullTenMinutesUpToThree) {
    auto status = Launch();
    EXPECT_EQ(status->GetCurrentStamina(), 3);
    status->ConsumeStamina();
    EXPECT_EQ(status->GetCurrentStamina(), 2);
    Wait(9.9);
    EXPECT_EQ(status->GetCurrentStamina(), 2);
    Wait(0.1);
    EXPECT_EQ(status->GetCurrentStamina(), 3);
    // Sixty intervals have passed, yet the count stops at 3.
    Wait(600);
    EXPECT_EQ(status->GetCurrentStamina(), 3);
}

TEST_F(PlayerStatusTest, ThreeSpendsEmptyItAndItRefills) {
    auto status = Launch();
    for (int i = 0; i < 3; ++i) {
        status->ConsumeStamina();
        Wait(0.2);
    }
    EXPECT_EQ(status->GetCurrentStamina(), 0);
    // The last spend was at minute 0.4 and the loop ended at 0.6. Adding 24.8 gives 25.4, which is
    // 25 minutes after that spend: two full intervals, so 0 becomes 2.
    Wait(25 - 0.2);
    EXPECT_EQ(status->GetCurrentStamina(), 2);
    Wait(5);
    EXPECT_EQ(status->GetCurrentStamina(), 3);
}

TEST_F(PlayerStatusTest, ASpendDropsThePartOfAnIntervalAlreadyRun) {
    auto status = Launch();
    status->ConsumeStamina();
    status->ConsumeStamina();
    Wait(19);
    EXPECT_EQ(status->GetCurrentStamina(), 2);
    // Nineteen minutes gave back one point and left 9 minutes over. This spend restarts the
    // interval; had the 9 minutes been kept, the next point would come after one more minute
    // instead of ten.
    status->ConsumeStamina();
    EXPECT_EQ(status->GetCurrentStamina(), 1);
    Wait(9.9);
    EXPECT_EQ(status->GetCurrentStamina(), 1);
    Wait(0.1);
    EXPECT_EQ(status->GetCurrentStamina(), 2);
}

TEST_F(PlayerStatusTest, SpendingWithNothingLeftIsLoggedAndAllowed) {
    auto status = Launch();
    for (int i = 0; i < 3; ++i) {
        status->ConsumeStamina();
    }
    // Capturing starts after the three ordinary spends, so the single line counted below belongs
    // to the fourth.
    engine::LogCapture log;
    status->ConsumeStamina();
    EXPECT_EQ(status->storedStamina, -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].type, engine::LogType::Error);
    EXPECT_EQ(log.Lines()[0].text, "Stamina is less than 0");
}

TEST_F(PlayerStatusTest, OnlyTheTimeIsStoredAsLocalTicks) {
    now_ = LocalDateTime::FromCivil(2020, 1, 1);
    auto status = Launch();
    status->ConsumeStamina();
    status->ConsumeStamina();
    // Ticks are 100 nanoseconds counted from the first day of year 1: 737,424 days of
    // 864,000,000,000 ticks each.
    EXPECT_EQ(engine::Prefs::GetString("staminaLastUpdatedAt"), "637134336000000000");

    // A restart starts full, whatever the stored time says, and reads the time back.
    auto restarted = Launch();
    EXPECT_EQ(restarted->GetCurrentStamina(), 3);
    EXPECT_EQ(restarted->staminaLastUpdatedAt, LocalDateTime::FromCivil(2020, 1, 1));
}

TEST_F(PlayerStatusTest, AStoredTimeThatIsNoTickCountIsIgnored) {
    // Letters, trailing text, a sign, a leading space, one tick past the largest time and a number
    // too long for 64 bits all fall back to the current clock.
    for (const char* stored :
         {"abc", "12x", "-5", " 5", "3155378976000000000", "99999999999999999999999"}) {
        engine::Prefs::SetString("staminaLastUpdatedAt", stored);
        auto status = Launch();
        EXPECT_EQ(status->staminaLastUpdatedAt, now_) << stored;
        EXPECT_EQ(status->GetCurrentStamina(), 3) << stored;
    }
    engine::Prefs::SetString("staminaLastUpdatedAt", "3155378975999999999");
    EXPECT_EQ(Launch()->staminaLastUpdatedAt.ticks, LocalDateTime::kMaxTicks);
}

TEST_F(PlayerStatusTest, AClockSetBackNeitherTakesStaminaNorGivesMoreThanThree) {
    auto status = Launch();
    status->ConsumeStamina();
    status->ConsumeStamina();
    Wait(-60);
    EXPECT_EQ(status->GetCurrentStamina(), 1);
    // The clock is now 10 minutes past the spend, not 70, so one point comes back.
    Wait(60 + 10);
    EXPECT_EQ(status->GetCurrentStamina(), 2);

    // A stored spend far ahead of the clock: the run still starts full.
    engine::Prefs::SetString("staminaLastUpdatedAt",
                             std::to_string(now_.AddMinutes(60 * 24 * 365).ticks));
    auto restarted = Launch();
    EXPECT_EQ(restarted->GetCurrentStamina(), 3);
    restarted->ConsumeStamina();
    EXPECT_EQ(restarted->GetCurrentStamina(), 2);

    // One from the first day of the calendar refills without overflowing.
    engine::Prefs::SetString("staminaLastUpdatedAt", "0");
    auto ancient = Launch();
    // About 106 million intervals lie between year 1 and the fake clock, while five are enough to
    // climb from -2 to 3.
    ancient->storedStamina = -2;
    EXPECT_EQ(ancient->GetCurrentStamina(), 3);
}

TEST_F(PlayerStatusTest, APlayerGivesMoneyAndTheAttachedFlag) {
    auto status = Launch();
    std::vector<int> money;
    auto subscription = status->Money.Subscribe([&money](int value) { money.push_back(value); });
    Player player;
    player.money = 300;
    player.attachingFlagId = 0;
    status->ApplyPlayer(player);
    // Flag id 0 in the record turns into flag 1; other ids, such as 205 below, pass through.
    EXPECT_EQ(status->AttachingFlag.Value(), 1);
    player.attachingFlagId = 205;
    status->ApplyPlayer(player);
    EXPECT_EQ(status->AttachingFlag.Value(), 205);
    // Subscribing delivers the current 0 at once, the first record delivers 300, and the second
    // record, with the same money, delivers nothing.
    EXPECT_EQ(money, (std::vector<int>{0, 300}));
    subscription.Dispose();
}

TEST(GamePlayerStatusTest, TheRunHasOneStatus) {
    // The status is shared by the whole process, so it is reset on both sides to keep the score
    // from leaking between tests.
    GamePlayerStatus::ResetInstance();
    PlayerStatus& first = GamePlayerStatus::PlayerStatus();
    first.score = 7;
    EXPECT_EQ(&GamePlayerStatus::PlayerStatus(), &first);
    EXPECT_EQ(GamePlayerStatus::PlayerStatus().score, 7);
    GamePlayerStatus::ResetInstance();
}

}  // namespace
}  // namespace game
