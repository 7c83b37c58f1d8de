#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

// Whoever throws something: credited for what the throw brings about.
class IThrower {
public:
    virtual ~IThrower() = default;
};

// Something that can be held and thrown, told in this order: grabbed, about to be thrown,
// thrown off with a velocity.
class IThrowable {
public:
    virtual ~IThrowable() = default;
    virtual void Grabbed(engine::Transform& holder) = 0;
    virtual void ThrownStart(IThrower* thrower, bool fromRpc) = 0;
    virtual void Thrown(const glm::vec3& velocity, bool fromRpc) = 0;
};

}  // namespace game
