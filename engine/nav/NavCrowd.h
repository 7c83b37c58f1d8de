#pragma once

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class NavSurface;

struct NavAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live agent
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;             // units per second
    float acceleration = 8.0f;      // units per second squared
    float angularSpeed = 120.0f;    // degrees per second
    float stoppingDistance = 0.0f;  // stops this far from the end of its path
    int avoidancePriority = 50;     // 0 most important .. 99 least
    std::uint32_t areaMask = kAllNavAreas;
};

// Agents walking a NavSurface, steered by the Detour crowd.
//
// Each agent keeps a position and a facing. An enabled agent stands on the surface and moves in
// Update; it turns toward its motion at its angular speed. A disabled agent keeps the position
// its owner gives it (SyncTransform) and is placed on the surface there when enabled again.
// Calls on a disabled agent or a stale handle do nothing and read neutral values (zero, false,
// Invalid). A position, velocity or destination that is not finite is never applied: it is
// ignored, and logged once per agent.
//
// Paths are planned during Update: right after SetDestination the path is pending, and the
// status keeps its previous value until the plan is known. An agent with no path reads Invalid.
// Writing the velocity replaces the current velocity at once; steering then resumes from it,
// changing it by at most the acceleration.
class NavCrowd {
public:
    explicit NavCrowd(NavSurface& surface, int maxAgents = 64);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Throws std::invalid_argument for a non-finite position or non-positive radius/height.
    NavAgentId CreateAgent(const glm::vec3& position, const NavAgentParams& params = {},
                           bool enabled = true);
    void DestroyAgent(NavAgentId id);
    bool IsAlive(NavAgentId id) const;

    // Advances every enabled agent by dt seconds.
    void Update(float dt);

    // Enabling places the agent on the surface nearest its position; it fails (logged, stays
    // disabled) when the surface is not within reach or the crowd is full.
    bool SetEnabled(NavAgentId id, bool enabled);
    bool IsEnabled(NavAgentId id) const;

    // The owner's pose before Update: a disabled agent takes both; an enabled one takes the
    // facing, and a position that differs from its own moves it there (keeping its destination).
    void SyncTransform(NavAgentId id, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 Position(NavAgentId id) const;
    glm::quat Rotation(NavAgentId id) const;
    glm::vec3 Forward(NavAgentId id) const;

    // False when no surface point lies near the destination.
    bool SetDestination(NavAgentId id, const glm::vec3& destination);
    glm::vec3 Destination(NavAgentId id) const;
    void ResetPath(NavAgentId id);
    bool HasPath(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    // Along the path's corners; infinity while the path is pending or failed.
    float RemainingDistance(NavAgentId id) const;
    NavPathStatus PathStatus(NavAgentId id) const;

    // Teleports to the surface point nearest `position`; clears the path and the velocity.
    bool Warp(NavAgentId id, const glm::vec3& position);

    glm::vec3 Velocity(NavAgentId id) const;
    void SetVelocity(NavAgentId id, const glm::vec3& velocity);
    glm::vec3 DesiredVelocity(NavAgentId id) const;

    // A stopped agent brakes and stands, keeping its destination for when it is let go.
    void SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;

    // Parameters stick on a disabled agent too and apply when it is placed again.
    const NavAgentParams& Params(NavAgentId id) const;
    void SetSpeed(NavAgentId id, float speed);
    void SetAcceleration(NavAgentId id, float acceleration);
    void SetAngularSpeed(NavAgentId id, float degreesPerSecond);
    void SetStoppingDistance(NavAgentId id, float distance);
    void SetAvoidancePriority(NavAgentId id, int priority);
    void SetAreaMask(NavAgentId id, std::uint32_t areaMask);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
