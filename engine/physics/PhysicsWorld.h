#pragma once

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Colliders, triggers, ray casts and a few rigid bodies.
//
// Every collider has a world pose that its owner sets before a step; a collider with a dynamic
// body instead gets its pose from the simulation, and the owner reads it back after the step.
//
// Triggers: after each Step, pairs that started or stopped overlapping are reported. A pair is
// watched when at least one side is a trigger, both sides are enabled and their layers touch.
// Exits are delivered before enters; within each, pairs go in the order of their colliders'
// creation, and each pair calls the earlier-created collider's callback first, then the other's.
// A collider that is disabled or destroyed drops its pairs without an exit, so switching it on
// again while it overlaps enters again. Changing a collider's layer, trigger flag or size keeps
// its pairs: those no longer watched or no longer overlapping exit at the next step. Callbacks may
// create, destroy, enable or disable colliders: an event whose collider has gone or been switched
// off in the meantime is skipped.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsLayers& Layers() const { return layers_; }
    void SetLayerName(int layer, std::string name);
    // Takes effect at the next step for colliders already in place: pairs the matrix no longer
    // allows exit, newly allowed overlapping pairs enter.
    void SetLayerCollision(int a, int b, bool collide);

    // Throws std::invalid_argument for a non-finite or non-positive size, or a layer outside
    // 0..31.
    ColliderId CreateCollider(const ColliderDesc& desc);
    // Safe inside a trigger callback, also for the collider whose callback is running.
    void DestroyCollider(ColliderId id);
    bool IsAlive(ColliderId id) const;
    std::size_t ColliderCount() const;
    // Order of creation, unique for the world's lifetime; 0 for a dead handle.
    std::uint64_t CreationOrder(ColliderId id) const;

    void SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
    Pose GetPose(ColliderId id) const;

    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetTrigger(ColliderId id, bool isTrigger);
    bool IsTrigger(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    int Layer(ColliderId id) const;
    void SetCenter(ColliderId id, const glm::vec3& center);
    void SetBoxSize(ColliderId id, const glm::vec3& size);
    void SetRadius(ColliderId id, float radius);
    std::uintptr_t UserData(ColliderId id) const;

    void SetTriggerCallbacks(ColliderId id, TriggerCallback onEnter, TriggerCallback onExit);

    // Rigid bodies (calls on a collider without a body do nothing and read zero).
    void SetKinematic(ColliderId id, bool kinematic);
    bool IsKinematic(ColliderId id) const;
    void SetUseGravity(ColliderId id, bool useGravity);
    void SetMass(ColliderId id, float mass);
    void AddImpulse(ColliderId id, const glm::vec3& impulse);
    void SetVelocity(ColliderId id, const glm::vec3& velocity);
    glm::vec3 Velocity(ColliderId id) const;
    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;

    // Nearest enabled collider on a layer of `layerMask` that the ray from `origin` along
    // `direction` meets within `maxDistance`. A zero or non-finite direction hits nothing.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance, std::uint32_t layerMask = 0xFFFFFFFFu,
                                      bool hitTriggers = true) const;
    // Enabled colliders on `layerMask` overlapping the sphere, in creation order.
    std::vector<ColliderId> OverlapSphere(const glm::vec3& center, float radius,
                                          std::uint32_t layerMask = 0xFFFFFFFFu,
                                          bool hitTriggers = true) const;

    // Advances the simulation by `dt` (one fixed step by default), then delivers the trigger
    // events of that step.
    void Step(float dt = kFixedPhysicsStep);

private:
    struct Impl;
    PhysicsLayers layers_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
