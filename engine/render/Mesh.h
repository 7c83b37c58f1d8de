#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

enum class PrimitiveType { Cube, Sphere, Cylinder, Plane, Disc, Quad };

// Triangles with normals and texture coordinates, in the object's local space.
//
// The built-in shapes, centred on the origin: Cube 1 × 1 × 1; Sphere of diameter 1; Cylinder of
// diameter 1 and height 2 along Y; Plane 10 × 10 in XZ facing +Y; Disc of diameter 1 in XZ
// facing +Y; Quad 1 × 1 in XY facing -Z.
class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;  // three indices per triangle
    std::string name;

    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    static std::optional<PrimitiveType> PrimitiveFromName(const std::string& name);
    // "Primitives/<Cube|Sphere|Cylinder|Plane|Disc|Quad>": the built-in shapes, so documents
    // name them like other resources.
    static std::shared_ptr<Mesh> FromResource(const std::string& path);
    const std::string& ResourcePath() const { return path_; }

    // The local bounding box (zero for an empty mesh).
    MeshBounds Bounds() const;

private:
    std::string path_;
};

}  // namespace engine
