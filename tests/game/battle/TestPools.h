/*
 * Hands out clones of item templates by pool name, using the active flag as the only mark of being
 * in use. `Fill` must run first; a name that was not filled gives null.
 */
#pragma once

#include "game/battle/presentation/EffectPools.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game::testing {

// Pools of the item templates; effects without a template give none, as an exhausted pool.
class TestPools : public engine::Component, public IEffectPools {
public:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> pools;

    void Fill(const std::string& name, const std::string& path, int count) {
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        ASSERT_TRUE(prefab) << path;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* made = engine::Instantiate(*prefab);
            made->SetActive(false);
            pools[name].emplace_back(made);
        }
    }
    engine::GameObject* GetPooled(const std::string& name, const glm::vec3& position) override {
        for (auto& object : pools[name]) {
            // An empty reference is passed over, so a clone destroyed during a test does not break
            // the search.
            if (object && !object->ActiveSelf()) {
                // Unlike `RecordingFx`, a zero position is applied too. Moving precedes activation
                // so that the object wakes in place.
                object->GetTransform().SetPosition(position);
                object->SetActive(true);
                return object.Get();
            }
        }
        return nullptr;
    }
};

}  // namespace game::testing
