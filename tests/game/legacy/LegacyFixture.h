#pragma once

// The capture mode's battle scene as it ships, played offline: characters made from the real
// template without a networked object, so every call they send is applied at once here.

#include "game/legacy/LegacyComponents.h"
#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/field/BomFx.h"
#include "game/legacy/field/Juusya.h"
#include "game/legacy/field/RingFx.h"
#include "game/legacy/match/CharacterManager.h"
#include "game/legacy/match/StageManagerOld.h"

#include "game/core/PoolManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {

class LegacyFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;
    // Long enough for every pool of the scene to hold all its clones (one each two frames).
    static constexpr float kPrewarmSeconds = 3.0f;

    void SetUp() override { RegisterLegacyComponents(); }
    void TearDown() override { CharacterOld::owner = nullptr; }

    void LoadBattle() {
        ASSERT_TRUE(engine.LoadSceneNow("Battle"));
        Run(kPrewarmSeconds);
    }

    // A character from the shipped template, past its first frame; the last one made is the
    // own one unless the test says otherwise.
    CharacterOld* Spawn(glm::vec3 at) {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Legacy/CharacterOld");
        EXPECT_TRUE(prefab);
        engine::GameObject* made = engine::Instantiate(*prefab);
        made->GetTransform().SetPosition(at);
        made->SetActive(true);
        Step();
        return made->GetComponent<CharacterOld>();
    }
    // One past its start-up invincibility.
    CharacterOld* SpawnVulnerable(glm::vec3 at) {
        CharacterOld* c = Spawn(at);
        Run(c->invincibleTime + 0.1f);
        return c;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }
    void Run(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    static int ActiveRings() { return static_cast<int>(RingFx::activeList.size()); }
    static int Followers(const CharacterOld& c) { return static_cast<int>(c.juusyaList.size()); }

    engine::Engine engine;
};

}  // namespace game::testing
