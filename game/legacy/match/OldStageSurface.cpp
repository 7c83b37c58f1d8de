/*
 * Builds the navigation mesh from one flat quad at the object's height; at the origin the default
 * half sizes span x -7 to 7 and z -10 to 10.
 */
#include "game/legacy/match/OldStageSurface.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavScene.h"
#include "engine/nav/NavShapes.h"

namespace game {

void OldStageSurface::BuildNavMesh() {
    const glm::vec3 c = GetTransform().Position();
    const engine::NavGeometry field = engine::MakeQuadGeometry(
        c.x - halfSize.x, c.z - halfSize.y, c.x + halfSize.x, c.z + halfSize.y, c.y);
    engine::NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    engine::NavScene::Current().Build(field, settings);
}

}  // namespace game
