// The nameplates over the characters: the look the scene's development settings give them
// (gauge colours, rank pictures), the gauge's colour thresholds, the rank part hidden at the
// lowest rung and the others' smaller gauge.
#include "tests/game/battle/FightFixture.h"

#include "game/battle/presentation/NicknameManager.h"
#include "game/battle/presentation/PresentationParts.h"
#include "game/core/DevelopmentRegulator.h"

namespace game::testing {
namespace {

// Checks the plates that NicknameManager puts over the characters. SetUp creates the settings
// object and then the manager with its plate prefab, and only after that do the tests spawn
// fighters, which are expected to have their plates at once. The tests then set the character's
// stamina or rank value and read the plate's images, for the most part with no frame run between,
// so a plate has to respond to the change itself and not wait for an update.
constexpr glm::vec4 kGreen{0.1f, 0.9f, 0.2f, 1.0f};
constexpr glm::vec4 kYellow{0.8f, 0.7f, 0.1f, 1.0f};
constexpr glm::vec4 kRed{0.7f, 0.1f, 0.1f, 1.0f};

// The helpers look a part up by name at each call, starting from the plate held in the character's
// look, so they work only for a fighter that has been given one.
class NameplateTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
        // Settings unlike the built-in look, so a plate shows where its look came from.
        auto* regulator = engine::GameObject::Create("DevelopmentRegulator")
                              ->AddComponent<DevelopmentRegulator>();
        regulator->battle.MoveGauge_Green = kGreen;
        regulator->battle.MoveGauge_Yellow = kYellow;
        regulator->battle.MoveGauge_Red = kRed;
        // The names count from 1 but the lists from 0: rank 15 is expected to show "Test/Num15",
        // which sits at index 14.
        for (int i = 1; i <= 16; ++i) {
            regulator->battle.rankIconImages.push_back("Test/Icon" + std::to_string(i));
            regulator->battle.rankNumImages.push_back("Test/Num" + std::to_string(i));
        }
        plates = engine::GameObject::Create("NicknameLabels")->AddComponent<NicknameManager>();
        plates->nicknameLabelsBase =
            engine::Resources::Load<engine::Prefab>("Prefabs/Battle/NicknameLabel");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the prefab.
        ASSERT_TRUE(plates->nicknameLabelsBase);
    }
    static engine::GameObject& Plate(Character2& c) { return *c.Look().nameLabel; }
    static engine::Image& Gauge(Character2& c) {
        return *TakePartComponent<engine::Image>(Plate(c), "MoveGaugeImage");
    }
    static engine::Image& RankNum(Character2& c) {
        return *TakePartComponent<engine::Image>(Plate(c), "RankNumImage");
    }
    static engine::Image& RankIcon(Character2& c) {
        return *TakePartComponent<engine::Image>(Plate(c), "RankIcon");
    }

    NicknameManager* plates = nullptr;
};

TEST_F(NameplateTest, TheGaugeTakesTheSettingsColourOnEachSideOfItsThresholds) {
    Character2* c = SpawnFighter({0, 0, 0});
    ASSERT_TRUE(c->Look().nameLabel);
    // Each threshold belongs to the band below it: 0.5 is already yellow and 0.3 already red, with
    // 0.51 and 0.31 just above. The last three rows climb from 0.2 back to 0.9, so the colours
    // must return at the same limits on the way up.
    const struct {
        float stamina;
        glm::vec4 colour;
    } cases[] = {{1.0f, kGreen}, {0.51f, kGreen}, {0.5f, kYellow}, {0.31f, kYellow},
                 {0.3f, kRed},   {0.2f, kRed},    {0.5f, kYellow}, {0.9f, kGreen}};
    for (const auto& k : cases) {
        c->movePointValue.SetValue(k.stamina);
        EXPECT_EQ(Gauge(*c).color, k.colour) << k.stamina;
        EXPECT_FLOAT_EQ(Gauge(*c).FillAmount(), k.stamina);
    }
}

TEST_F(NameplateTest, TheRankShowsTheSettingsPicturesAndHidesAtTheLowestRung) {
    Character2* c = SpawnFighter({0, 0, 0});
    EXPECT_EQ(c->playerRank.Value(), 16);
    // The two parts hide in different ways: the number has its image component disabled, the icon
    // its whole object deactivated.
    EXPECT_FALSE(RankNum(*c).Enabled());
    EXPECT_FALSE(RankIcon(*c).GetGameObject().ActiveSelf());
    // Read before the first rank change can start the bounce, so it is the scale the icon must
    // come back to.
    const glm::vec3 iconScale = RankIcon(*c).GetTransform().LocalScale();

    c->playerRank.SetValue(15);
    EXPECT_TRUE(RankNum(*c).Enabled());
    EXPECT_EQ(RankNum(*c).sprite, "Test/Num15");
    EXPECT_TRUE(RankIcon(*c).GetGameObject().ActiveSelf());
    EXPECT_EQ(RankIcon(*c).sprite, "Test/Icon15");
    // A change during the bounce: the pictures at once, no second bounce.
    Step();
    ASSERT_NE(RankIcon(*c).GetTransform().LocalScale(), iconScale) << "bouncing";
    c->playerRank.SetValue(14);
    EXPECT_EQ(RankNum(*c).sprite, "Test/Num14");
    EXPECT_EQ(RankIcon(*c).sprite, "Test/Icon14");
    Run(0.7f);
    // The vectors are compared exactly, so the bounce has to put the old scale back and not merely
    // end near it.
    EXPECT_EQ(RankIcon(*c).GetTransform().LocalScale(), iconScale) << "one bounce, ended";

    c->playerRank.SetValue(16);
    EXPECT_FALSE(RankNum(*c).Enabled());
    EXPECT_FALSE(RankIcon(*c).GetGameObject().ActiveSelf());
}

TEST_F(NameplateTest, TheOwnPlateKeepsAFullGaugeAndTheOthersAThreeQuarterOne) {
    // A bare instance, made only to read the gauge's scale as the prefab has it, before the
    // manager has sized it for a character.
    engine::GameObject* sample = engine::Instantiate(*plates->nicknameLabelsBase);
    const glm::vec3 template_ = TakePart(*sample, "MoveGauge").GetTransform().LocalScale();
    sample->Destroy();
    Character2* own = SpawnFighter({-2, 0, 0}, true);
    Character2* other = SpawnFighter({2, 0, 0});
    const glm::vec3 ownScale = TakePart(Plate(*own), "MoveGauge").GetTransform().LocalScale();
    const glm::vec3 otherScale = TakePart(Plate(*other), "MoveGauge").GetTransform().LocalScale();
    EXPECT_EQ(ownScale, template_);
    EXPECT_EQ(otherScale, template_ * 0.75f);

    // A plate goes with its character.
    Remove(other);
    // Two fighters were spawned and one removed, so only the own character's entry is left.
    EXPECT_EQ(plates->nicknameInfoList.size(), 1u);
}

}  // namespace
}  // namespace game::testing
