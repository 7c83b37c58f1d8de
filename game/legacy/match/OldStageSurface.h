#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace game {

// The capture mode's walkable field: a flat rectangle of the "Walkable" area centred on the
// object, built into the running engine's navigation surface when the scene starts.
class OldStageSurface : public engine::Component {
public:
    glm::vec2 halfSize{7.0f, 10.0f};
    float agentRadius = 0.3f;
    float agentHeight = 1.0f;

    void Start() override { BuildNavMesh(); }
    void BuildNavMesh();
};

}  // namespace game
