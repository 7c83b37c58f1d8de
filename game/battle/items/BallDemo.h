#pragma once

#include "game/battle/character/Throwable.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// A ball characters can grab and throw, for trying throws out on a stage. Held, it rides in
// front of its holder without colliding; thrown, it flies off on an impulse and collides again
// a moment later, once clear of the thrower. One that falls off the world comes back to where
// it started.
class BallDemo : public engine::Component, public IThrowable {
public:
    static constexpr float kResetBelowHeight = -20.0f;
    static constexpr float kColliderBackSeconds = 0.3f;
    static constexpr glm::vec3 kHeldPosition{-0.2f, 1.28f, 1.28f};

    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    glm::vec3 startPosition{0.0f};

    void Awake() override;
    void Update() override;

    void Grabbed(engine::Transform& holder) override;
    void ThrownStart(IThrower* thrower, bool fromRpc) override;
    void Thrown(const glm::vec3& force, bool fromRpc) override;
};

}  // namespace game
