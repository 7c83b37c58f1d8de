/*
 * Steers agents over a navigation surface with Detour's crowd, while keeping a separate record of
 * each agent that outlives its place in that crowd. Public calls first run Refresh, which rebuilds
 * the crowd if the surface has changed, and then look the agent up with Find, or with Active when
 * it must be standing on the surface. SetDestination hands Detour a target; Update places waiting
 * agents, steps the crowd and lets AfterStep copy position, path status, arrival and facing back
 * into the records. Detour's agent indices and polygon references belong to one build of the
 * crowd, so only the records carry over to the next.
 */
#include "engine/nav/NavCrowd.h"

#include "engine/data/Log.h"
#include "engine/nav/NavSurface.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// Sizes the crowd at init and also limits the radius CreateAgent accepts, so the two have to
// agree.
constexpr float kMaxAgentRadius = 2.0f;
// Below this the agent counts as at the end of its path.
constexpr float kArriveDistance = 0.05f;
// Below this horizontal speed the agent keeps its facing.
constexpr float kTurnSpeed = 0.05f;
// Upper limit on the corners Remaining adds up for one path.
constexpr int kMaxCorners = 64;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Yaw is measured around Y from +Z towards +X: a rotation that turns +Z to +X gives atan2(1, 0), a
// quarter turn. A forward vector pointing straight up or down has no heading and gives 0.
float YawOf(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    if (f.x * f.x + f.z * f.z < 1e-12f) {
        return 0.0f;
    }
    return std::atan2(f.x, f.z);
}

// Brings an angle into [-pi, pi] so that a turn takes the short way round: a difference of 350
// degrees becomes -10. The angle must be finite for the loops to end.
float WrapAngle(float a) {
    while (a > glm::pi<float>())
        a -= glm::two_pi<float>();
    while (a < -glm::pi<float>())
        a += glm::two_pi<float>();
    return a;
}

