#pragma once

#include "engine/nav/NavGeometry.h"

namespace engine {

// The round ring stage: a disc of triangles (a fan around the centre), set in square ground
// that runs on past the ring's edge, so that characters can walk or be pushed off the ring.
struct RingStageOptions {
    float ringRadius = 5.5f;
    int segments = 48;
    float ringHeight = 0.0f;  // keep within the agents' climb to let them step on and off
    float groundHalfSize = 12.0f;
    float groundHeight = 0.0f;
    int ringArea = 0;    // "Walkable"
    int groundArea = 0;  // "Walkable"
};

NavGeometry MakeRingStageGeometry(const RingStageOptions& options = {});

// A flat axis-aligned quad at height y, for tests and simple stages.
NavGeometry MakeQuadGeometry(float minX, float minZ, float maxX, float maxZ, float y, int area = 0);

}  // namespace engine
