#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace engine {

// The physics clock: every Step advances the world by this much (50 steps per second).
inline constexpr float kFixedPhysicsStep = 0.02f;

// Handle of a collider in a PhysicsWorld. The generation catches a handle kept past its
// collider's destruction: every call with such a handle does nothing and returns a neutral value.
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live collider

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

enum class ColliderShape { Box, Sphere, Capsule };

// A rigid body riding on a collider. Dynamic bodies are moved by the simulation and their pose
// is read back; kinematic ones follow the pose the caller sets, like a plain collider, but push
// dynamic bodies out of the way.
struct RigidBodyDesc {
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool freezeRotation = false;
};

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    // Offset of the shape's centre from the pose, in the pose's local frame.
    glm::vec3 center{0.0f};
    // Box: full edge lengths. The caller folds any world scale into these sizes.
    glm::vec3 size{1.0f};
    // Sphere and capsule radius; capsule height is the full length along local y, caps included.
    float radius = 0.5f;
    float height = 2.0f;
    bool isTrigger = false;
    int layer = 0;
    bool enabled = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Present: the collider carries a rigid body.
    bool hasBody = false;
    RigidBodyDesc body{};
    // Free for the caller (the component glue keeps its own pointer or id here).
    std::uintptr_t userData = 0;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct RaycastHit {
    ColliderId collider{};
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Called with the collider that owns the callback first and the other collider second.
using TriggerCallback = std::function<void(ColliderId self, ColliderId other)>;

}  // namespace engine
