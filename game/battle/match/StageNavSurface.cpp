/*
 * Turns the stage's measurements into a navigation mesh of a disc within a square and builds it
 * into the current NavScene, with the start component as the trigger.
 */
#include "game/battle/match/StageNavSurface.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavScene.h"
#include "engine/nav/NavShapes.h"

namespace game {

void StageNavSurface::BuildNavMesh() {
    engine::DiscInSquareOptions options;
    options.discRadius = ringRadius;
    options.segments = segments;
    options.squareHalfSize = groundHalfSize;
    engine::NavGeometry geometry = engine::MakeDiscInSquareGeometry(options);
    const glm::vec3 origin = GetTransform().Position();
    // Just the position is added, so a rotation or scale on the object does not reach the mesh.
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
    // An assigned surface wins over one on the same object.
    if (!surface) {
        surface = GetGameObject().GetComponent<StageNavSurface>();
    }
    if (surface) {
        surface->BuildNavMesh();
    }
}

}  // namespace game
