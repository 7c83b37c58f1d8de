#include "game/core/SceneSingleton.h"
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class Manager : public SceneSingleton<Manager> {
public:
    int id = 0;
};

class Counter : public Singleton<Counter> {
public:
    int value = 0;

private:
    friend class Singleton<Counter>;
    Counter() = default;
};

TEST(SceneSingletonTest, ADuplicateRemovesItselfAndTheFirstStays) {
    engine::Engine engine;
    auto* first = engine::GameObject::Create("First")->AddComponent<Manager>();
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<Manager>();
    EXPECT_EQ(Manager::I(), first);
    engine.Step(0.0f);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(Manager::I(), first);
}

TEST(SceneSingletonTest, SurvivorMeetsTheNextScenesCopyAndAnUnloadedOneIsGone) {
    engine::Engine engine;
    auto* survivor = engine::GameObject::Create("Survivor")->AddComponent<Manager>();
    engine::GameObject::DontDestroyOnLoad(survivor->GetGameObject());
    engine.CreateScene("Next");
    engine::GameObject::Create("Copy")->AddComponent<Manager>();
    engine.Step(0.0f);
    EXPECT_EQ(Manager::I(), survivor);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);

    survivor->GetGameObject().Destroy();
    engine.Step(0.0f);
    EXPECT_FALSE(Manager::HasInstance());
    auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<Manager>();
    EXPECT_EQ(Manager::I(), fresh);
}

TEST(SceneSingletonTest, UnloadedWithItsSceneUntilANewSceneBringsOne) {
    engine::Engine engine;
    engine::GameObject::Create("Old")->AddComponent<Manager>();
    ASSERT_TRUE(Manager::HasInstance());
    engine.CreateScene("Next");
    EXPECT_FALSE(Manager::HasInstance());
    engine.Step(0.0f);
    EXPECT_FALSE(Manager::HasInstance());
    auto* fresh = engine::GameObject::Create("New")->AddComponent<Manager>();
    EXPECT_EQ(Manager::I(), fresh);
}

TEST(SingletonTest, SameObjectUntilReset) {
    Counter::I().value = 5;
    EXPECT_EQ(Counter::I().value, 5);
    EXPECT_EQ(&Counter::I(), &Counter::I());
    Counter::ResetInstance();
    EXPECT_EQ(Counter::I().value, 0);
}

}  // namespace
}  // namespace game
