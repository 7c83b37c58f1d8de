// The battle screen as the scene ships it: the cover and the start banner, and the result
// panel's order of appearance with the money the score pays.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/presenter/Battle2View.h"
#include "game/core/ObjectReferences.h"
#include "game/online/GamePlayerStatus.h"

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace game::testing {
namespace {

class Battle2ViewTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        engine::UiSystem::Reset();
        engine::UiSystem::Install(engine);
        engine::Screen::SetSize(720, 1280);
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
        parts = view->lose->GetComponent<ObjectReferences>();
        ASSERT_TRUE(parts);
    }
    void TearDown() override {
        BattleFixture::TearDown();
        engine::UiSystem::Reset();
    }
    bool Shown(const char* part) { return parts->Take(part)->ActiveSelf(); }

    Battle2View* view = nullptr;
    ObjectReferences* parts = nullptr;
};

TEST_F(Battle2ViewTest, TheCoverFadesAndTheBannerShowsForThreeSeconds) {
    EXPECT_FLOAT_EQ(view->screenTouchArea->color.w, 1.0f);
    EXPECT_FALSE(view->battleStart->ActiveSelf());
    Run(1.1f);
    EXPECT_TRUE(view->battleStart->ActiveSelf());
    Run(0.3f);
    EXPECT_FLOAT_EQ(view->screenTouchArea->color.w, 0.0f) << "faded by 1.2 s";
    Run(2.8f);
    EXPECT_FALSE(view->battleStart->ActiveSelf());
    EXPECT_TRUE(view->IsInBattle());
}

TEST_F(Battle2ViewTest, TheResultPanelShowsItsPartsInTurnWithTheMoneyOfTheScore) {
    const struct {
        ResultKind kind;
        int score;
        const char* money;
    } cases[] = {
        {ResultKind::Win, 250, "3"}, {ResultKind::Lose, 0, "0"}, {ResultKind::Exit, 101, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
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

}  // namespace
}  // namespace game::testing
