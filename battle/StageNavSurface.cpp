/*
 * Builds the navigation mesh of a ring stage when the scene starts. The start component picks a
 * surface, whose BuildNavMesh turns its sizes into geometry and hands that to the current
 * NavScene.
 */
#include "battle/StageNavSurface.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavScene.h"
#include "engine/nav/RingStageGeometry.h"

namespace game {

void StageNavSurface::BuildNavMesh() {
    engine::RingStageOptions options;
    options.ringRadius = ringRadius;
    options.segments = segments;
    options.groundHalfSize = groundHalfSize;
    engine::NavGeometry geometry = engine::MakeRingStageGeometry(options);
    const glm::vec3 origin = GetTransform().Position();
    // Only the position is applied; the transform's rotation and scale don't reach the mesh.
    for (glm::vec3& v : geometry.vertices) {
        v += origin;
    }
    engine::NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    engine::NavScene::Current().Build(geometry, settings);
}

void BuildNavMeshSurfaceOnStart::Start() {
    StageNavSurface* surface = navMeshSurface.Get();
    // Without a set reference, a surface on the same object serves; with neither, nothing is
    // built.
    if (!surface) {
        surface = GetGameObject().GetComponent<StageNavSurface>();
    }
    if (surface) {
        surface->BuildNavMesh();
    }
}

}  // namespace game
