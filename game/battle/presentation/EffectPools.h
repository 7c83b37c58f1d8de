#pragma once

#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

// Where a character's effects come from: the scene's named pools of prepared objects. A pooled
// object goes back by being deactivated.
class IEffectPools {
public:
    virtual ~IEffectPools() = default;
    // A free object of the pool, activated at `position`; none when every one is in use.
    virtual engine::GameObject* GetPooled(const std::string& name, const glm::vec3& position) = 0;

    // The first pools component in the loaded scenes, or none.
    static IEffectPools* Find();
    // A free object of the scene's pool; none without pools or a free object.
    static engine::GameObject* Take(const std::string& name, const glm::vec3& position);
};

}  // namespace game
