#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavCrowd.h"

#include <glm/glm.hpp>

namespace engine {

// Moves its object over the navigation surface. While the component is enabled its object
// follows the agent; while disabled the agent follows its object, and enabling it places it on
// the surface where the object stands. Calls while disabled do nothing and read neutral values;
// settings (speed, acceleration, ...) stick and apply when it is enabled again.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    int avoidancePriority = 50;
    int areaMask = -1;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool SetDestination(const glm::vec3& destination);
    glm::vec3 Destination() const;
    void ResetPath();
    bool Warp(const glm::vec3& position);
    bool HasPath() const;
    bool PathPending() const;
    float RemainingDistance() const;
    NavPathStatus PathStatus() const;
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 DesiredVelocity() const;
    bool IsStopped() const;
    void SetStopped(bool stopped);
    bool IsOnNavMesh() const;

    void SetSpeed(float value);
    void SetAcceleration(float value);
    void SetAngularSpeed(float value);
    void SetStoppingDistance(float value);
    void SetAvoidancePriority(int value);
    void SetAreaMask(int value);

    NavAgentId Id() const { return id_; }

private:
    friend class NavScene;
    NavAgentParams Params() const;
    void Place();

    NavAgentId id_{};
};

// A box or cylinder carved into the surface where its object stands when it is enabled.
class NavMeshObstacle : public Component {
public:
    bool cylinder = false;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    NavObstacleId id_{};
};

void RegisterNavComponents();

}  // namespace engine