// True while Detour is still working on a requested path, before the target is either valid or
// failed.
bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavCrowd::Impl {
    // One slot per agent. It holds what is needed to put the agent into a new crowd: parameters,
    // position, facing and destination.
    struct Agent {
        // Never 0 and advanced by DestroyAgent, so an old id stops matching once its slot is freed
        // and reused.
        std::uint32_t generation = 1;
        bool alive = false;
        NavAgentParams params;
        bool enabled = false;
        // Index in the Detour crowd, or -1 while the agent is not in it: disabled, or enabled but
        // still without a place.
        int crowdIndex = -1;
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        bool hasDestination = false;
        glm::vec3 destination{0.0f};
        // Kept when the agent is disabled and enabled again, unlike the destination.
        bool stopped = false;
        // Set together with dropping the Detour target; hasDestination stays true, so Destination
        // and Remaining still answer for the goal reached.
        bool arrived = false;
        NavPathStatus status = NavPathStatus::Invalid;
        bool warnedNonFinite = false;
        bool warnedPlacement = false;
    };

    // Detour allocates the crowd with its own allocator, so it has to be released with
    // dtFreeCrowd, not delete.
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };

    Impl(NavSurface& surface, int maxAgents) : surface(surface), maxAgents(maxAgents) {}

    // The pointer leads into the agents vector and is good only until CreateAgent adds a slot.
    // Unknown, freed and outdated ids give null.
    Agent* Find(NavAgentId id) {
        if (!id || id.index >= agents.size()) {
            return nullptr;
        }
        Agent& a = agents[id.index];
        return a.alive && a.generation == id.generation ? &a : nullptr;
    }
    const Agent* Find(NavAgentId id) const { return const_cast<Impl*>(this)->Find(id); }

    // Enabled and standing on the surface.
    Agent* Active(NavAgentId id) {
        Agent* a = Find(id);
        return a != nullptr && a->enabled && a->crowdIndex >= 0 ? a : nullptr;
    }
    const Agent* Active(NavAgentId id) const { return const_cast<Impl*>(this)->Active(id); }

    // Needs an agent that is in the crowd: there is no check here for a null crowd or an index of
    // -1.
    dtCrowdAgent& Detour(const Agent& a) { return *crowd->getEditableAgent(a.crowdIndex); }
    const dtCrowdAgent& Detour(const Agent& a) const { return *crowd->getAgent(a.crowdIndex); }

    // Refuses non-finite input and warns once per agent, so a caller repeating a bad value every
    // frame does not flood the log.
    bool Accept(Agent& a, const glm::vec3& v, const char* what) {
        if (Finite(v)) {
            return true;
        }
        if (!a.warnedNonFinite) {
            a.warnedNonFinite = true;
            Debug::LogWarning("NavCrowd: non-finite {0} ignored", what);
        }
        return false;
    }

    // Maps an area mask to a Detour filter slot, reusing the slot when the mask is known. With
    // only the initial entry present, a first new mask gets slot 1. Slots are not given back, so
    // the limit counts distinct masks used over the life of this object.
    int FilterFor(std::uint32_t mask) {
        for (std::size_t i = 0; i < filterMasks.size(); ++i) {
            if (filterMasks[i] == mask) {
                return static_cast<int>(i);
            }
        }
        if (filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            Debug::LogWarning("NavCrowd: too many area masks; agent walks every area");
            return 0;
        }
        filterMasks.push_back(mask);
        // Without a crowd the mask is just recorded; Reseat fills the filters when a crowd is set
        // up.
        if (crowd) {
            surface.FillFilter(*crowd->getEditableFilter(static_cast<int>(filterMasks.size() - 1)),
                               mask);
        }
        return static_cast<int>(filterMasks.size() - 1);
    }

    dtCrowdAgentParams DetourParams(const NavAgentParams& p) {
        // Value-initialised so that the fields not set below are zero.
        dtCrowdAgentParams d{};
        d.radius = p.radius;
        d.height = p.height;
        d.maxAcceleration = p.acceleration;
        d.maxSpeed = p.speed;
        // Both ranges grow with the agent: a radius of 0.5 gives 6 for neighbours and 15 for path
        // shortcuts.
        d.collisionQueryRange = p.radius * 12.0f;
        d.pathOptimizationRange = p.radius * 30.0f;
        d.separationWeight = 2.0f;
        d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        d.obstacleAvoidanceType = 0;
        d.queryFilterType = static_cast<unsigned char>(FilterFor(p.areaMask));
        return d;
    }

    // An agent outside the crowd needs no push, because Place builds its parameters afresh.
    void PushParams(Agent& a) {
        if (crowd && a.crowdIndex >= 0) {
            const dtCrowdAgentParams p = DetourParams(a.params);
            crowd->updateAgentParameters(a.crowdIndex, &p);
        }
    }

    // Nearest surface point for this agent's areas within the usual search box.
    bool Nearest(const Agent& a, const glm::vec3& point, dtPolyRef& ref, glm::vec3& out) const {
        if (!crowd) {
            return false;
        }
        // Built from the agent's own mask, not taken from the crowd's slots, so the search
        // respects the mask even when FilterFor fell back to slot 0.
        dtQueryFilter filter;
        surface.FillFilter(filter, a.params.areaMask);
        // The radius widens the search box on every axis, so a larger agent may stand further from
        // the surface.
        const glm::vec3 extents = surface.QueryExtents() + glm::vec3(a.params.radius);
        // A reference of 0 means no polygon was found, and then the out point must not be used.
        ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(&point.x, &extents.x, &filter, &ref, &out.x);
        return ref != 0;
    }

    // Looks the stored destination up again because a polygon reference from an earlier crowd
    // would not be valid in this one. The caller decides what to do with the destination on
    // failure.
    bool RequestTarget(Agent& a) {
        dtPolyRef ref = 0;
        glm::vec3 point(0.0f);
        if (!Nearest(a, a.destination, ref, point)) {
            return false;
        }
        return crowd->requestMoveTarget(a.crowdIndex, ref, &point.x);
    }

    // Puts the agent into the crowd at the nearest surface point and resumes its destination if it
    // was under way. The agent must not be in the crowd already, or its old entry would be left
    // behind.
    bool Place(Agent& a) {
        dtPolyRef ref = 0;
        glm::vec3 point(0.0f);
        int index = -1;
        if (Nearest(a, a.position, ref, point)) {
            const dtCrowdAgentParams p = DetourParams(a.params);
            index = crowd->addAgent(&point.x, &p);
        }
        // Covers both causes: no surface nearby, or no free agent in the crowd.
        if (index < 0) {
            // Update retries each step, so the warning is given once until a placement succeeds.
            if (!a.warnedPlacement) {
                a.warnedPlacement = true;
                Debug::LogWarning(
                    "NavCrowd: agent at ({0}, {1}, {2}) is not near the navigation surface or "
                    "the crowd is full",
                    a.position.x, a.position.y, a.position.z);
            }
            return false;
        }
        a.warnedPlacement = false;
        a.crowdIndex = index;
        // The record takes the snapped point, which may differ from the position asked for.
        a.position = point;
        // A stopped or arrived agent gets no target, as it is meant to stand still. If the goal is
        // no longer near the surface, the destination is dropped but the placement still counts.
        if (a.hasDestination && !a.stopped && !a.arrived && !RequestTarget(a)) {
            a.hasDestination = false;
            a.status = NavPathStatus::Invalid;
        }
        return true;
    }

    void Unplace(Agent& a) {
        if (crowd && a.crowdIndex >= 0) {
            crowd->removeAgent(a.crowdIndex);
        }
        a.crowdIndex = -1;
    }

    // Discards the crowd and sets up a new one for the current surface, then places all enabled
    // agents again.
    void Reseat() {
        // The indices refer to the crowd about to be freed, so they are cleared first.
        for (Agent& a : agents) {
            a.crowdIndex = -1;
        }
        crowd.reset();
        // Recorded before the early returns, so an unbuilt surface or failed init is not tried
        // again on every call, only after the next revision.
        revision = surface.Revision();
        if (!surface.IsBuilt()) {
            return;
        }
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(maxAgents, kMaxAgentRadius, surface.Mesh())) {
            crowd.reset();
            Debug::LogError("NavCrowd: the crowd could not be set up");
            return;
        }
        // A new crowd starts with default filters. They are filled before any agent is placed,
        // since agents refer to them by slot.
        for (std::size_t i = 0; i < filterMasks.size(); ++i) {
            surface.FillFilter(*crowd->getEditableFilter(static_cast<int>(i)), filterMasks[i]);
        }
        for (Agent& a : agents) {
            if (a.alive && a.enabled) {
                Place(a);
            }
        }
    }

    // The surface was rebuilt: the crowd still points at the old polygons, so it is set up
    // afresh before anything else touches it.
    void Refresh() {
        if (revision != surface.Revision()) {
            Reseat();
        }
    }

    // Distance still to go, for an agent in the crowd. Arrived and stopped agents have no Detour
    // target, so they get the straight line to the goal; an unfinished path search gives infinity,
    // so it cannot pass for arrival.
    float Remaining(const Agent& a) const {
        if (!a.hasDestination) {
            return 0.0f;
        }
        const dtCrowdAgent& ag = Detour(a);
        if (a.arrived || a.stopped) {
            return glm::length(a.destination - a.position);
        }
        if (Pending(ag) || ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
            return std::numeric_limits<float>::infinity();
        }
        float corners[kMaxCorners * 3];
        int count = 0;
        crowd->getNavMeshQuery()->findStraightPath(
            ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), ag.corridor.getPathCount(),
            corners, nullptr, nullptr, &count, kMaxCorners);
        // Adds the legs between path corners: from (0, 0, 0) by (3, 0, 0) to (3, 0, 4) gives 3 + 4
        // = 7, where the straight line would be 5.
        float total = 0.0f;
        glm::vec3 previous(ag.npos[0], ag.npos[1], ag.npos[2]);
        for (int i = 0; i < count; ++i) {
            const glm::vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
            total += glm::length(c - previous);
            previous = c;
        }
        return total;
    }

    // Runs after crowd->update for each placed agent and turns Detour's state into the record's
    // position, status and yaw.
    void AfterStep(Agent& a, float dt) {
        const dtCrowdAgent& ag = Detour(a);
        a.position = glm::vec3(ag.npos[0], ag.npos[1], ag.npos[2]);
        if (a.hasDestination && !a.stopped && !a.arrived) {
            if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
                a.status = ag.partial ? NavPathStatus::Partial : NavPathStatus::Complete;
                // A partial path leads to the reachable point nearest the goal: that is where
                // the agent now heads.
                if (ag.partial) {
                    const float* end = ag.corridor.getTarget();
                    a.destination = glm::vec3(end[0], end[1], end[2]);
                }
                // The lower limit lets an agent with a stopping distance of 0 arrive, since it may
                // never hit the goal exactly.
                if (Remaining(a) <= std::max(a.params.stoppingDistance, kArriveDistance)) {
                    a.arrived = true;
                    crowd->resetMoveTarget(a.crowdIndex);
                }
            } else if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
                // Detour found no path, so the destination is given up instead of being requested
                // again.
                a.status = NavPathStatus::Invalid;
                a.hasDestination = false;
            }
        }
        const float speed = std::sqrt(ag.vel[0] * ag.vel[0] + ag.vel[2] * ag.vel[2]);
        if (speed > kTurnSpeed) {
            // Wrapped so the agent turns through the smaller angle.
            const float delta = WrapAngle(std::atan2(ag.vel[0], ag.vel[2]) - a.yaw);
            const float step = glm::radians(a.params.angularSpeed) * dt;
            // At 120 degrees per second and dt 0.05 the limit is 6 degrees, so a 90 degree turn is
            // spread over several steps; a smaller difference is closed at once.
            a.yaw = WrapAngle(a.yaw + std::clamp(delta, -step, step));
        }
    }

    // Held by reference, so the surface has to outlive the crowd.
    NavSurface& surface;
    int maxAgents;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    // Surface revision the crowd was last set up for; Refresh compares it with the current one.
    std::uint64_t revision = 0;
    // A slot's position is the index in its NavAgentId, so slots are reused through freeSlots and
    // never erased or moved to another index.
    std::vector<Agent> agents;
    std::vector<std::uint32_t> freeSlots;
    // Position i holds the mask of Detour filter i. Entry 0 is the mask of all areas, which
    // FilterFor falls back to.
    std::vector<std::uint32_t> filterMasks{kAllNavAreas};
};

