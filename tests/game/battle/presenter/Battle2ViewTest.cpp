// The battle screen as the scene ships it: the cover and the start banner, the result panel's
// order of appearance with the money the score pays, the rank icon's change, the rank-up and
// the flashes.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/presentation/BattleLook.h"
#include "game/battle/presenter/Battle2View.h"
#include "game/core/ObjectReferences.h"
#include "game/core/PoolManager.h"
#include "game/online/GamePlayerStatus.h"

#include "engine/anim/AnimComponents.h"
#include "engine/render/Camera.h"

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace game::testing {
namespace {

// Runs the shipped battle canvas in a fresh scene and samples it at chosen times: a test calls the
// view, lets game time pass with `Run`, and compares widgets along the way. `MakeView` supplies
// the view and the table of the result panel's parts. The view remembers its result and running
// animations, so a test that needs a new battle calls `MakeView` again instead of reusing the old
// screen. The UI system is reset around each test and installed before the canvas is made.
class Battle2ViewTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        engine::UiSystem::Reset();
        engine::UiSystem::Install(engine);
        engine::Screen::SetSize(720, 1280);
        // A failed `ASSERT` inside `MakeView` leaves only that function; the wrapper makes the
        // caller stop as well, before `view` or `parts` is used while null.
        ASSERT_NO_FATAL_FAILURE(MakeView());
    }
    // A fresh battle scene holding the shipped screen, past its first frame.
    void MakeView() {
        MakeBattleScene();
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Views/Battle2Canvas");
        ASSERT_TRUE(prefab);
        view = engine::Instantiate(*prefab)->GetComponent<Battle2View>();
        ASSERT_TRUE(view);
        Step();
        // The `lose` object is the panel for every kind of result, a win included, so its
        // references serve all the cases.
        parts = view->lose->GetComponent<ObjectReferences>();
        ASSERT_TRUE(parts);
    }
    void TearDown() override {
        BattleFixture::TearDown();
        engine::UiSystem::Reset();
    }
    bool Shown(const char* part) { return parts->Take(part)->ActiveSelf(); }
    // Ranks count from 1 and the image list from 0, so rank 15 reads entry 14. Rank 0 would become
    // a huge index once cast, which `at` refuses.
    static std::string Icon(int rank) {
        return BattleLook::Current().rankIconImages.at(static_cast<std::size_t>(rank - 1));
    }
    static std::string Number(int rank) {
        return BattleLook::Current().rankNumImages.at(static_cast<std::size_t>(rank - 1));
    }
    engine::GameObject& RankupObject() { return view->rankupAnimation->GetGameObject(); }

    Battle2View* view = nullptr;
    ObjectReferences* parts = nullptr;
};

TEST_F(Battle2ViewTest, TheCoverFadesAndTheBannerShowsForThreeSeconds) {
    EXPECT_FLOAT_EQ(view->screenTouchArea->color.w, 1.0f);
    EXPECT_FALSE(view->battleStart->ActiveSelf());
    Run(1.1f);
    EXPECT_TRUE(view->battleStart->ActiveSelf());
    // Now 1.4 s in, past the end of the fade. The next wait reaches 4.2 s: a banner that was up by
    // 1.1 s has then had its three seconds.
    Run(0.3f);
    EXPECT_FLOAT_EQ(view->screenTouchArea->color.w, 0.0f) << "faded by 1.2 s";
    Run(2.8f);
    EXPECT_FALSE(view->battleStart->ActiveSelf());
    EXPECT_TRUE(view->IsInBattle());
}

