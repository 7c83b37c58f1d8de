// The battle scene's data behind the characters' look: a filled pool for every effect the
// battle takes, and the camera set on the own character of an offline battle.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/match/LocalUnitRegistry.h"
#include "game/battle/presentation/CameraController.h"
#include "game/battle/presentation/NicknameManager.h"
#include "game/battle/presentation/PresentationParts.h"
#include "game/core/DevelopmentRegulator.h"
#include "game/core/PoolManager.h"

namespace game::testing {
namespace {

class BattleScenePresentationTest : public BattleFixture {};

TEST_F(BattleScenePresentationTest, EveryEffectTheBattleTakesHasAFilledPool) {
    ASSERT_TRUE(engine.LoadSceneNow("Battle2"));
    Run(2.0f);  // pools fill one clone every two frames
    const PoolManager* pools = PoolManager::I();
    ASSERT_NE(pools, nullptr);
    for (const char* name : {"MyPositionMarker",
                             "FlickFx",
                             "Smoke Running CFXM4 SmokePuff Ground",
                             "Flag",
                             "Ase",
                             "Giongo_gununu",
                             "RecoverHP CFX3_Hit_Light_B_Air",
                             "RecoverHP TrailToGauge CFX3 Stars",
                             "Giongo_musyamusya",
                             "Giongo_supa-n",
                             "PiyoPIyo2",
                             "Hit Ground CFX3_Hit_Leaves_A_Ground",
                             "Giongo_zuko-",
                             "TapFx",
                             "Smoke Scrumming CFXM4 SmokePuff Ground B",
                             "FocusFx",
                             "Scrum Start CFXM4 Splash Big",
                             "Giongo_bashi",
                             "Kibidango",
                             "Dokudango",
                             "Zabuton"}) {
        const Pool* pool = pools->Find(name);
        ASSERT_NE(pool, nullptr) << name;
        EXPECT_GT(pool->cloneNum, 0) << name;
        EXPECT_EQ(pool->objList.size(), static_cast<std::size_t>(pool->cloneNum)) << name;
    }
    // Each character keeps a running smoke for its life: one per character of a full battle.
    const auto* registry = engine.FindFirstObjectOfType<LocalUnitRegistry>();
    ASSERT_NE(registry, nullptr);
    EXPECT_GE(pools->Find("Smoke Running CFXM4 SmokePuff Ground")->cloneNum,
              static_cast<int>(registry->Units().size()));
    // A full channel of 16: every room player keeps a dumpling out on every client; every
    // character may throw (both of a pair at once), take and munch a dumpling or lose at once;
    // and each of up to 8 pairs may land its thrown at once.
    constexpr int kFullChannel = 16;
    for (const char* perCharacter : {"Kibidango", "Giongo_supa-n", "RecoverHP CFX3_Hit_Light_B_Air",
                                     "Giongo_musyamusya", "Giongo_gununu"}) {
        EXPECT_GE(pools->Find(perCharacter)->cloneNum, kFullChannel) << perCharacter;
    }
    for (const char* perLanding :
         {"Giongo_zuko-", "Hit Ground CFX3_Hit_Leaves_A_Ground", "PiyoPIyo2"}) {
        EXPECT_GE(pools->Find(perLanding)->cloneNum, kFullChannel / 2) << perLanding;
    }
}

// The nameplates' look is the scene's own: its development settings give the gauge colours
// and a rank picture for every rung shown.
TEST_F(BattleScenePresentationTest, NameplatesTakeTheirLookFromTheScenesSettings) {
    ASSERT_TRUE(engine.LoadSceneNow("Battle2"));
    const DevelopmentRegulator* regulator = DevelopmentRegulator::I();
    ASSERT_NE(regulator, nullptr) << "the battle scene holds its development settings";
    EXPECT_GE(regulator->battle.rankIconImages.size(), 15u);
    EXPECT_GE(regulator->battle.rankNumImages.size(), 15u);
    Run(0.5f);
    const NicknameManager* plates = NicknameManager::I();
    ASSERT_NE(plates, nullptr);
    ASSERT_FALSE(plates->nicknameInfoList.empty());
    const NicknameInfo& first = *plates->nicknameInfoList.front();
    engine::GameObject& plate = first.containerRectTransform->GetGameObject();
    const auto* gauge = TakePartComponent<engine::Image>(plate, "MoveGaugeImage");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->color, regulator->battle.MoveGauge_Green);
}

TEST_F(BattleScenePresentationTest, TheCameraTracesTheOwnCharacterOfAnOfflineBattle) {
    ASSERT_TRUE(engine.LoadSceneNow("Battle2"));
    auto* camera = CameraController::I();
    ASSERT_NE(camera, nullptr) << "the battle scene has its camera";
    Step();
    const auto* registry = engine.FindFirstObjectOfType<LocalUnitRegistry>();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->ownChara);
    EXPECT_EQ(camera->tracingChara.Value().Get(), registry->ownChara.Get());
}

}  // namespace
}  // namespace game::testing
