// The battle presenter on a joined channel: pointer input on the touch area, the rank watch,
// scoring and the end of the match, with a bare client as the other player.
#include "PresenterFixture.h"

namespace game::testing {
namespace {

TEST(BattleScoring, PointsFollowTheLadderAndClampRanksOutsideIt) {
    const struct {
        int rank, ringOut, down;
    } cases[] = {{1, 1600, 320},  {5, 1200, 240}, {16, 100, 20},  {0, 1600, 320},
                 {-3, 1600, 320}, {17, 100, 20},  {1000, 100, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(BattlePresenter::RingOutPoints(c.rank), c.ringOut);
        EXPECT_EQ(BattlePresenter::DownPoints(c.rank), c.down);
        EXPECT_GE(BattlePresenter::DownPoints(c.rank), 0) << "a penalty never turns into a gain";
    }
}

class PresenterTest : public PresenterFixture {};

TEST_F(PresenterTest, AQuickFlickOverTheThresholdThrowsAlongItsPixelDelta) {
    ASSERT_NO_FATAL_FAILURE(Build());
    own->SetHoldingObject(other);
    const glm::vec2 centre{360, 640};
    const struct {
        const char* what;
        glm::vec2 delta;
        int heldFrames;  // frames between press and release
        bool throws;
    } cases[] = {
        {"exactly 24 reference pixels", {24, 0}, 2, false},
        {"25 pixels within 0.3 s", {15, 20}, 2, true},
        {"released after 0.3 s", {0, 80}, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = Throws();
        driver.Press(centre).Step();
        driver.Step(c.heldFrames - 1);
        driver.Release(centre + c.delta).Step();
        StepFor(150ms);
        ASSERT_EQ(Throws(), before + (c.throws ? 1 : 0));
        if (c.throws) {
            const auto dir =
                heard[static_cast<int>(CharaRpc::ThrowHoldingObject)].back()[0].AsVec3();
            EXPECT_FLOAT_EQ(dir.x, c.delta.x);
            EXPECT_FLOAT_EQ(dir.y, 0.0f);
            EXPECT_FLOAT_EQ(dir.z, c.delta.y);
        }
        EXPECT_EQ(view->presenter->touchState, BattlePresenter::PressState::Idle);
    }
    // Every accepted press also walks toward the pressed point.
    EXPECT_FALSE(heard[static_cast<int>(CharaRpc::SetNextMovePosition)].empty());

    // Tired and holding (the throw above let go): the sweat effect and a shaken nameplate in
    // place of the throw.
    engine::GameObject* plate = engine::GameObject::Create("Nameplate");
    own->Look().nameLabel = plate;
    own->SetHoldingObject(other);
    own->movePointValue.SetValue(0.1f);
    const std::size_t before = Throws();
    driver.Press(centre).Step();
    // The walk of the press sweats too; only the flick's own effect counts here.
    if (engine::GameObject* walkSweat = own->Look().aseFx.Get()) {
        walkSweat->SetActive(false);
        own->Look().aseFx = nullptr;
    }
    driver.Release(centre + glm::vec2(60, 0)).Step();
    ASSERT_NE(own->Look().aseFx.Get(), nullptr);
    EXPECT_TRUE(own->Look().aseFx->ActiveSelf());
    EXPECT_NE(plate->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "shaking";
    StepFor(150ms);
    EXPECT_EQ(Throws(), before);
    Run(0.3f);
    EXPECT_EQ(plate->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "back at rest";
}

TEST_F(PresenterTest, TheRankWatchTakesLadderRanksAndFlashesRiseOnly) {
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_EQ(view->icons.front(), std::make_pair(16, false));
    EXPECT_TRUE(view->rankups.empty());
    own->playerRank.SetValue(5);
    own->playerRank.SetValue(0);
    own->playerRank.SetValue(17);
    own->playerRank.SetValue(7);
    const std::vector<std::pair<int, bool>> icons{{16, false}, {5, true}, {7, true}};
    EXPECT_EQ(view->icons, icons);
    EXPECT_EQ(view->rankups, std::vector<int>{5});
}

TEST_F(PresenterTest, ALoseThenAnExitIsOneResultOneExitAndTheButtonLeavesOnce) {
    ASSERT_NO_FATAL_FAILURE(Build());
    engine::LogCapture log;
    own->onOutStageArea.OnNext(other);
    Step();
    EXPECT_EQ(view->resultKind, ResultKind::Lose);
    EXPECT_GT(GamePlayerStatus::PlayerStatus().score, -1);
    view->presenter->ExitConfirmedSequence();
    EXPECT_EQ(view->resultKind, ResultKind::Lose);
    std::size_t results = 0;
    for (const auto& e : Recorded().Events()) {
        results += e.name == "PlayerResult" ? 1 : 0;
    }
    EXPECT_EQ(results, 1u);
    EXPECT_TRUE(view->presenter->isExiting);
    // The button just before the timer runs out, then the timer itself: one leave.
    Run(9.8f);
    ASSERT_TRUE(view->buttonToTitle->GetGameObject().ActiveSelf());
    ASSERT_TRUE(view->buttonToTitle->Click());
    Run(0.5f);
    // The timer's own exit may or may not have come round in that half second; either way
    // the channel is left once and the title comes back once.
    EXPECT_GE(log.Count("== ExitSequence."), 1u);
    EXPECT_LE(log.Count("== ExitSequence."), 2u);
    EXPECT_TRUE(StepUntil(
        [&] { return !Client().IsInChannel(static_cast<engine::ChannelId>(Game::channelId)); }));
    EXPECT_TRUE(BackAtTitle());
}

TEST_F(PresenterTest, TheLastUnitStandingWinsAndTheOthersPointsStayTheirs) {
    ASSERT_NO_FATAL_FAILURE(Build());
    PlayerStatus& status = GamePlayerStatus::PlayerStatus();
    // The other character's points show over it but never count for this player.
    view->presenter->RewardRingOut(*other, *own);
    EXPECT_EQ(status.score, 0);
    own->playerRank.SetValue(16);
    view->presenter->PenalizeDowned(*own);
    EXPECT_EQ(status.score, 0) << "never below 0";
    other->playerRank.SetValue(1);
    view->presenter->RewardThrower(*own, *other);
    EXPECT_EQ(status.score, 320);
    EXPECT_EQ(view->scoreNumLabel->text, "320");

    // The other player's character goes out: one unit stands, the own one.
    other->onOutStageArea.OnNext(own);
    EXPECT_EQ(status.score, 320 + 1700 - 100 * other->playerRank.Value());
    EXPECT_EQ(own->WinCount(), 1);
    EXPECT_EQ(view->resultKind, ResultKind::None) << "the other is not lost here until it loses";
    other->stateProperty.SetValue(CharaState::Lose);
    view->presenter->CheckBattleEnd();
    EXPECT_EQ(view->resultKind, ResultKind::Win);
    EXPECT_TRUE(view->IsDisplayingWin());
    EXPECT_TRUE(view->presenter->isExiting);
}

}  // namespace
}  // namespace game::testing
