// The battle presenter on a joined channel: pointer input on the touch area, the rank watch,
// scoring and the end of the match, with a bare client as the other player.
#include "../match/MatchFixture.h"

#include "battle/Battle2View.h"
#include "battle/BattlePresenter.h"
#include "core/ObjectReferences.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/quaternion.hpp>

namespace game::testing {
namespace {

using engine::RealtimeValues;

// The icon change still goes through the real view and is noted afterwards. The rank-up effect is
// only noted and not played.
class RecordingView : public Battle2View {
public:
    std::vector<std::pair<int, bool>> icons;
    std::vector<int> rankups;
    void ChangeRankIcon(int rank, bool flash) override {
        Battle2View::ChangeRankIcon(rank, flash);
        icons.emplace_back(rank, flash);
    }
    void ShowRankupFx(int rank) override { rankups.push_back(rank); }
};

// A ring-out is worth 1700 less 100 per rank, and a down a fifth of that: rank 5 gives 1200 and
// 240. Ranks below 1 count as 1 and ranks above 16 as 16, so 1000 gives 100 and 20, where the bare
// formula would go far below zero.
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

// Each test calls Build first, which joins the channel with a bare peer and wires up a view. It is
// wrapped in ASSERT_NO_FATAL_FAILURE because a failed assertion inside Build would otherwise only
// end Build, and the test would run on with null pointers.
class PresenterTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        engine::UiSystem::Reset();
        engine::UiSystem::Install(engine);
        // The same size as the canvas made in Build, so the pixel distances in the tests are also
        // reference pixels.
        engine::Screen::SetSize(720, 1280);
        previousAnalytics_ =
            engine::Analytics::SetInstance(std::make_unique<engine::RecordingAnalytics>());
    }
    void TearDown() override {
        // The analytics instance is shared by the process, so the former one is put back before
        // the rest is torn down.
        engine::Analytics::SetInstance(std::move(previousAnalytics_));
        MatchFixture::TearDown();
        engine::UiSystem::Reset();
    }

    // The cast is right only between SetUp and TearDown, while the recording instance is in place.
    static engine::RecordingAnalytics& Recorded() {
        return static_cast<engine::RecordingAnalytics&>(engine::Analytics::Instance());
    }

    engine::Button* MakeButton(const std::string& name, engine::Transform& parent, glm::vec2 at) {
        engine::RectTransform& rect =
            engine::UiObjects::CreateElement(name, parent, {0, 0}, {0, 0}, {60, 60}, at);
        rect.GetGameObject().AddComponent<engine::Image>();
        return rect.GetGameObject().AddComponent<engine::Button>();
    }