TEST_F(Battle2ViewTest, TheResultPanelShowsItsPartsInTurnWithTheMoneyOfTheScore) {
    // Money is the score in hundreds, rounded up: 250 pays 3, 101 pays 2 and 0 pays nothing.
    const struct {
        ResultKind kind;
        int score;
        const char* money;
    } cases[] = {
        {ResultKind::Win, 250, "3"}, {ResultKind::Lose, 0, "0"}, {ResultKind::Exit, 101, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A view keeps the first result it is given, so each kind needs a screen of its own.
        ASSERT_NO_FATAL_FAILURE(MakeView());
        GamePlayerStatus::PlayerStatus().score = c.score;
        if (c.kind == ResultKind::Win) {
            view->ShowWin();
        } else if (c.kind == ResultKind::Lose) {
            view->ShowLose();
        } else {
            view->ShowExit();
        }
        view->ShowLose();  // a second result changes nothing
        EXPECT_EQ(view->resultKind, c.kind);
        Step();
        EXPECT_TRUE(view->lose->ActiveSelf());
        EXPECT_EQ(view->win->ActiveSelf(), c.kind == ResultKind::Win);
        EXPECT_EQ(Shown("Image make"), c.kind == ResultKind::Lose);
        EXPECT_EQ(Shown("Image taijou"), c.kind == ResultKind::Exit);
        // Counted from here, the score's background is up by 1.1 s, the number by 1.7 s and the
        // title button by 2.0 s, each checked as hidden at the sample before.
        EXPECT_FALSE(Shown("BG score"));
        Run(1.1f);
        EXPECT_TRUE(Shown("BG score"));
        EXPECT_FALSE(Shown("Score Num"));
        Run(0.6f);
        EXPECT_TRUE(Shown("Score Num"));
        EXPECT_EQ(parts->TakeComponent<engine::Text>("Money Num")->text, c.money);
        EXPECT_EQ(parts->TakeComponent<engine::Text>("Score Num")->text, std::to_string(c.score));
        EXPECT_FALSE(view->buttonToTitle->GetGameObject().ActiveSelf());
        Run(0.3f);
        EXPECT_TRUE(view->buttonToTitle->GetGameObject().ActiveSelf()) << "about 1.9 s after";
    }
}

TEST_F(Battle2ViewTest, ASecondRankChangeDuringTheIconAnimationRetargetsItInsteadOfStartingAnother) {
    engine::Image& icon = *view->rankIconImage;
    const glm::vec3 place = icon.GetTransform().LocalPosition();
    const glm::vec3 scale = icon.GetTransform().LocalScale();
    const glm::vec4 colour = icon.color;
    // A second change before the middle is shown at the middle; one after it, at the end.
    for (const double second : {0.15, 0.6}) {
        SCOPED_TRACE(second);
        view->ChangeRankIcon(15, true);
        EXPECT_TRUE(view->rankIconSeq);
        EXPECT_FLOAT_EQ(view->rankFlashImage->color.w, 0.8f) << "the rank flash starts";
        Run(static_cast<float>(second));
        EXPECT_GT(icon.GetTransform().LocalPosition().x, place.x) << "out to the side";
        const engine::SequencePtr running = view->rankIconSeq;
        view->ChangeRankIcon(14, true);
        EXPECT_EQ(view->rankIconSeq, running) << "no second animation";
        // Brings the total since the first change to 0.9 s (0.15 + 0.75 or 0.6 + 0.3). An
        // animation of 0.8 s restarted by the second change, at 0.15 s, would last until 0.95 s
        // and still be running.
        Run(0.9f - static_cast<float>(second));
        EXPECT_FALSE(view->rankIconSeq) << "done within 0.8 s";
        EXPECT_EQ(icon.sprite, Icon(14));
        EXPECT_NEAR(icon.GetTransform().LocalPosition().x, place.x, 1e-3f);
        EXPECT_NEAR(icon.GetTransform().LocalScale().x, scale.x, 1e-4f);
        EXPECT_NEAR(icon.color.w, colour.w, 1e-4f);
        EXPECT_NEAR(view->rankFlashImage->color.w, 0.0f, 0.05f) << "the flash has faded";
        // Puts a third rank on the icon so the next round starts from neither 15 nor 14, and the
        // wait after it lets the change settle.
        view->ChangeRankIcon(16, false);
        Run(0.9f);
    }
    EXPECT_EQ(icon.sprite, Icon(16));
}

TEST_F(Battle2ViewTest, TheRankUpShowsItsNumberAndHidesWhenItsClipEndsSoALaterOneShowsAgain) {
    EXPECT_FALSE(RankupObject().ActiveSelf());
    view->ShowRankupFx(15);
    EXPECT_TRUE(RankupObject().ActiveSelf());
    EXPECT_TRUE(view->IsPlayingRankUpFx()) << "the clip starts with its object";
    EXPECT_FALSE(view->rankNumImage->Enabled()) << "no number before it carries the rank";
    Run(0.7f);
    EXPECT_TRUE(view->rankNumImage->Enabled());
    EXPECT_EQ(view->rankNumImage->sprite, Number(15));
    EXPECT_GT(view->rankNumImage->GetTransform().LocalScale().x, 1.2f) << "the number swells";
    // A call made while the banner is up is dropped, not queued: the number stays 15, and rank 12
    // does not follow once the clip ends.
    view->ShowRankupFx(12);  // still showing: not shown
    Run(0.5f);
    EXPECT_EQ(view->rankNumImage->sprite, Number(15));
    Run(1.5f);
    EXPECT_FALSE(view->IsPlayingRankUpFx());
    EXPECT_FALSE(RankupObject().ActiveSelf()) << "the banner goes with the clip";
    EXPECT_NEAR(view->rankNumImage->GetTransform().LocalScale().x, 1.0f, 1e-3f);

    view->ShowRankupFx(9);
    EXPECT_TRUE(RankupObject().ActiveSelf()) << "a later rank-up shows";
    Run(0.7f);
    EXPECT_EQ(view->rankNumImage->sprite, Number(9));
    Run(2.0f);
    EXPECT_FALSE(RankupObject().ActiveSelf());
}

TEST_F(Battle2ViewTest, TheScoreFlashGrowsAndFadesAndAFreshOneRestartsIt) {
    engine::Image& flash = *view->scoreFlashImage;
    EXPECT_FLOAT_EQ(flash.color.w, 0.0f) << "nothing over the score before a change";
    view->FlashScoreLabel();
    EXPECT_FLOAT_EQ(flash.color.w, 0.8f);
    Run(0.5f);
    EXPECT_GT(flash.GetTransform().LocalScale().x, 1.1f);
    EXPECT_LT(flash.color.w, 0.4f);
    view->FlashScoreLabel();
    EXPECT_FLOAT_EQ(flash.color.w, 0.8f);
    // Without the reset the second flash would start from the size the first had reached, which
    // was above 1.1.
    EXPECT_FLOAT_EQ(flash.GetTransform().LocalScale().x, 1.0f);
    Run(1.1f);
    EXPECT_FLOAT_EQ(flash.color.w, 0.0f);
    EXPECT_FLOAT_EQ(flash.GetTransform().LocalScale().x, 1.3f);
}

TEST_F(Battle2ViewTest, AWinFiresTheCrackerOverTheCameraAndWinsWithoutOneWhenNoneIsFree) {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();
    // Only x should carry over to the cracker; the camera's y and z would show up in the checks
    // below if the whole position were copied.
    camera->GetTransform().SetPosition({3.5f, 10.0f, -20.0f});
    auto* poolObject = engine::GameObject::Create("Pools");
    // Inactive while the pool is described, so the manager wakes with the entry already in its
    // list. A single clone makes the pool easy to use up.
    poolObject->SetActive(false);
    auto* pools = poolObject->AddComponent<PoolManager>();
    Pool pool;
    pool.objectName = Battle2View::kCrackerPool;
    pool.resourcePath = "Prefabs/Effects/Cracker";
    pool.cloneNum = 1;
    pools->pools.push_back(std::move(pool));
    poolObject->SetActive(true);
    Step(3);
    const Pool* crackers = pools->Find(Battle2View::kCrackerPool);
    ASSERT_TRUE(crackers);
    ASSERT_EQ(crackers->objList.size(), 1u);
    engine::GameObject& cracker = *crackers->objList.front();
    const glm::vec3 before = cracker.GetTransform().Position();

    view->ShowWin();
    EXPECT_TRUE(cracker.ActiveSelf());
    const glm::vec3 at = cracker.GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 3.5f);
    EXPECT_FLOAT_EQ(at.y, before.y);
    EXPECT_FLOAT_EQ(at.z, before.z);

    // The one cracker still out: the next battle's win shows all the same.
    ASSERT_NO_FATAL_FAILURE(MakeView());
    view->ShowWin();
    EXPECT_EQ(view->resultKind, ResultKind::Win);
}

}  // namespace
}  // namespace game::testing
