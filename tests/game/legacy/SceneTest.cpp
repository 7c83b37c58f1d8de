// The capture mode's shipped scenes hold every manager, pool and template their code reaches.
#include "LegacyFixture.h"

#include "game/legacy/match/BattleEntryOld.h"

#include "game/core/SoundManager.h"

#include "engine/nav/NavScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace game::testing {
namespace {

using SceneTest = LegacyFixture;

// Loads the shipped battle scene and the character, bomb, ring and follower templates, and checks
// that what the code looks up at run time is there. The first test goes through the managers,
// start positions, pools and camera of the loaded scene; the second makes each template in an
// empty scene and looks at its renderers. Errors in the log count as failures in both, so each
// capture has to begin before the loading it watches.
TEST_F(SceneTest, TheBattleSceneHoldsItsManagersPoolsStageAndEntry) {
    engine::LogCapture log;
    LoadBattle();
    for (const auto& line : log.Lines()) {
        EXPECT_NE(line.type, engine::LogType::Error) << line.text;
    }
    EXPECT_NE(SoundManager::I(), nullptr);
    EXPECT_NE(CharacterManager::I(), nullptr);
    EXPECT_NE(engine.FindFirstObjectOfType<BattleEntryOld>(), nullptr);
    ASSERT_NE(StageManagerOld::I(), nullptr);
    // Without this an empty list would pass, as the loop below would have nothing to check.
    EXPECT_FALSE(StageManagerOld::I()->startPosArr.empty());
    for (const auto& start : StageManagerOld::I()->startPosArr) {
        ASSERT_TRUE(start);
        EXPECT_TRUE(
            engine::NavScene::Current().SamplePosition(start->GetTransform().Position(), 0.1f))
            << "every start position stands on the walkable field";
    }
    ASSERT_NE(PoolManager::I(), nullptr);
    for (const char* pool : {"Bom", "Ring", "Piyopiyo"}) {
        const Pool* found = PoolManager::I()->Find(pool);
        ASSERT_NE(found, nullptr) << pool;
        // Each pool must already hold its full number of clones once the scene is loaded.
        EXPECT_EQ(static_cast<int>(found->objList.size()), found->cloneNum) << pool;
    }
    EXPECT_EQ(CharacterManager::I()->juusyaBaseList.size(), 3u);
    for (const auto& base : CharacterManager::I()->juusyaBaseList) {
        EXPECT_TRUE(base);
    }
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    // With an orthographic camera looking straight down, a distance in pixels stands for the same
    // distance on the ground wherever it is on the field.
    EXPECT_NEAR(camera->GetTransform().Forward().y, -1.0f, 1e-4f) << "it looks straight down";
}

// A wrong path in a template would only leave a hole in the picture.
TEST_F(SceneTest, EveryShapeOfTheTemplatesHasItsMeshAndMaterial) {
    engine.CreateScene("Looks");
    for (const char* path :
         {"Prefabs/Legacy/CharacterOld", "Prefabs/Legacy/Bom", "Prefabs/Legacy/BomExplosion",
          "Prefabs/Legacy/Ring", "Prefabs/Legacy/Piyopiyo", "Prefabs/Legacy/Juusya1",
          "Prefabs/Legacy/Juusya2", "Prefabs/Legacy/Juusya3"}) {
        // A new capture for each template ties an error to the path that caused it.
        engine::LogCapture log;
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        ASSERT_TRUE(prefab) << path;
        engine::GameObject* made = engine::Instantiate(*prefab);
        ASSERT_NE(made, nullptr) << path;
        // Passing true takes in inactive children, so parts that start hidden are checked as well.
        const auto renderers = made->GetComponentsInChildren<engine::MeshRenderer>(true);
        // A template with no renderer at all would otherwise slip through the loop below.
        EXPECT_FALSE(renderers.empty()) << path;
        for (engine::MeshRenderer* r : renderers) {
            EXPECT_TRUE(r->GetMesh()) << path << " " << r->GetGameObject().Name();
            EXPECT_TRUE(r->SharedMaterial()) << path << " " << r->GetGameObject().Name();
        }
        for (const auto& line : log.Lines()) {
            EXPECT_NE(line.type, engine::LogType::Error) << path << ": " << line.text;
        }
    }
}

}  // namespace
}  // namespace game::testing
