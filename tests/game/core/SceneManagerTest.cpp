#include "game/core/SceneManager.h"

#include "CoreFixture.h"
#include "engine/async/TaskScheduler.h"

#include <any>
#include <string>
#include <vector>

namespace game {
namespace {

using Json = nlohmann::json;

std::shared_ptr<SceneArgsMap> Args(SceneArgsMap values) {
    return std::make_shared<SceneArgsMap>(std::move(values));
}

class SceneManagerTest : public CoreFixture {
protected:
    SceneManagerTest() {
        const Json manager = {{"name", "SceneManager"},
                              {"components", {{{"type", "SceneManager"}}}}};
        scratch.Write("Scenes/Blank", {{"kind", "scene"}, {"objects", Json::array()}});
        scratch.Write("Scenes/Start2", {{"kind", "scene"}, {"objects", {manager}}});
        scratch.Write("Scenes/Battle2", {{"kind", "scene"}, {"objects", {manager}}});
        SceneManager::ClearSceneArgs();
    }
    // Runs frames until the change is over (at most a few).
    void Settle() {
        for (int i = 0; i < 10 && SceneManager::IsChanging(); ++i) {
            Frames(1);
        }
        ASSERT_FALSE(SceneManager::IsChanging());
    }

    ScratchResources scratch;
};

TEST_F(SceneManagerTest, ChangeGoesThroughTheTransitSceneForTwoFrames) {
    ASSERT_TRUE(engine.LoadSceneNow("Start2"));
    EXPECT_TRUE(SceneManager::IsStartScene());
    SceneManager::ChangeScene("Battle2");
    EXPECT_TRUE(SceneManager::IsChanging());
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        seen.push_back(SceneManager::GetActiveSceneName() +
                       (SceneManager::IsChanging() ? "+" : ""));
        if (SceneManager::GetActiveSceneName() == "Blank") {
            EXPECT_FALSE(SceneManager::IsBattleScene());
            EXPECT_FALSE(SceneManager::IsStartScene());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Blank+", "Blank+", "Battle2", "Battle2"}));
    EXPECT_TRUE(SceneManager::IsBattleScene());
    EXPECT_FALSE(SceneManager::IsStartScene());
}

TEST_F(SceneManagerTest, TheFirstInstanceSurvivesEveryChangeAndCopiesGiveWay) {
    ASSERT_TRUE(engine.LoadSceneNow("Start2"));
    Frames(1);  // its first frame keeps it through loads
    SceneManager* first = SceneManager::I();
    ASSERT_NE(first, nullptr);
    SceneManager::ChangeScene("Battle2");
    Settle();
    Frames(1);
    EXPECT_EQ(SceneManager::I(), first);
    EXPECT_EQ(engine.FindFirstObjectOfType<SceneManager>(), first);
    EXPECT_EQ(log.Count("SceneManager - Awake()"), 2u);
}

TEST_F(SceneManagerTest, ASecondChangeInTheSameFrameIsDroppedWithItsArguments) {
    SceneManager::ChangeScene("Battle2", Args({{"retry", true}}));
    SceneManager::ChangeScene("Start2", Args({{"retry", false}, {"prefabName", std::string("x")}}));
    Settle();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Battle2");
    EXPECT_TRUE(SceneManager::GetSceneArgs<bool>("retry"));
    EXPECT_FALSE(SceneManager::SceneArgs().contains("prefabName"));
}

TEST_F(SceneManagerTest, AChangeWithoutArgumentsEmptiesThemAndGivenOnesAreSharedNotCopied) {
    auto args = Args({{"retry", true}});
    SceneManager::ChangeScene("Battle2", args);
    (*args)["materialIndex"] = 3;  // added after the call: still seen by the next scene
    Settle();
    EXPECT_EQ(SceneManager::GetSceneArgs<int>("materialIndex"), 3);
    EXPECT_TRUE(SceneManager::GetSceneArgs<bool>("retry"));

    SceneManager::ChangeScene("Start2");
    Settle();
    EXPECT_FALSE(SceneManager::GetSceneArgs<bool>("retry"));
    EXPECT_TRUE(SceneManager::SceneArgs().empty());
}

TEST_F(SceneManagerTest, ReadingArguments) {
    SceneManager::SetSceneArgs(
        Args({{"retry", true}, {"materialIndex", 2}, {"prefabName", std::string("Usagi")}}));
    EXPECT_EQ(SceneManager::GetSceneArgs<int>("absent"), 0);
    EXPECT_EQ(SceneManager::GetSceneArgs<std::string>("absent"), "");
    EXPECT_FALSE(SceneManager::GetSceneArgs<bool>("absent"));
    EXPECT_EQ(SceneManager::GetSceneArgs<int>("absent", 7), 7);
    EXPECT_EQ(SceneManager::GetSceneArgs<std::string>("absent", std::string("d")), "d");
    EXPECT_EQ(SceneManager::GetSceneArgs<int>("materialIndex", 7), 2);
    EXPECT_EQ(SceneManager::GetSceneArgs<std::string>("prefabName"), "Usagi");
    // No conversions between kinds.
    EXPECT_THROW(SceneManager::GetSceneArgs<bool>("materialIndex"), std::bad_any_cast);
    EXPECT_THROW(SceneManager::GetSceneArgs<int>("prefabName"), std::bad_any_cast);
    SceneManager::ClearSceneArgs();
    EXPECT_TRUE(SceneManager::SceneArgs().empty());
}

TEST_F(SceneManagerTest, AFailedLoadIsLoggedAndLaterChangesStillWork) {
    ASSERT_TRUE(engine.LoadSceneNow("Start2"));
    SceneManager::ChangeScene("NoSuchScene");
    Settle();
    EXPECT_TRUE(log.Contains("!! ChangeScene : could not load NoSuchScene"));
    SceneManager::ChangeScene("Battle2");
    Settle();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Battle2");
}

TEST_F(SceneManagerTest, AChangeCutShortByShutdownLeavesNoChangeRunning) {
    SceneManager::ChangeScene("Battle2");
    Frames(1);
    ASSERT_TRUE(SceneManager::IsChanging());
    engine::TaskScheduler::Reset();  // what the frame loop does when it shuts down
    EXPECT_FALSE(SceneManager::IsChanging());
}

}  // namespace
}  // namespace game
