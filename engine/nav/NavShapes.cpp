/*
 * Makes indexed triangle geometry for navigation builds and joins pieces into one. The
 * disc-in-square shape grows from the middle outwards: a fan for the disc, then a ring of
 * triangles from a second copy of the rim to the square's edge. Those triangles pass through one
 * helper that settles their winding, so the loops need not care about vertex order. An empty
 * triangleAreas list stands for area 0 throughout.
 */
#include "engine/nav/NavShapes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

void NavGeometry::Append(const NavGeometry& other) {
    // Indices in other count from its own first vertex, so they move up by the vertices already
    // here: with 4 present, index 2 becomes 6. Must be read before the insert below.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The older triangles get explicit zeros now, while TriangleCount still covers only them;
    // otherwise the areas of other would land on the wrong triangles.
    if (triangleAreas.empty() && !other.triangleAreas.empty()) {
        triangleAreas.assign(TriangleCount(), 0);
    }
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices) {
        indices.push_back(base + i);
    }
    if (!triangleAreas.empty()) {
        if (other.triangleAreas.empty()) {
            triangleAreas.insert(triangleAreas.end(), other.TriangleCount(), 0);
        } else {
            triangleAreas.insert(triangleAreas.end(), other.triangleAreas.begin(),
                                 other.triangleAreas.end());
        }
    }
    volumes.insert(volumes.end(), other.volumes.begin(), other.volumes.end());
}

NavGeometry MakeQuadGeometry(float minX, float minZ, float maxX, float maxZ, float y, int area) {
    NavGeometry g;
    g.vertices = {{minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}};
    // Both triangles face up as long as minX < maxX and minZ < maxZ.
    g.indices = {0, 1, 2, 0, 2, 3};
    if (area != 0) {
        g.triangleAreas.assign(2, static_cast<std::uint8_t>(area));
    }
    return g;
}

namespace {

// Adds a triangle facing up (Recast keeps only up-facing triangles as walkable); slivers of
// no area are left out.
void AddUpTriangle(NavGeometry& g, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 e0 = g.vertices[b] - g.vertices[a];
    const glm::vec3 e1 = g.vertices[c] - g.vertices[a];
    // The y part of the cross product of the two edges, which is twice the area seen from above;
    // swapping b and c flips its sign.
    const float up = e0.z * e1.x - e0.x * e1.z;
    if (std::abs(up) < 1e-6f) {
        return;
    }
    if (up > 0) {
        g.indices.insert(g.indices.end(), {a, b, c});
    } else {
        g.indices.insert(g.indices.end(), {a, c, b});
    }
}

int SquareSide(const glm::vec3& p) {
    if (std::abs(p.x) >= std::abs(p.z)) {
        return p.x > 0 ? 0 : 2;
    }
    return p.z > 0 ? 1 : 3;
}

}  // namespace

NavGeometry MakeDiscInSquareGeometry(const DiscInSquareOptions& o) {
    // The negated comparisons also turn away NaN.
    if (o.segments < 3 || !(o.discRadius > 0) || !(o.squareHalfSize > o.discRadius)) {
        throw std::invalid_argument(
            "a disc in a square needs 3 or more segments and a square wider than the disc");
    }
    NavGeometry g;
    const auto n = static_cast<std::uint32_t>(o.segments);
    // Disc: the centre, then the rim.
    g.vertices.push_back({0.0f, o.discHeight, 0.0f});
    for (std::uint32_t i = 0; i < n; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        g.vertices.push_back(
            {o.discRadius * std::cos(a), o.discHeight, o.discRadius * std::sin(a)});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        AddUpTriangle(g, 0, 1 + i, 1 + (i + 1) % n);
    }
    // Counted rather than taken as n, since slivers may have been dropped.
    const std::size_t discTriangles = g.TriangleCount();

    // Square: from the rim (at the square's height) out to its edge, each rim point pushed along
    // its own direction onto the square; a square corner between two pushed points is added.
    const auto inner = static_cast<std::uint32_t>(g.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec3 r = g.vertices[1 + i];
        g.vertices.push_back({r.x, o.squareHeight, r.z});
    }
    const auto outer = static_cast<std::uint32_t>(g.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec3 r = g.vertices[inner + i];
        // Brings the larger of x and z to the half size: rim point (3, 4) with half size 12 scales
        // by 3 to (9, 12).
        const float scale = o.squareHalfSize / std::max(std::abs(r.x), std::abs(r.z));
        g.vertices.push_back({r.x * scale, o.squareHeight, r.z * scale});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        AddUpTriangle(g, inner + i, inner + j, outer + j);
        const glm::vec3 oi = g.vertices[outer + i];
        const glm::vec3 oj = g.vertices[outer + j];
        if (SquareSide(oi) == SquareSide(oj)) {
            AddUpTriangle(g, inner + i, outer + j, outer + i);
            continue;
        }
        // The sum of two points on neighbouring sides leans towards the corner between them: (12,
        // 0) and (0, 12) give (12, 12).
        const glm::vec3 mid = oi + oj;
        const float h = o.squareHalfSize;
        const auto corner = static_cast<std::uint32_t>(g.vertices.size());
        g.vertices.push_back({mid.x > 0 ? h : -h, o.squareHeight, mid.z > 0 ? h : -h});
        AddUpTriangle(g, inner + i, outer + j, corner);
        AddUpTriangle(g, inner + i, corner, outer + i);
    }
    if (o.discArea != 0 || o.squareArea != 0) {
        g.triangleAreas.assign(g.TriangleCount(), static_cast<std::uint8_t>(o.squareArea));
        std::fill_n(g.triangleAreas.begin(), discTriangles, static_cast<std::uint8_t>(o.discArea));
    }
    return g;
}

}  // namespace engine
