#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// An axis-aligned box whose surface takes an area.
struct NavAreaVolume {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    int area = 0;
};

// Triangle soup the navigation surface is built from. Triangles wind counter-clockwise seen
// from above (Recast's convention: y is up).
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    // One area index per triangle; empty means every triangle is "Walkable".
    std::vector<std::uint8_t> triangleAreas;
    std::vector<NavAreaVolume> volumes;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Appends another soup, keeping its areas.
    void Append(const NavGeometry& other);
};

}  // namespace engine
