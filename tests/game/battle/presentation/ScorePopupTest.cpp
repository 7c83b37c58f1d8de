// The score pop-ups over the characters: the signed sum of one appearance, its colour, and the
// drift that starts from a height by the sum's sign.
#include "tests/game/battle/FightFixture.h"

#include "game/battle/presentation/StageScorePointsManager.h"

namespace game::testing {
namespace {

// Drives one character's pop-up through ShowScore and reads its label while time runs. SetUp gives
// the manager its prefab before the spawn, so PopupOf can find the pop-up straight after. While
// the pop-up is visible a further score joins the sum and the label drifts on from where it is;
// once it has hidden, the next score opens a new sum at a starting height.
class ScorePopupTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
        scores = engine::GameObject::Create("ScorePoints")->AddComponent<StageScorePointsManager>();
        scores->scorePointBase =
            engine::Resources::Load<engine::Prefab>("Prefabs/Battle/StageScorePoint");
        ASSERT_TRUE(scores->scorePointBase);
        chara = SpawnFighter({0, 0, 0});
        popup = scores->PopupOf(*chara);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->scoreLabel);
    }
    engine::Text& Label() const { return *popup->scoreLabel; }
    float LabelY() const { return Label().GetTransform().LocalPosition().y; }
    // Leaves out alpha, which the fade changes, so only the hue is compared.
    static glm::vec3 Opaque(glm::vec4 c) { return glm::vec3(c); }

    StageScorePointsManager* scores = nullptr;
    Character2* chara = nullptr;
    StageScorePoint* popup = nullptr;
};

TEST_F(ScorePopupTest, AGainThenAnEqualLossInOneAppearanceShowsZeroSinking) {
    scores->ShowScore(*chara, 320);
    EXPECT_EQ(Label().text, "+320");
    EXPECT_EQ(Opaque(Label().color), Opaque(popup->upColor));
    EXPECT_FLOAT_EQ(LabelY(), 10.0f);
    Run(0.5f);
    const float risen = LabelY();
    EXPECT_GT(risen, 10.0f);
    // The sum falls to exactly 0, which has no sign in the text but takes the loss colour and
    // sinks.
    scores->ShowScore(*chara, -320);
    EXPECT_EQ(Label().text, "0");
    EXPECT_EQ(Opaque(Label().color), Opaque(popup->downColor));
    EXPECT_FLOAT_EQ(LabelY(), risen) << "a continuation goes on from where the label is";
    EXPECT_EQ(scores->GetCurrentStageScore(*chara), 0);
    // The label still ends at -10, the same place as a loss that started at 20. By now 1.4 s have
    // passed since the first call but only 0.9 s since the second.
    Run(0.9f);
    EXPECT_NEAR(LabelY(), -10.0f, 0.5f) << "down to 20 - 30";
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf()) << "the second call extended it";
    Run(0.3f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
}

TEST_F(ScorePopupTest, ALossStartsHighAndSinksAndALaterGainStartsAfresh) {
    scores->ShowScore(*chara, -20);
    EXPECT_EQ(Label().text, "-20");
    EXPECT_EQ(Opaque(Label().color), Opaque(popup->downColor));
    EXPECT_FLOAT_EQ(LabelY(), 20.0f);
    Run(0.5f);
    EXPECT_LT(LabelY(), 20.0f);
    Run(0.4f);
    EXPECT_NEAR(LabelY(), -10.0f, 0.5f);
    // Read at 0.9 s, so the fade is under way but the pop-up has not hidden yet.
    EXPECT_LT(Label().color.w, 1.0f) << "fading from 0.7 s";
    Run(0.3f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(scores->GetCurrentStageScore(*chara), -20) << "kept once hidden";

    // The pop-up has hidden, so the sum is 50 and not 30, and the label starts at a gain's height
    // of 10.
    scores->ShowScore(*chara, 50);
    EXPECT_EQ(Label().text, "+50");
    EXPECT_EQ(scores->GetCurrentStageScore(*chara), 50);
    EXPECT_FLOAT_EQ(LabelY(), 10.0f);
}

}  // namespace
}  // namespace game::testing
