#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The stage's walkable surface: the round ring and the ground that runs on past its edge, so
// characters can leave the ring. Nothing is built until `BuildNavMesh` is called.
class StageNavSurface : public engine::Component {
public:
    float ringRadius = 5.5f;
    int segments = 48;
    float groundHalfSize = 12.0f;
    float agentRadius = 0.4f;
    float agentHeight = 1.2f;

    // Replaces the running engine's navigation surface with this stage's, centred on the
    // object's position.
    void BuildNavMesh();
};

// Builds a surface's navigation data when the scene starts: `navMeshSurface`, or the surface
// on the same object when that is empty; nothing when there is neither.
class BuildNavMeshSurfaceOnStart : public engine::Component {
public:
    engine::Ref<StageNavSurface> navMeshSurface;

    void Start() override;
};

}  // namespace game
