#include "game/core/PoolManager.h"
#include "game/core/ReactiveTimer.h"

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <stdexcept>

namespace game {
namespace {

using engine::GameObject;
using Json = nlohmann::json;

class PoolManagerTest : public CoreFixture {
protected:
    PoolManagerTest() {
        scratch.Write(
            "Prefabs/Effects/Hit",
            {{"kind", "prefab"},
             {"root",
              {{"name", "Hit"},
               {"components", {{{"type", "Animator"}, {"speed", 2.0}}}},
               {"children",
                {{{"name", "Sparks"},
                  {"components", {{{"type", "ParticleSystem"}, {"simulationSpeed", 1.5}}}}}}}}}});
    }
    ~PoolManagerTest() override { ReactiveTimer::TimeScale.SetValue(1.0f); }

    PoolManager* MakeManager(std::vector<Pool> pools) {
        GameObject* object = GameObject::Create("PoolManager");
        object->GetTransform().SetPosition({0, -10, 0});
        auto* manager = object->AddComponent<PoolManager>();
        manager->pools = std::move(pools);
        return manager;
    }
    static Pool HitPool(int count, std::string sceneName = "hit-pool") {
        Pool pool;
        pool.objectName = std::move(sceneName);
        pool.resourcePath = "Prefabs/Effects/Hit";
        pool.cloneNum = count;
        return pool;
    }

    ScratchResources scratch;
};

TEST_F(PoolManagerTest, OneCloneEveryTwoFramesRegisteredUnderTheTemplatesName) {
    PoolManager* manager = MakeManager({HitPool(3)});
    Frames(1);  // Start
    const Pool* pool = manager->Find("Hit");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(manager->Find("hit-pool"), nullptr);
    try {
        manager->GetPooled("hit-pool");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Could not find 'hit-pool' in pool.");
    }
    std::vector<std::size_t> counts;
    for (int i = 0; i < 6; ++i) {
        counts.push_back(pool->objList.size());
        Frames(1);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 2, 2, 3, 3}));
    for (const auto& clone : pool->objList) {
        EXPECT_FALSE(clone->ActiveSelf());
        EXPECT_EQ(clone->GetTransform().Parent(), &manager->GetTransform());
        EXPECT_EQ(clone->GetTransform().Position(), glm::vec3(0.0f));  // world place kept
    }
}

TEST_F(PoolManagerTest, ExhaustionReuseAndPositions) {
    PoolManager* manager = MakeManager({HitPool(3)});
    Frames(8);
    GameObject* a = manager->GetPooled("Hit", {1, 0, 0});
    GameObject* b = manager->GetPooled("Hit");
    GameObject* c = manager->GetPooled("Hit", {0, 0, 3});
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(b->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(manager->GetPooled("Hit"), nullptr);
    EXPECT_EQ(log.Count("There is no innactive pooled object. : Hit"), 1u);

    // Back by deactivation; handed out again where it was left when no place is given.
    a->GetTransform().SetLocalScale({2, 2, 2});
    a->SetActive(false);
    GameObject* again = manager->GetPooled("Hit");
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->GetTransform().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(again->GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    // Typed: the component of the clone's own object.
    c->SetActive(false);
    EXPECT_EQ(manager->GetPooled<engine::AnimatorComponent>("Hit"),
              c->GetComponent<engine::AnimatorComponent>());
    b->SetActive(false);
    EXPECT_EQ(manager->GetPooled<engine::ParticleSystemComponent>("Hit"), nullptr);
    EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(PoolManagerTest, AMissingTemplateLeavesAnEmptyPoolUnderItsConfiguredName) {
    Pool missing = HitPool(2, "ghost");
    missing.resourcePath = "Prefabs/Effects/Nothing";
    PoolManager* manager = MakeManager({missing, HitPool(1)});
    Frames(6);
    EXPECT_EQ(log.Count("Could not find the object : Prefabs/Effects/Nothing"), 1u);
    EXPECT_EQ(manager->GetPooled("ghost"), nullptr);
    EXPECT_EQ(log.Count("There is no innactive pooled object. : ghost"), 1u);
    EXPECT_NE(manager->GetPooled("Hit"), nullptr);
}

TEST_F(PoolManagerTest, ClonesAndTweensFollowTheGlobalTimeScale) {
    PoolManager* manager = MakeManager({HitPool(2)});
    Frames(4);
    const Pool* pool = manager->Find("Hit");
    ASSERT_EQ(pool->objList.size(), 2u);
    ReactiveTimer::TimeScale.SetValue(0.5f);
    EXPECT_FLOAT_EQ(engine::Tweens::TimeScale(), 0.5f);
    for (const auto& clone : pool->objList) {
        EXPECT_FLOAT_EQ(clone->GetComponent<engine::AnimatorComponent>()->Speed(), 1.0f);
        EXPECT_FLOAT_EQ(
            clone->GetComponentInChildren<engine::ParticleSystemComponent>(true)->SimulationSpeed(),
            0.75f);
    }
    ASSERT_EQ(pool->defaultAnimSpeedMap.size(), 2u);
    EXPECT_FLOAT_EQ(pool->defaultAnimSpeedMap[0].second, 2.0f);
    ReactiveTimer::TimeScale.SetValue(1.0f);
    EXPECT_FLOAT_EQ(pool->objList[1]->GetComponent<engine::AnimatorComponent>()->Speed(), 2.0f);
}

TEST_F(PoolManagerTest, PoolsComeFromSceneData) {
    scratch.Write(
        "Scenes/Arena",
        {{"kind", "scene"},
         {"objects",
          {{{"name", "PoolManager"},
            {"components",
             {{{"type", "PoolManager"},
               {"pools",
                {{{"objectName", "x"}, {"resourcePath", "Prefabs/Effects/Hit"}, {"cloneNum", 1}},
                 {{"objectName", "y"},
                  {"cloneBase", "Prefabs/Effects/Hit"},
                  {"cloneNum", 1}}}}}}}}}}});
    ASSERT_TRUE(engine.LoadSceneNow("Arena"));
    Frames(3);
    // Both pools end under the template's name; the second one is refused.
    EXPECT_TRUE(log.Contains("two pools are named Hit"));
    EXPECT_NE(PoolManager::I()->GetPooled("Hit"), nullptr);
}

}  // namespace
}  // namespace game
