#pragma once

#include "engine/nav/NavGeometry.h"

namespace engine {

// A disc of triangles (a fan around the centre) set in a square that runs on past its edge and
// joins it seamlessly, so agents can walk off the disc; each part takes an area of its own.
struct DiscInSquareOptions {
    float discRadius = 5.5f;
    int segments = 48;
    float discHeight = 0.0f;  // keep within the agents' climb to let them step on and off
    float squareHalfSize = 12.0f;
    float squareHeight = 0.0f;
    int discArea = 0;    // "Walkable"
    int squareArea = 0;  // "Walkable"
};

NavGeometry MakeDiscInSquareGeometry(const DiscInSquareOptions& options = {});

// A flat axis-aligned quad at height y, for tests and simple stages.
NavGeometry MakeQuadGeometry(float minX, float minZ, float maxX, float maxZ, float y, int area = 0);

}  // namespace engine
