#pragma once

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// The walkable surface of a stage, built from triangle geometry when the scene starts, with
// the queries the game asks of it. Obstacles are carved into it: each change rebuilds the
// surface (a few milliseconds for the ring stage), which suits the few static obstacles a
// match places at its start. Agents (NavCrowd) follow a rebuild by themselves.
class NavSurface {
public:
    explicit NavSurface(NavAreas areas = NavAreas());
    ~NavSurface();
    NavSurface(const NavSurface&) = delete;
    NavSurface& operator=(const NavSurface&) = delete;

    // Replaces the surface. Throws std::invalid_argument for malformed geometry or settings and
    // std::runtime_error when nothing walkable comes out; the previous surface then stays.
    void Build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    bool IsBuilt() const { return mesh_ != nullptr; }
    const NavBuildSettings& Settings() const { return settings_; }
    const NavAreas& Areas() const { return areas_; }
    // Grows with every build, so agents know when their polygons went stale.
    std::uint64_t Revision() const { return revision_; }

    // Nearest surface point within `maxDistance` of `point` on an area of `areaMask`.
    std::optional<NavHit> SamplePosition(const glm::vec3& point, float maxDistance,
                                         std::uint32_t areaMask = kAllNavAreas) const;

    // Path between two points near the surface. Complete when it reaches `to`; Partial when it
    // ends at the reachable point nearest to it; Invalid when either end is off the surface.
    NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to,
                          std::uint32_t areaMask = kAllNavAreas) const;

    // Walks the straight segment along the surface and stops at the first boundary.
    NavRaycastHit Raycast(const glm::vec3& from, const glm::vec3& to,
                          std::uint32_t areaMask = kAllNavAreas) const;

    // Throws std::invalid_argument for a non-finite or non-positive shape. The surface is
    // rebuilt at once.
    NavObstacleId AddObstacle(const NavObstacleDesc& obstacle);
    void RemoveObstacle(NavObstacleId id);
    std::size_t ObstacleCount() const { return obstacles_.size(); }

    // For NavCrowd.
    dtNavMesh* Mesh() const { return mesh_.get(); }
    void FillFilter(dtQueryFilter& filter, std::uint32_t areaMask) const;
    // Half extents of the box searched around a point that should lie on the surface.
    glm::vec3 QueryExtents() const;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    void Rebuild();

    NavAreas areas_;
    NavBuildSettings settings_;
    NavGeometry geometry_;
    std::vector<std::pair<NavObstacleId, NavObstacleDesc>> obstacles_;
    std::uint32_t nextObstacle_ = 1;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
