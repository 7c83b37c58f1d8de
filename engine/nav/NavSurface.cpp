/*
 * Owns a Detour mesh with its query and answers position, path and ray questions against it. The
 * mesh changes only in Build, which makes a new mesh and query from geometry, settings and the
 * listed obstacles, swaps them in and raises revision_. The questions share a pattern: turn away
 * non-finite input, fill a filter from the area mask, snap points to the nearest polygon, then ask
 * Detour. Before the first Build they give empty, invalid or blocked results, while obstacles can
 * already be added and wait for that build.
 */
#include "engine/nav/NavSurface.h"

#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 4096;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckObstacle(const NavObstacleDesc& o) {
    // Only the dimensions the shape uses are checked: a box's radius and height are ignored, as is
    // a cylinder's size.
    const bool sized =
        o.shape == NavObstacleShape::Box
            ? Finite(o.size) && o.size.x > 0 && o.size.y > 0 && o.size.z > 0
            : std::isfinite(o.radius) && std::isfinite(o.height) && o.radius > 0 && o.height > 0;
    if (!sized || !Finite(o.center) || !std::isfinite(o.yawDegrees)) {
        throw std::invalid_argument(
            "navigation obstacle needs a finite position and positive size");
    }
}

}  // namespace

void NavSurface::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavSurface::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavSurface::NavSurface(NavAreas areas) : areas_(std::move(areas)) {}
NavSurface::~NavSurface() = default;

void NavSurface::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    std::vector<NavObstacleDesc> obstacles;
    for (const auto& entry : obstacles_) {
        obstacles.push_back(entry.second);
    }
    // The new mesh and query stay in locals until both are ready, so a throw up to that point
    // leaves the members as they were.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(BuildNavMesh(geometry, settings, obstacles));
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        throw std::runtime_error("navigation build: no query for the new surface");
    }
    // The old query points into the old mesh: drop it first.
    query_ = std::move(query);
    // Moving the owner keeps the mesh at its address, so the new query's pointer to it still
    // holds.
    mesh_ = std::move(mesh);
    geometry_ = geometry;
    settings_ = settings;
    ++revision_;
}

void NavSurface::Rebuild() {
    if (IsBuilt()) {
        Build(geometry_, settings_);
    }
}

void NavSurface::FillFilter(dtQueryFilter& filter, std::uint32_t areaMask) const {
    // The builder flags each polygon with 1 << area, so the mask serves as the include flags: 0x5
    // admits areas 0 and 2. Detour's flags have 16 bits, so higher mask bits drop out.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    filter.setExcludeFlags(0);
    for (int i = 0; i < areas_.Count(); ++i) {
        filter.setAreaCost(i, areas_.Cost(i));
    }
}

glm::vec3 NavSurface::QueryExtents() const {
    const float h = std::max(2.0f * settings_.agentRadius, 1.0f);
    return {h, settings_.agentHeight, h};
}

std::optional<NavHit> NavSurface::SamplePosition(const glm::vec3& point, float maxDistance,
                                                 std::uint32_t areaMask) const {
    if (!query_ || !Finite(point) || !std::isfinite(maxDistance) || maxDistance < 0) {
        return std::nullopt;
    }
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    // Keeps a huge limit such as FLT_MAX from overflowing the box bounds; the distance test below
    // still uses the caller's limit.
    const float e = std::min(maxDistance, 1.0e6f);
    const float extents[3] = {e, e, e};
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    query_->findNearestPoly(&point.x, extents, &filter, &ref, &nearest.x);
    if (ref == 0) {
        return std::nullopt;
    }
    // The search box reaches beyond maxDistance at its corners: with a limit of 1, a point 0.9 off
    // in both x and z lies in the box but about 1.27 away.
    const float distance = glm::length(nearest - point);
    if (distance > maxDistance) {
        return std::nullopt;
    }
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    return NavHit{nearest, distance, area};
}

NavPath NavSurface::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                  std::uint32_t areaMask) const {
    NavPath result;
    if (!query_ || !Finite(from) || !Finite(to)) {
        return result;
    }
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    const glm::vec3 extents = QueryExtents();
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start(0.0f), end(0.0f);
    query_->findNearestPoly(&from.x, &extents.x, &filter, &startRef, &start.x);
    query_->findNearestPoly(&to.x, &extents.x, &filter, &endRef, &end.x);
    if (startRef == 0 || endRef == 0) {
        return result;
    }
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, &start.x, &end.x, &filter, path, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        return result;
    }
    // A path longer than kMaxPathPolys is cut at its far end, so its last polygon differs from
    // endRef and it counts as partial too.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != endRef;
    if (partial) {
        // The goal lies outside the polygons found, so the end moves to the point of the last one
        // nearest to it.
        glm::vec3 closest = end;
        query_->closestPointOnPoly(path[count - 1], &end.x, &closest.x, nullptr);
        end = closest;
    }
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    query_->findStraightPath(&start.x, &end.x, path, count, corners, nullptr, nullptr, &cornerCount,
                             kMaxCorners);
    for (int i = 0; i < cornerCount; ++i) {
        result.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    }
    result.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return result;
}

NavRaycastHit NavSurface::Raycast(const glm::vec3& from, const glm::vec3& to,
                                  std::uint32_t areaMask) const {
    NavRaycastHit result;
    if (!query_ || !Finite(from) || !Finite(to)) {
        // With no surface or bad input the ray counts as blocked where it begins, so a caller
        // doesn't take the result for a clear way.
        result.hit = true;
        result.position = from;
        return result;
    }
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    const glm::vec3 extents = QueryExtents();
    dtPolyRef startRef = 0;
    glm::vec3 start(0.0f);
    query_->findNearestPoly(&from.x, &extents.x, &filter, &startRef, &start.x);
    if (startRef == 0) {
        result.hit = true;
        result.position = from;
        return result;
    }
    float t = 0;
    glm::vec3 normal(0.0f);
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    query_->raycast(startRef, &start.x, &to.x, &filter, &t, &normal.x, path, &count, kMaxPathPolys);
    // Detour sets t to FLT_MAX when the end is reached. Otherwise t is the fraction covered from
    // the snapped start: 0.25 of an 8-unit segment stops after 2 units.
    if (t == FLT_MAX) {
        result.position = to;
    } else {
        result.hit = true;
        result.position = start + (to - start) * t;
        result.normal = normal;
    }
    result.distance = glm::length(result.position - start);
    return result;
}

NavObstacleId NavSurface::AddObstacle(const NavObstacleDesc& obstacle) {
    CheckObstacle(obstacle);
    const NavObstacleId id{nextObstacle_++};
    obstacles_.emplace_back(id, obstacle);
    // The new entry is still the last one, so pop_back undoes exactly this add and the list
    // matches the surface that stayed.
    try {
        Rebuild();
    } catch (...) {
        obstacles_.pop_back();
        throw;
    }
    return id;
}

void NavSurface::RemoveObstacle(NavObstacleId id) {
    const auto it = std::find_if(obstacles_.begin(), obstacles_.end(),
                                 [&](const auto& entry) { return entry.first == id; });
    if (it == obstacles_.end()) {
        return;
    }
    obstacles_.erase(it);
    Rebuild();
}

}  // namespace engine
