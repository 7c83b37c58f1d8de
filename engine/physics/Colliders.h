#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/glm.hpp>

namespace engine {

class Collider;

// Implemented by components that want to hear of triggers touching their object's colliders.
class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
};

// A collider that follows its object's transform. It is in the physics world while it is
// enabled on an active object; its layer is its object's layer.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ColliderId Id() const { return id_; }
    void SetTrigger(bool trigger);
    // Pushes the transform, scale and layer to the world (the fixed step does this for all).
    void SyncToWorld();

protected:
    virtual ColliderDesc Describe(const glm::vec3& scale) const = 0;
    virtual void ApplyScale(const glm::vec3& scale) = 0;

private:
    friend class PhysicsScene;
    friend class Rigidbody;
    void Rebuild();

    ColliderId id_{};
    glm::vec3 lastScale_{1.0f};
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

protected:
    ColliderDesc Describe(const glm::vec3& scale) const override;
    void ApplyScale(const glm::vec3& scale) override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    ColliderDesc Describe(const glm::vec3& scale) const override;
    void ApplyScale(const glm::vec3& scale) override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

protected:
    ColliderDesc Describe(const glm::vec3& scale) const override;
    void ApplyScale(const glm::vec3& scale) override;
};

// Makes the colliders of its object a body of the simulation. A kinematic body follows the
// transform; a dynamic one moves the transform.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;

    void OnEnable() override;
    void OnDisable() override;

    void SetKinematic(bool kinematic);
    void AddImpulse(const glm::vec3& impulse);
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 Velocity() const;

    RigidBodyDesc Describe() const;

private:
    void RebuildColliders();
};

void RegisterPhysicsComponents();

}  // namespace engine