NavCrowd::NavCrowd(NavSurface& surface, int maxAgents)
    : impl_(std::make_unique<Impl>(surface, std::max(1, maxAgents))) {
    impl_->Reseat();
}

// Defined here because unique_ptr needs the complete Impl type to destroy it.
NavCrowd::~NavCrowd() = default;

// Invalid arguments throw before a slot is taken, so a failed call changes no agent.
NavAgentId NavCrowd::CreateAgent(const glm::vec3& position, const NavAgentParams& params,
                                 bool enabled) {
    impl_->Refresh();
    if (!Finite(position)) {
        throw std::invalid_argument("navigation agent needs a finite position");
    }
    // Negating the whole range test also refuses a NaN radius or height, for which every
    // comparison is false.
    if (!(params.radius > 0 && params.radius <= kMaxAgentRadius && params.height > 0) ||
        !std::isfinite(params.speed) || !std::isfinite(params.acceleration) ||
        !std::isfinite(params.angularSpeed) || !std::isfinite(params.stoppingDistance)) {
        throw std::invalid_argument("navigation agent needs a radius in (0, 2] and finite values");
    }
    std::uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->agents.size());
        impl_->agents.emplace_back();
    }
    Impl::Agent& a = impl_->agents[index];
    // The generation is carried over the reset; starting again at 1 could make an id from an
    // earlier user of the slot match.
    const std::uint32_t generation = a.generation;
    a = Impl::Agent{};
    a.generation = generation;
    a.alive = true;
    a.params = params;
    a.position = position;
    const NavAgentId id{index, generation};
    // The result is not passed on: an agent that finds no place still gets an id, and Update keeps
    // trying to place it.
    if (enabled) {
        SetEnabled(id, true);
    }
    return id;
}

