#pragma once

// The battle fixture with what fights need besides the characters: the scene's item and effect
// pools, a registry that keeps the scrums it pairs, and characters that carry an emote bubble.

#include "tests/game/battle/BattleFixture.h"

#include "tests/game/battle/TestPools.h"

#include "game/battle/grapple/ScrumArbitration.h"
#include "game/battle/items/Kibidango.h"
#include "game/battle/items/Zabuton.h"
#include "game/battle/presentation/Emotion.h"

#include "engine/core/Prefab.h"
#include "engine/ui/UiSystem.h"

#include <map>
#include <memory>

namespace game::testing {

class FightUnits : public TestUnits {
public:
    std::vector<engine::Ref<Scrum>> scrums;
    std::vector<Scrum*> ScrumList() const override {
        std::vector<Scrum*> out;
        for (const auto& s : scrums) {
            if (s) {
                out.push_back(s.Get());
            }
        }
        return out;
    }
};

class FightFixture : public BattleFixture {
protected:
    void MakeFightScene() {
        engine::RegisterUiComponents();
        engine.CreateScene("Battle2");
        stage = engine::GameObject::Create("Stage")->AddComponent<StageNavSurface>();
        stage->BuildNavMesh();
        fightUnits = engine::GameObject::Create("Units")->AddComponent<FightUnits>();
        units = fightUnits;
        pools = engine::GameObject::Create("Pools")->AddComponent<TestPools>();
        pools->Fill("Kibidango", "Prefabs/Items/Kibidango", 2);
        pools->Fill("Dokudango", "Prefabs/Items/Dokudango", 2);
        pools->Fill("Zabuton", "Prefabs/Items/Zabuton", 2);
        scrumBase = engine::Resources::Load<engine::Prefab>("Prefabs/Battle/Scrum");
        ASSERT_TRUE(scrumBase);
        arbitration = std::make_unique<ScrumArbitration>(*fightUnits, fightUnits->scrums);
        arbitration->FillPool(*scrumBase, 2);
    }

    // A character with the emote bubble, registered and active.
    Character2* SpawnFighter(glm::vec3 at, bool own = false) {
        auto base = engine::Resources::Load<engine::Prefab>("Prefabs/Chara/Kaeru");
        engine::Json doc = base->Root();
        for (auto& component : doc["components"]) {
            if (component.value("type", "") == "Character2") {
                component["emotion"] = "Prefabs/Battle/Emotion";
            }
        }
        engine::Json wrapped{{"kind", "prefab"}, {"root", doc}};
        auto prefab = engine::Prefab::FromJson(wrapped, "Prefabs/Chara/Kaeru");
        engine::GameObject* made = engine::Instantiate(*prefab, at, glm::quat(1, 0, 0, 0));
        Character2* c = made->GetComponent<Character2>();
        if (own) {
            units->own = c;
        }
        units->units.push_back(c);
        c->ActivateInternal("", 0);
        c->SetIdleState();
        c->behaviourTree->SetEnabled(false);
        Step();
        return c;
    }

    // Takes a character out of the registry and destroys it.
    void Remove(Character2* c) {
        std::erase(units->units, c);
        if (units->own == c) {
            units->own = nullptr;
        }
        c->GetGameObject().Destroy();
        Step();
    }

    // Two characters in one scrum, holding each other.
    Scrum* Grapple(Character2& a, Character2& b) {
        arbitration->StartScrumBetween(a, b, a.GetTransform().Position(),
                                       b.GetTransform().Position());
        Step();
        return a.currentScrum.Value().Get();
    }

    // Runs frames until `done` holds, at most `seconds` of game time.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }

    FightUnits* fightUnits = nullptr;
    TestPools* pools = nullptr;
    std::shared_ptr<engine::Prefab> scrumBase;
    std::unique_ptr<ScrumArbitration> arbitration;
};

}  // namespace game::testing
