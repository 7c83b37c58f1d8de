/*
 * Connects scene objects to the crowd and surface of the current NavScene. An agent component
 * holds a crowd handle, created at its first enable and kept across disables until it is
 * destroyed, and its movement calls forward to the crowd with that handle. The public fields hold
 * the settings, and each setter writes both the field and the crowd. An obstacle component adds a
 * shape to the built surface when enabled and takes it out when disabled.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavScene.h"

#include <limits>

namespace engine {
namespace {

NavCrowd& Crowd() { return NavScene::Current().Crowd(); }

}  // namespace

// Supplies the starting settings when OnEnable creates the crowd agent, so values set before the
// first enable are picked up here.
NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.angularSpeed = angularSpeed;
    p.stoppingDistance = stoppingDistance;
    p.avoidancePriority = avoidancePriority;
    // The default mask of -1 converts to all 32 bits set, which allows every area.
    p.areaMask = static_cast<std::uint32_t>(areaMask);
    return p;
}

void NavMeshAgent::OnEnable() {
    NavScene& scene = NavScene::Current();
    if (!id_) {
        // Created disabled, because the surface may not be built yet; Place is the step that
        // enables it.
        id_ = scene.Crowd().CreateAgent(GetTransform().Position(), Params(), false);
    }
    scene.Add(*this);
    Place();
}

void NavMeshAgent::Place() {
    NavScene& scene = NavScene::Current();
    if (!scene.IsBuilt()) {
        return;  // placed when the surface is built
    }
    // The crowd enables an agent at the position it holds, so the object's current pose has to be
    // handed over first. In the other order the agent would be placed where it last stood.
    scene.Crowd().SyncTransform(id_, GetTransform().Position(), GetTransform().Rotation());
    scene.Crowd().SetEnabled(id_, true);
}

// Keeps the handle, so the crowd agent and its settings survive until the next enable.
void NavMeshAgent::OnDisable() {
    if (id_) {
        Crowd().SetEnabled(id_, false);
    }
}

void NavMeshAgent::OnDestroy() {
    if (id_) {
        NavScene::Current().Remove(*this);
        Crowd().DestroyAgent(id_);
        // An empty handle makes a second call do nothing.
        id_ = {};
    }
}

// Before the first enable id_ is empty and names no live agent, so these forwards do nothing or
// read the crowd's neutral values.
bool NavMeshAgent::SetDestination(const glm::vec3& d) { return Crowd().SetDestination(id_, d); }
glm::vec3 NavMeshAgent::Destination() const { return Crowd().Destination(id_); }
void NavMeshAgent::ResetPath() { Crowd().ResetPath(id_); }
bool NavMeshAgent::HasPath() const { return Crowd().HasPath(id_); }
bool NavMeshAgent::PathPending() const { return Crowd().PathPending(id_); }
float NavMeshAgent::RemainingDistance() const {
    // Without an agent the crowd would read zero, which a caller could take for having arrived;
    // infinity cannot be mistaken for that.
    return id_ ? Crowd().RemainingDistance(id_) : std::numeric_limits<float>::infinity();
}
NavPathStatus NavMeshAgent::PathStatus() const { return Crowd().PathStatus(id_); }
glm::vec3 NavMeshAgent::Velocity() const { return Crowd().Velocity(id_); }
void NavMeshAgent::SetVelocity(const glm::vec3& v) { Crowd().SetVelocity(id_, v); }
glm::vec3 NavMeshAgent::DesiredVelocity() const { return Crowd().DesiredVelocity(id_); }
bool NavMeshAgent::IsStopped() const { return Crowd().IsStopped(id_); }
void NavMeshAgent::SetStopped(bool stopped) { Crowd().SetStopped(id_, stopped); }
bool NavMeshAgent::IsOnNavMesh() const { return id_ && Crowd().IsEnabled(id_); }

bool NavMeshAgent::Warp(const glm::vec3& position) {
    const bool placed = Crowd().Warp(id_, position);
    if (placed) {
        // The agent lands on the nearest surface point, which can differ from the requested
        // position, so the object takes the crowd's result. When the warp fails the object stays
        // where it is.
        GetTransform().SetPosition(Crowd().Position(id_));
    }
    return placed;
}

// Before the first enable the crowd ignores the empty handle, and the stored field reaches it
// later through Params. The other setters work the same way.
void NavMeshAgent::SetSpeed(float value) {
    speed = value;
    Crowd().SetSpeed(id_, value);
}
void NavMeshAgent::SetAcceleration(float value) {
    acceleration = value;
    Crowd().SetAcceleration(id_, value);
}
void NavMeshAgent::SetAngularSpeed(float value) {
    angularSpeed = value;
    Crowd().SetAngularSpeed(id_, value);
}
void NavMeshAgent::SetStoppingDistance(float value) {
    stoppingDistance = value;
    Crowd().SetStoppingDistance(id_, value);
}
void NavMeshAgent::SetAvoidancePriority(int value) {
    avoidancePriority = value;
    Crowd().SetAvoidancePriority(id_, value);
}
void NavMeshAgent::SetAreaMask(int value) {
    areaMask = value;
    Crowd().SetAreaMask(id_, static_cast<std::uint32_t>(value));
}

// Reads the object's pose and scale once, at this moment; moving the object afterwards does not
// move the carved shape until it is disabled and enabled again.
void NavMeshObstacle::OnEnable() {
    NavObstacleDesc desc;
    desc.shape = cylinder ? NavObstacleShape::Cylinder : NavObstacleShape::Box;
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.LossyScale();
    desc.center = t.Position();
    desc.size = glm::abs(size * scale);
    // A cylinder stays round, so the larger horizontal scale wins: radius 0.5 under scale (2, 1,
    // -3) gives 1.5. The absolute values keep mirrored objects from producing negative sizes.
    desc.radius = radius * std::max(std::abs(scale.x), std::abs(scale.z));
    desc.height = height * std::abs(scale.y);
    desc.yawDegrees = t.EulerAngles().y;
    NavScene& scene = NavScene::Current();
    if (scene.IsBuilt()) {
        id_ = scene.Surface().AddObstacle(desc);
    }
}

void NavMeshObstacle::OnDisable() {
    if (id_) {
        NavScene::Current().Surface().RemoveObstacle(id_);
        id_ = {};
    }
}

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("areaMask", &NavMeshAgent::areaMask);
    ComponentRegistry::Register<NavMeshObstacle>("NavMeshObstacle")
        .Field("cylinder", &NavMeshObstacle::cylinder)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height);
}

}  // namespace engine