void NavCrowd::DestroyAgent(NavAgentId id) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a == nullptr) {
        return;
    }
    impl_->Unplace(*a);
    a->alive = false;
    // Outdates every copy of the id. The counter skips 0 when it wraps round.
    if (++a->generation == 0) {
        a->generation = 1;
    }
    impl_->freeSlots.push_back(id.index);
}

// Const queries call Refresh as well and may therefore rebuild the crowd; const does not reach
// through the impl_ pointer.
bool NavCrowd::IsAlive(NavAgentId id) const {
    impl_->Refresh();
    return impl_->Find(id) != nullptr;
}

// A zero, negative or non-finite dt does nothing at all, not even place waiting agents.
void NavCrowd::Update(float dt) {
    impl_->Refresh();
    if (!impl_->crowd || !std::isfinite(dt) || dt <= 0) {
        return;
    }
    // Gives agents that found no place earlier another chance before the step, so they already
    // take part in it.
    for (Impl::Agent& a : impl_->agents) {
        if (a.alive && a.enabled && a.crowdIndex < 0) {
            impl_->Place(a);
        }
    }
    impl_->crowd->update(dt, nullptr);
    for (Impl::Agent& a : impl_->agents) {
        if (a.alive && a.enabled && a.crowdIndex >= 0) {
            impl_->AfterStep(a, dt);
        }
    }
}