    // The own character, a peer's, the camera over the stage and the view with its widgets.
    void Build() {
        peer_ = &AddPlayingPeer("Taro");
        ASSERT_TRUE(JoinAndSettle());
        own = Units().ownChara.Get();
        // The peer's character arrives over the network, so it is looked up by its owner's id
        // until it exists. Both characters must be idling before a test starts to act on them.
        ASSERT_TRUE(StepUntil([&] {
            other = Units().GetCharaWithOwnerId(peer_->client.OwnPlayerId());
            return other && other->IsIdling() && own->IsIdling();
        }));
        // The presses below are laid out for a camera straight above the ring, not for the
        // scene's own slanted one.
        for (engine::Camera* sceneCamera : engine::Camera::AllCameras()) {
            sceneCamera->SetEnabled(false);
        }
        auto* camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag(engine::Camera::kMainCameraTag);
        camObject->GetTransform().SetPosition({0, 20, 0});
        // A quarter turn about x points the camera straight down, with the top of the screen
        // toward positive z. A move up the screen is therefore a move along z in the world.
        camObject->GetTransform().SetRotation(
            glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        camObject->AddComponent<engine::Camera>();
        auto* ground = engine::GameObject::Create("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        // The box is 1 high with its centre at -0.5, so its top lies at height 0, where presses on
        // the stage should land.
        ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};

        engine::Canvas& canvas = engine::UiObjects::CreateCanvas("Canvas", {720, 1280});
        engine::Transform& root = canvas.GetTransform();
        auto* viewObject = engine::GameObject::Create("Battle2View");
        // The object stays inactive while its widgets are filled in, so the view wakes only with
        // all of them in place.
        viewObject->SetActive(false);
        view = viewObject->AddComponent<RecordingView>();
        engine::RectTransform& area =
            engine::UiObjects::CreateElement("Touch", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        view->screenTouchArea = area.GetGameObject().AddComponent<engine::Image>();
        view->zabutonButton = MakeButton("Zabuton", root, {600, 100});
        view->exitButton = MakeButton("Exit", root, {600, 1200});
        auto& dialog = engine::UiObjects::CreateElement("Confirm", root);
        std::vector<engine::Ref<engine::GameObject>> parts;
        for (const char* name : {"YesButton", "NoButton", "BackButton"}) {
            parts.emplace_back(
                &MakeButton(name, dialog.GetGameObject().GetTransform(), {0, 0})->GetGameObject());
        }
        // The dialog's parts are scene data: in place before its references wake.
        dialog.GetGameObject().SetActive(false);
        view->confirmExitRefs = dialog.GetGameObject().AddComponent<ObjectReferences>();
        view->confirmExitRefs->objArr = parts;
        dialog.GetGameObject().SetActive(true);
        view->buttonToTitle = MakeButton("ToTitle", root, {360, 300});
        view->win = engine::GameObject::Create("Win");
        view->lose = engine::GameObject::Create("Lose");
        view->waitingOthers = engine::GameObject::Create("Waiting");
        view->scoreNumLabel = engine::GameObject::Create("Score")->AddComponent<engine::Text>();
        viewObject->SetActive(true);
        Step();
        // The first rank icon is the sign that the presenter has bound to the view and the
        // character; without this wait a test could act before anyone listens.
        ASSERT_TRUE(StepUntil([&] { return !view->icons.empty(); })) << "the flow has bound";
        // Listens on the peer's copy of the own character, so what is recorded in heard has really
        // crossed the network. The id is captured by value because the loop variable is gone when
        // the calls arrive.
        for (std::int32_t id = 11; id <= 27; ++id) {
            PeerCopyOfOwn().OnRpc(id, [this, id](const engine::RpcInfo&, const RealtimeValues& a) {
                heard[id].push_back(a);
            });
        }
    }

    // Finds the peer's copy by the creation call and this client's player id, as the peer's list
    // holds other objects too. An empty object comes back when there is none.
    engine::NetworkObject PeerCopyOfOwn() {
        for (Creation& c : peer_->created) {
            if (c.callId == RoomProtocol::kMakeCharacterCall &&
                c.object.OwnerId() == Client().OwnPlayerId()) {
                return c.object;
            }
        }
        return {};
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }
    // Counts what the peer has received since Build, not what was sent, so a test must give the
    // call time to arrive and compare with an earlier count.
    std::size_t Throws() { return heard[static_cast<int>(CharaRpc::ThrowHoldingObject)].size(); }

    Peer* peer_ = nullptr;
    Character2* own = nullptr;
    Character2* other = nullptr;
    RecordingView* view = nullptr;
    std::map<std::int32_t, std::vector<RealtimeValues>> heard;
    engine::InputDriver driver{engine};
    std::unique_ptr<engine::Analytics> previousAnalytics_;
};

TEST_F(PresenterTest, AQuickFlickOverTheThresholdThrowsAlongItsPixelDelta) {
    ASSERT_NO_FATAL_FAILURE(Build());
    // A throw needs something in hand; setting it directly spares the test a real grab.
    own->holdingObject = other;
    const glm::vec2 centre{360, 640};
    // The distance must be more than 24: the first case is exactly on it and fails, while the
    // second, 15 across and 20 up, is 25 long and throws. The last is long enough but held too
    // long.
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
        // The press takes one frame itself, so one less is stepped before the release: with 2 held
        // frames, one here and one on the next line.
        driver.Press(centre).Step();
        driver.Step(c.heldFrames - 1);
        driver.Release(centre + c.delta).Step();
        StepFor(150ms);
        ASSERT_EQ(Throws(), before + (c.throws ? 1 : 0));
        if (c.throws) {
            const auto dir =
                heard[static_cast<int>(CharaRpc::ThrowHoldingObject)].back()[0].AsVec3();
            // The direction is the raw pixel delta, not scaled to length 1: a flick of 15 and 20
            // arrives as (15, 0, 20), with the screen's y as the world's z.
            EXPECT_FLOAT_EQ(dir.x, c.delta.x);
            EXPECT_FLOAT_EQ(dir.y, 0.0f);
            EXPECT_FLOAT_EQ(dir.z, c.delta.y);
        }
        // Whether or not the flick threw, the touch must be back at rest, or the next case's press
        // would not start afresh.
        EXPECT_EQ(view->presenter->touchState, BattlePresenter::PressState::Idle);
    }
    // Every accepted press also walks toward the pressed point.
    EXPECT_FALSE(heard[static_cast<int>(CharaRpc::SetNextMovePosition)].empty());

    // Tired: no throw.
    own->movePointValue.SetValue(0.1f);
    // This flick is 60 pixels long and quick enough to throw, so only the low move points can hold
    // it back.
    const std::size_t before = Throws();
    driver.Press(centre).Step();
    driver.Release(centre + glm::vec2(60, 0)).Step();
    StepFor(150ms);
    EXPECT_EQ(Throws(), before);
}

TEST_F(PresenterTest, TheRankWatchTakesLadderRanksAndFlashesRiseOnly) {
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_EQ(view->icons.front(), std::make_pair(16, false));
    EXPECT_TRUE(view->rankups.empty());
    // The character starts at 16. The values 0 and 17 lie off the ladder and must leave no trace
    // in either list. The step from 5 to 7 is a fall: its icon still changes with the flag set,
    // but the rank-up effect is recorded for the rise to 5 alone.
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
    // Raises the event by hand, as if the other character had put this one out of the stage.
    own->onOutStageArea.OnNext(other);
    Step();
    EXPECT_EQ(view->resultKind, ResultKind::Lose);
    EXPECT_GT(GamePlayerStatus::PlayerStatus().score, -1);
    // The second way to end a match, taken after the loss is settled. It must neither change the
    // result nor report it again, which the count of PlayerResult events checks.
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
    EXPECT_FALSE(Client().IsInChannel(static_cast<engine::ChannelId>(Game::channelId)));
    EXPECT_TRUE(BackAtTitle());
}

TEST_F(PresenterTest, TheLastUnitStandingWinsAndTheOthersPointsStayTheirs) {
    ASSERT_NO_FATAL_FAILURE(Build());
    PlayerStatus& status = GamePlayerStatus::PlayerStatus();
    // The other character's points show over it but never count for this player.
    view->presenter->RewardRingOut(*other, *own);
    EXPECT_EQ(status.score, 0);
    // At rank 16 a down costs 20 points, which would take the score from 0 to -20 without the
    // floor.
    own->playerRank.SetValue(16);
    view->presenter->PenalizeDowned(*own);
    EXPECT_EQ(status.score, 0) << "never below 0";
    // The reward follows the rank of the one thrown down: rank 1 gives 320, whereas the own rank
    // of 16 would give only 20.
    other->playerRank.SetValue(1);
    view->presenter->RewardThrower(*own, *other);
    EXPECT_EQ(status.score, 320);
    EXPECT_EQ(view->scoreNumLabel->text, "320");

    // The other player's character goes out: one unit stands, the own one.
    other->onOutStageArea.OnNext(own);
    // The ring-out adds the ladder's points for the rank of the one who went out: at rank 1 that
    // is 1600, for a score of 1920.
    EXPECT_EQ(status.score, 320 + 1700 - 100 * other->playerRank.Value());
    EXPECT_EQ(own->winCount, 1);
    EXPECT_EQ(view->resultKind, ResultKind::None) << "the other is not lost here until it loses";
    // The win needs the other character in its lost state, not just outside the stage. The state
    // is set by hand, and the check is then run directly.
    other->stateProperty.SetValue(CharaState::Lose);
    view->presenter->CheckBattleEnd();
    EXPECT_EQ(view->resultKind, ResultKind::Win);
    EXPECT_TRUE(view->IsDisplayingWin());
    EXPECT_TRUE(view->presenter->isExiting);
}

}  // namespace
}  // namespace game::testing
