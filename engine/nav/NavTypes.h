#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// How the surface is voxelised and which agent it is cut for.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;  // square units; smaller islands are dropped
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights
};

struct NavHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    int area = 0;
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;  // from the start to the end, both included
};

struct NavRaycastHit {
    bool hit = false;  // false: the segment stays on the surface up to its end
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

enum class NavObstacleShape { Box, Cylinder };

// A blocker carved out of the surface, widened by the agent radius. `center` is the centre of
// the shape; a box turns about the vertical axis by `yawDegrees`.
struct NavObstacleDesc {
    NavObstacleShape shape = NavObstacleShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full extents
    float radius = 0.5f;   // cylinder
    float height = 2.0f;   // cylinder
    float yawDegrees = 0.0f;
};

struct NavObstacleId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const NavObstacleId&, const NavObstacleId&) = default;
};

}  // namespace engine