// False when enabling means the id is unknown or no place was found; in the second case the agent
// stays enabled and Update tries again.
bool NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a == nullptr) {
        return false;
    }
    if (!enabled) {
        impl_->Unplace(*a);
        a->enabled = false;
        return true;
    }
    a->enabled = true;
    // Enabling an agent already in the crowd keeps its path.
    if (a->crowdIndex >= 0) {
        return true;
    }
    // A fresh start on the surface: no path is carried over from before the agent was off.
    a->hasDestination = false;
    a->arrived = false;
    a->status = NavPathStatus::Invalid;
    return impl_->Place(*a);
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Find(id);
    return a != nullptr && a->enabled;
}

// Takes over a transform set from outside. Facing is applied first and on its own, so a pure
// rotation does not disturb the agent's path.
void NavCrowd::SyncTransform(NavAgentId id, const glm::vec3& position, const glm::quat& rotation) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a == nullptr || !impl_->Accept(*a, position, "position")) {
        return;
    }
    // A zero or non-finite quaternion has no direction, so the old yaw stays while the position is
    // still used.
    if (Finite(rotation) && glm::length(rotation) > 1e-6f) {
        a->yaw = YawOf(glm::normalize(rotation));
    }
    if (!impl_->Active(id)) {
        a->position = position;
        return;
    }
    // Ignores tiny differences, so handing back the position this class reported does not remove
    // and add the agent each frame.
    if (glm::length(position - a->position) <= 1e-4f) {
        return;
    }
    // The velocity is copied before Unplace because the agent's entry is given up there; it is
    // written to the new entry, so a moved agent keeps its momentum. Place requests the
    // destination again.
    const dtCrowdAgent& ag = impl_->Detour(*a);
    const glm::vec3 velocity(ag.vel[0], ag.vel[1], ag.vel[2]);
    impl_->Unplace(*a);
    a->position = position;
    if (impl_->Place(*a)) {
        dtCrowdAgent& moved = impl_->Detour(*a);
        moved.vel[0] = velocity.x;
        moved.vel[1] = velocity.y;
        moved.vel[2] = velocity.z;
    }
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Find(id);
    return a ? a->position : glm::vec3(0.0f);
}

// Only yaw is kept, so the result is always upright; an unknown id gives the identity rotation.
glm::quat NavCrowd::Rotation(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Find(id);
    return glm::angleAxis(a ? a->yaw : 0.0f, glm::vec3(0.0f, 1.0f, 0.0f));
}

// The inverse of YawOf: yaw 0 faces +Z and a quarter turn faces +X.
glm::vec3 NavCrowd::Forward(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Find(id);
    const float yaw = a ? a->yaw : 0.0f;
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

// Returns false and keeps the previous destination when the agent is not on the surface or the
// point is not near it. The stored goal is the snapped point, not the one passed in.
bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& destination) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Active(id);
    if (a == nullptr || !impl_->Accept(*a, destination, "destination")) {
        return false;
    }
    dtPolyRef ref = 0;
    glm::vec3 point(0.0f);
    if (!impl_->Nearest(*a, destination, ref, point)) {
        return false;
    }
    a->destination = point;
    a->hasDestination = true;
    a->arrived = false;
    // A stopped agent only remembers the goal; SetStopped(false) requests it.
    if (!a->stopped) {
        impl_->crowd->requestMoveTarget(a->crowdIndex, ref, &point.x);
    }
    return true;
}

// Without a destination an active agent reports its own position, so the distance to it is 0.
glm::vec3 NavCrowd::Destination(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Active(id);
    if (a == nullptr) {
        return glm::vec3(0.0f);
    }
    return a->hasDestination ? a->destination : a->position;
}

void NavCrowd::ResetPath(NavAgentId id) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Active(id);
    if (a == nullptr) {
        return;
    }
    a->hasDestination = false;
    a->arrived = false;
    a->status = NavPathStatus::Invalid;
    impl_->crowd->resetMoveTarget(a->crowdIndex);
}

// Stays true for a stopped or arrived agent, whose destination and last status are kept.
bool NavCrowd::HasPath(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Active(id);
    return a != nullptr && a->hasDestination && a->status != NavPathStatus::Invalid &&
           !PathPending(id);
}

bool NavCrowd::PathPending(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Active(id);
    return a != nullptr && a->hasDestination && !a->stopped && !a->arrived &&
           Pending(impl_->Detour(*a));
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Active(id);
    return a ? impl_->Remaining(*a) : 0.0f;
}

NavPathStatus NavCrowd::PathStatus(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Active(id);
    return a ? a->status : NavPathStatus::Invalid;
}

