#pragma once

#include "engine/core/FrameHook.h"

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSurface.h"

#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;

// The navigation surface of the running engine, its crowd of agents and their place in the
// frame: after the update phase each agent takes its transform, the crowd moves, and every
// enabled agent writes its pose back.
class NavScene {
public:
    NavScene();
    ~NavScene();

    static NavScene& Current();

    NavSurface& Surface() { return surface_; }
    NavCrowd& Crowd() { return *crowd_; }
    const NavAreas& Areas() const { return surface_.Areas(); }

    // Replaces the surface; agents that were waiting for one are placed on it.
    void Build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    bool IsBuilt() const { return surface_.IsBuilt(); }

    std::optional<NavHit> SamplePosition(const glm::vec3& point, float maxDistance,
                                         std::uint32_t areaMask = kAllNavAreas) const {
        return surface_.SamplePosition(point, maxDistance, areaMask);
    }
    NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to,
                          std::uint32_t areaMask = kAllNavAreas) const {
        return surface_.CalculatePath(from, to, areaMask);
    }

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);

private:
    void Tick();

    NavSurface surface_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    FrameHook hook_{FramePhase::AfterUpdate, [this] { Tick(); }};
};

}  // namespace engine
