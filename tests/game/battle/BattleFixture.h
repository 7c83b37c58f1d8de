#pragma once

// A battle scene built in code: the real stage surface, a registry the test controls, and
// characters made from the real templates.

#include "game/battle/BattleComponents.h"
#include "game/battle/character/CharaBehaviourTree.h"
#include "game/battle/character/Character2.h"
#include "game/battle/match/BattleScene.h"
#include "game/battle/match/StageNavSurface.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/core/Game.h"
#include "game/title/TitleComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavScene.h"
#include "engine/physics/Colliders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {

class TestUnits : public engine::Component, public IUnitRegistry {
public:
    Character2* own = nullptr;
    std::vector<Character2*> units;
    Character2* OwnChara() const override { return own; }
    std::vector<Character2*> Units() const override { return units; }
};

class BattleFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        // Every type the battle's and the title's documents name: a lost battle goes back to
        // the title scene.
        RegisterTitleComponents();
        savedOnline_ = Game::isOnline;
        Game::isOnline = false;
    }
    void TearDown() override { Game::isOnline = savedOnline_; }

    // A battle scene with the stage's surface built and an empty registry.
    void MakeBattleScene(const std::string& name = "Battle2") {
        engine.CreateScene(name);
        stage = engine::GameObject::Create("Stage")->AddComponent<StageNavSurface>();
        stage->BuildNavMesh();
        units = engine::GameObject::Create("Units")->AddComponent<TestUnits>();
    }

    Character2* Spawn(const std::string& model, glm::vec3 at) {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Chara/" + model);
        EXPECT_TRUE(prefab) << model;
        engine::GameObject* made = engine::Instantiate(*prefab, at, glm::quat(1, 0, 0, 0));
        return made ? made->GetComponent<Character2>() : nullptr;
    }

    // A character registered as a CPU unit (or the own one), activated and past its first frame.
    Character2* SpawnActive(glm::vec3 at, bool own = false, const std::string& model = "Kaeru") {
        Character2* c = Spawn(model, at);
        if (own) {
            units->own = c;
        }
        units->units.push_back(c);
        c->ActivateInternal("", 0);
        c->SetIdleState();
        // The CPU tree would steer the character; tests steer it themselves.
        c->behaviourTree->SetEnabled(false);
        Step();
        return c;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }
    void Run(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    static bool TriggerSet(Character2& c, const char* name) { return c.animator->GetBool(name); }

    engine::Engine engine;
    StageNavSurface* stage = nullptr;
    TestUnits* units = nullptr;

private:
    bool savedOnline_ = true;
};

}  // namespace game::testing
