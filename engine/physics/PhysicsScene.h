#pragma once

#include "engine/core/FrameHook.h"

#include "engine/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

#include <optional>
#include <unordered_map>

namespace engine {

class Collider;

struct PhysicsHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The physics world of the running engine and its place in the frame: each fixed step it
// pushes every collider's transform to the world, steps it, writes dynamic bodies back and
// delivers trigger callbacks to the components of both objects.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();

    static PhysicsScene& Current();

    PhysicsWorld& World() { return world_; }
    Collider* ColliderOf(ColliderId id) const;

    // The nearest collider on `layerMask` hit within `maxDistance`.
    std::optional<PhysicsHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance, std::uint32_t layerMask = 0xFFFFFFFFu,
                                      bool hitTriggers = true) const;

    void Add(Collider& collider);
    void Remove(Collider& collider);

private:
    void FixedStep();
    void Deliver(ColliderId self, ColliderId other, bool enter);

    PhysicsWorld world_;
    std::unordered_map<std::uint32_t, Collider*> byIndex_;
    FrameHook hook_{FramePhase::FixedStep, [this] { FixedStep(); }};
};

}  // namespace engine