// Moves the agent and drops its destination, unlike SyncTransform, which keeps it.
bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Active(id);
    if (a == nullptr || !impl_->Accept(*a, position, "warp position")) {
        return false;
    }
    dtPolyRef ref = 0;
    glm::vec3 point(0.0f);
    // Searched before anything changes, so a failed warp leaves the agent where it was with its
    // path intact.
    if (!impl_->Nearest(*a, position, ref, point)) {
        return false;
    }
    impl_->Unplace(*a);
    a->position = point;
    a->hasDestination = false;
    a->arrived = false;
    a->status = NavPathStatus::Invalid;
    return impl_->Place(*a);
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Active(id);
    if (a == nullptr) {
        return glm::vec3(0.0f);
    }
    const dtCrowdAgent& ag = impl_->Detour(*a);
    return {ag.vel[0], ag.vel[1], ag.vel[2]};
}

// Overwrites Detour's current velocity, from which the next step accelerates or brakes. It has no
// effect on an agent outside the crowd.
void NavCrowd::SetVelocity(NavAgentId id, const glm::vec3& velocity) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Active(id);
    if (a == nullptr || !impl_->Accept(*a, velocity, "velocity")) {
        return;
    }
    dtCrowdAgent& ag = impl_->Detour(*a);
    ag.vel[0] = velocity.x;
    ag.vel[1] = velocity.y;
    ag.vel[2] = velocity.z;
}

// The velocity Detour steers for along the path, before obstacle avoidance; Velocity gives the
// actual one.
glm::vec3 NavCrowd::DesiredVelocity(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Active(id);
    if (a == nullptr) {
        return glm::vec3(0.0f);
    }
    const dtCrowdAgent& ag = impl_->Detour(*a);
    return {ag.dvel[0], ag.dvel[1], ag.dvel[2]};
}

// Stopping removes the Detour target but keeps the destination, so resuming searches a new path
// from the current position. Ignored for an agent outside the crowd.
void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Active(id);
    if (a == nullptr || a->stopped == stopped) {
        return;
    }
    a->stopped = stopped;
    if (stopped) {
        impl_->crowd->resetMoveTarget(a->crowdIndex);
    } else if (a->hasDestination && !a->arrived && !impl_->RequestTarget(*a)) {
        a->hasDestination = false;
        a->status = NavPathStatus::Invalid;
    }
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    impl_->Refresh();
    const Impl::Agent* a = impl_->Active(id);
    return a != nullptr && a->stopped;
}

// The reference points into the agent's slot, so do not hold it across CreateAgent, which may move
// the slots. An unknown id gives shared default parameters.
const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    impl_->Refresh();
    static const NavAgentParams kNeutral{};
    const Impl::Agent* a = impl_->Find(id);
    return a ? a->params : kNeutral;
}

// Accepts 0; negative and non-finite values leave the old speed. Works on disabled agents too, as
// Place reads the stored value.
void NavCrowd::SetSpeed(NavAgentId id, float speed) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a == nullptr || !std::isfinite(speed) || speed < 0) {
        return;
    }
    a->params.speed = speed;
    impl_->PushParams(*a);
}

void NavCrowd::SetAcceleration(NavAgentId id, float acceleration) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a == nullptr || !std::isfinite(acceleration) || acceleration < 0) {
        return;
    }
    a->params.acceleration = acceleration;
    impl_->PushParams(*a);
}

// Not pushed to Detour, since AfterStep does the turning and reads the value at each step.
void NavCrowd::SetAngularSpeed(NavAgentId id, float degreesPerSecond) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a != nullptr && std::isfinite(degreesPerSecond) && degreesPerSecond >= 0) {
        a->params.angularSpeed = degreesPerSecond;
    }
}

// Takes effect at the next arrival test in AfterStep. An agent that has already arrived does not
// set off again.
void NavCrowd::SetStoppingDistance(NavAgentId id, float distance) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a != nullptr && std::isfinite(distance) && distance >= 0) {
        a->params.stoppingDistance = distance;
    }
}

void NavCrowd::SetAvoidancePriority(NavAgentId id, int priority) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a != nullptr) {
        a->params.avoidancePriority = std::clamp(priority, 0, 99);
    }
}

// Pushing may claim a new filter slot for the mask. The current destination is not checked against
// the new areas here.
void NavCrowd::SetAreaMask(NavAgentId id, std::uint32_t areaMask) {
    impl_->Refresh();
    Impl::Agent* a = impl_->Find(id);
    if (a != nullptr) {
        a->params.areaMask = areaMask;
        impl_->PushParams(*a);
    }
}

}  // namespace engine
