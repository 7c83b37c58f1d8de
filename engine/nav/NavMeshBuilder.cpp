/*
 * Turns triangle soup, area volumes and obstacles into a single-tile Detour navigation mesh. The
 * input is checked first, then Recast voxelises the triangles, filters and erodes the walkable
 * cells, paints volumes and obstacles over them, and traces regions into contours, polygons and a
 * detail mesh. Area indices travel shifted by one through the Recast stages and are shifted back
 * before Detour packs the result. Rejected input throws std::invalid_argument, a failing build
 * stage throws std::runtime_error, and success hands the caller a mesh it owns.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Keeps Recast's error lines for the exception that reports a failed build.
class BuildContext : public rcContext {
public:
    // True switches logging on; otherwise doLog would not be called and errors would stay empty.
    BuildContext() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) {
            errors.append(msg, static_cast<std::size_t>(len));
            errors.push_back(' ');
        }
    }
};

// One overload per type lets a single deleter serve every Recast and Detour object here, so each
// stage's result is freed when a later stage throws.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Recast keeps 0 for "no surface"; our area index i travels as i + 1 until the poly mesh.
unsigned char RecastArea(int area) {
    // Area 0 becomes 1 and area 15 becomes 16, so no real area collides with RC_NULL_AREA.
    return static_cast<unsigned char>(area + 1);
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Rejects input the later stages would index or divide by without looking. Since at least one
// index must exist and lie inside the vertices, passing this also proves that the vertex array is
// not empty, which BuildNavMesh relies on when it takes the first vertex's address.
void Check(const NavGeometry& g, const NavBuildSettings& s) {
    if (g.indices.empty() || g.indices.size() % 3 != 0) {
        throw std::invalid_argument("navigation geometry needs whole triangles");
    }
    for (std::uint32_t i : g.indices) {
        if (i >= g.vertices.size()) {
            throw std::invalid_argument(fmt::format(
                "navigation geometry index {0} is past its {1} vertices", i, g.vertices.size()));
        }
    }
    for (const glm::vec3& v : g.vertices) {
        if (!Finite(v)) {
            throw std::invalid_argument("navigation geometry has a non-finite vertex");
        }
    }
    if (!g.triangleAreas.empty() && g.triangleAreas.size() != g.TriangleCount()) {
        throw std::invalid_argument("navigation geometry needs one area per triangle");
    }
    for (std::uint8_t a : g.triangleAreas) {
        if (a >= NavAreas::kMaxAreas) {
            throw std::invalid_argument(fmt::format("navigation area {0} is outside 0..15", a));
        }
    }
    for (const NavAreaVolume& v : g.volumes) {
        if (v.area < 0 || v.area >= NavAreas::kMaxAreas || !Finite(v.min) || !Finite(v.max)) {
            throw std::invalid_argument("navigation area volume is malformed");
        }
    }
    const float values[] = {s.agentRadius,  s.agentHeight,          s.agentMaxClimb,
                            s.cellSize,     s.cellHeight,           s.edgeMaxLength,
                            s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError};
    for (float v : values) {
        if (!std::isfinite(v) || v < 0) {
            throw std::invalid_argument(
                "navigation build settings must be finite and not negative");
        }
    }
    // Zero passes the loop above, which suits a radius or climb, but the cell sizes are divisors
    // and an agent needs some height.
    if (!(s.cellSize > 0 && s.cellHeight > 0 && s.agentHeight > 0)) {
        throw std::invalid_argument(
            "navigation cell size, cell height and agent height must be positive");
    }
}

// Clears the walkable cells an obstacle covers. Erosion has already run by then, so the footprint
// is widened by the agent radius here to keep agent centres that far from its sides.
void Carve(BuildContext& ctx, const NavObstacleDesc& o, const NavBuildSettings& s,
           rcCompactHeightfield& chf) {
    // A floor is blocked when the obstacle stands anywhere within an agent's height above it.
    if (o.shape == NavObstacleShape::Cylinder) {
        const float bottom = o.center.y - o.height * 0.5f;
        // The marked range starts an agent's height below the base and ends at the top. With
        // center.y 1, height 2 and agent height 2, floors from y = -2 to y = 2 are blocked.
        const float pos[3] = {o.center.x, bottom - s.agentHeight, o.center.z};
        rcMarkCylinderArea(&ctx, pos, o.radius + s.agentRadius, o.height + s.agentHeight,
                           RC_NULL_AREA, chf);
        return;
    }
    // Half extents grow before the rotation, so the margin follows the box's own axes: width 2 and
    // agent radius 0.5 give 1.5. At yaw 90 the corner (hx, hz) turns to (hz, -hx).
    const float hx = o.size.x * 0.5f + s.agentRadius;
    const float hz = o.size.z * 0.5f + s.agentRadius;
    const float yaw = glm::radians(o.yawDegrees);
    const float c = std::cos(yaw), sn = std::sin(yaw);
    const float corners[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    float verts[12];
    for (int i = 0; i < 4; ++i) {
        // Rotation about +y: x' = x cos + z sin, z' = -x sin + z cos.
        verts[i * 3 + 0] = o.center.x + corners[i][0] * c + corners[i][1] * sn;
        // Recast uses only x and z of these corners; the vertical range comes from the two heights
        // passed to the call below.
        verts[i * 3 + 1] = o.center.y;
        verts[i * 3 + 2] = o.center.z - corners[i][0] * sn + corners[i][1] * c;
    }
    const float bottom = o.center.y - o.size.y * 0.5f;
    rcMarkConvexPolyArea(&ctx, verts, 4, bottom - s.agentHeight, o.center.y + o.size.y * 0.5f,
                         RC_NULL_AREA, chf);
}

}  // namespace

// The caller owns the returned mesh and must free it with dtFreeNavMesh.
dtNavMesh* BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& s,
                        const std::vector<NavObstacleDesc>& obstacles) {
    Check(geometry, s);
    BuildContext ctx;

    const float* verts = &geometry.vertices[0].x;
    const int nverts = static_cast<int>(geometry.vertices.size());
    std::vector<int> tris(geometry.indices.begin(), geometry.indices.end());
    const int ntris = static_cast<int>(geometry.TriangleCount());

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. With cells of 0.3, height 2.0 becomes 7 and radius 0.5 becomes
    // 2; a climb of 0.5 with cell height 0.2 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are given in square units and Recast counts cells, hence the division by a
    // cell's area: 20 square units at cell size 0.5 are 80 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    // A distance of 0 turns off interior height sampling in the detail mesh; larger settings are
    // multiples of the cell size.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) {
        // Recast cannot rasterise into an empty grid; seen from above there is nothing to walk.
        throw std::runtime_error("navigation build: the geometry covers no ground area");
    }
    // Widened before multiplying, so a huge grid cannot overflow int and slip under the limit. The
    // limit equals 4000 by 4000 cells, or 1000 by 1000 units at cell size 0.25.
    if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL) {
        throw std::invalid_argument("navigation geometry is too large for its cell size");
    }

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        throw std::runtime_error("navigation build: no heightfield. " + ctx.errors);
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    // Marks triangles whose upward normal is within the slope limit; steep or downward-facing ones
    // keep 0. This is why the winding order of the soup matters.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris,
                            areas.data());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const int area = geometry.triangleAreas.empty() ? 0 : geometry.triangleAreas[i];
        // The slope result only decides whether a triangle is walkable; its own area then replaces
        // Recast's mark. Null triangles are still rasterised below, so walls and steep faces
        // remain solid and limit headroom.
        areas[i] = (areas[i] == RC_NULL_AREA || area == NavAreas::kNotWalkable) ? RC_NULL_AREA
                                                                                : RecastArea(area);
    }
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        throw std::runtime_error("navigation build: rasterisation failed. " + ctx.errors);
    }
    // The order matters: this filter can make low steps walkable again, so it runs before the
    // ledge filter, whose result it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        throw std::runtime_error("navigation build: compaction failed. " + ctx.errors);
    }
    // Painting changes only cells that are still walkable, so a volume cannot bring back ground
    // lost to erosion. Where volumes overlap the later one wins, and a not-walkable one blocks its
    // own box without an added agent radius.
    for (const NavAreaVolume& v : geometry.volumes) {
        const unsigned char id =
            v.area == NavAreas::kNotWalkable ? RC_NULL_AREA : RecastArea(v.area);
        rcMarkBoxArea(&ctx, &v.min.x, &v.max.x, id, *chf);
    }
    // Carved last, so no volume can repaint an obstacle, and before the regions are built, so
    // these follow the holes.
    for (const NavObstacleDesc& o : obstacles) {
        Carve(ctx, o, s, *chf);
    }
    // The watershed partitioning in rcBuildRegions reads the distance field, so that has to be
    // built first.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        throw std::runtime_error("navigation build: regions failed. " + ctx.errors);
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        throw std::runtime_error("navigation build: contours failed. " + ctx.errors);
    }
    RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) {
        throw std::runtime_error("navigation build: polygons failed. " + ctx.errors);
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        throw std::runtime_error("navigation build: detail mesh failed. " + ctx.errors);
    }
    if (mesh->npolys == 0) {
        throw std::runtime_error("navigation build: nothing walkable in the geometry");
    }
    for (int i = 0; i < mesh->npolys; ++i) {
        // Undoes the shift of RecastArea. Regions grow only from non-null cells, so the stored
        // value is at least 1. The flag gets one bit per area, for example area 3 gives flag 8,
        // and areas 0 to 15 just fill the 16 bits.
        const int area = mesh->areas[i] - 1;
        mesh->areas[i] = static_cast<unsigned char>(area);
        mesh->flags[i] = static_cast<unsigned short>(1u << static_cast<unsigned>(area));
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these agent sizes in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Detour allocates data here and copies the meshes into it, so the Recast objects may be freed
    // when this function returns.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        throw std::runtime_error("navigation build: Detour refused the polygon mesh");
    }
    RecastPtr<dtNavMesh> nav(dtAllocNavMesh());
    // DT_TILE_FREE_DATA passes ownership of data to the mesh, but only once init succeeds. On
    // failure the buffer still belongs to this function, hence the dtFree below.
    if (!nav || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw std::runtime_error("navigation build: Detour could not load the tile");
    }
    return nav.release();
}

}  // namespace engine
