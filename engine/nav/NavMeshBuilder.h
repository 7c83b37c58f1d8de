#pragma once

// Private to engine/nav: the Recast pipeline from triangle soup to one Detour tile.

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavTypes.h"

#include <vector>

class dtNavMesh;

namespace engine {

// Builds the tile; Detour polygons carry the area index as their area and 1 << area as their
// flags. Throws std::runtime_error when nothing walkable remains.
dtNavMesh* BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                        const std::vector<NavObstacleDesc>& obstacles);

}  // namespace engine
