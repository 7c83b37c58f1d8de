/*
 * Builds the six built-in shapes as vertex, normal, uv and index lists, finds them by name or
 * resource path, and measures a mesh's box. FromResource strips the prefix, PrimitiveFromName
 * picks the type and CreatePrimitive fills a new mesh through the builders. AddQuad and AddDisc
 * append after what the mesh already holds, whereas BuildSphere and the wall in BuildCylinder
 * number their vertices from 0 and so need an empty mesh.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Slices around a full circle; the sphere uses half as many rings from pole to pole, 12.
constexpr int kSegments = 24;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Takes the corners in order around the edge, with `a` at uv (0, 0) and `c` at (1, 1). The two
// triangles share the diagonal a-c and are indexed a, c, b and a, d, c. The normal is stored as
// given, not worked out from the corners.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (auto [p, t] : {std::pair{a, glm::vec2(0, 0)}, std::pair{b, glm::vec2(1, 0)},
                        std::pair{c, glm::vec2(1, 1)}, std::pair{d, glm::vec2(0, 1)}}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
    }
    m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// A fan of triangles around `centre` at height y, facing up (+1) or down (-1).
void AddDisc(Mesh& m, float y, float radius, float facing) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, facing, 0});
    m.uv.push_back({0.5f, 0.5f});
    // The inclusive bound makes 25 rim vertices, the last at the place of the first, so that a + 1
    // below is valid for the last slice without wrapping round.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = kTau * i / kSegments;
        m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back({0, facing, 0});
        m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        const std::uint32_t a = centre + 1 + i;
        // Swapping the two rim indices turns the triangle over, so its winding agrees with the
        // normal: the cross product of its edges from the centre points along +Y in the first
        // order and -Y in the second.
        if (facing > 0) {
            m.triangles.insert(m.triangles.end(), {centre, a + 1, a});
        } else {
            m.triangles.insert(m.triangles.end(), {centre, a, a + 1});
        }
    }
}

// Every face gets four vertices of its own, 24 in all, because corners shared between faces would
// need several normals. `c` is the centre of the face, and `u` and `v` are its half edges along
// the other two axes.
void BuildCube(Mesh& m) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = s;
            glm::vec3 u(0.0f);
            glm::vec3 v(0.0f);
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h * s;
            const glm::vec3 c = n * h;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
}

void BuildSphere(Mesh& m) {
    const int rings = kSegments / 2;
    for (int r = 0; r <= rings; ++r) {
        const float phi = std::numbers::pi_v<float> * r / rings;
        // The column at s = 24 repeats the positions of s = 0 but with u = 1 instead of 0; without
        // it the last slice would run the texture backwards from 23/24 to 0.
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = kTau * s / kSegments;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            // The unit direction from the centre serves as the normal, and half of it as the
            // position.
            m.vertices.push_back(n * 0.5f);
            m.normals.push_back(n);
            m.uv.push_back(
                {static_cast<float>(s) / kSegments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            // `b` lies one ring below `a`: with 25 vertices to a row, r = 1 and s = 2 give a = 27
            // and b = 52. At the poles a whole row meets in one point, so one triangle of each
            // pair there has no area.
            const std::uint32_t a = r * row + s;
            const std::uint32_t b = a + row;
            m.triangles.insert(m.triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
}

void BuildCylinder(Mesh& m) {
    for (int i = 0; i <= kSegments; ++i) {
        const float a = kTau * i / kSegments;
        const glm::vec3 n(std::cos(a), 0, std::sin(a));
        for (float y : {-1.0f, 1.0f}) {
            m.vertices.push_back({n.x * 0.5f, y, n.z * 0.5f});
            m.normals.push_back(n);
            m.uv.push_back({static_cast<float>(i) / kSegments, y > 0 ? 1.0f : 0.0f});
        }
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        // Vertices come in pairs, bottom then top, so slice 3 starts at 6 and gives the triangles
        // 6, 7, 8 and 7, 9, 8.
        const std::uint32_t a = 2 * i;
        m.triangles.insert(m.triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    // The caps bring their own rim vertices, since their normals point along Y while those of the
    // wall point outwards.
    AddDisc(m, 1.0f, 0.5f, 1.0f);
    AddDisc(m, -1.0f, 0.5f, -1.0f);
}

}  // namespace

std::optional<PrimitiveType> Mesh::PrimitiveFromName(const std::string& name) {
    static const std::pair<const char*, PrimitiveType> kNames[] = {
        {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere},
        {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane},
        {"Disc", PrimitiveType::Disc},         {"Quad", PrimitiveType::Quad}};
    for (auto [n, t] : kNames) {
        // Compares the text exactly, so "cube" is not found.
        if (name == n) {
            return t;
        }
    }
    return std::nullopt;
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto m = std::make_shared<Mesh>();
    switch (type) {
        case PrimitiveType::Cube:
            BuildCube(*m);
            m->name = "Cube";
            break;
        case PrimitiveType::Sphere:
            BuildSphere(*m);
            m->name = "Sphere";
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(*m);
            m->name = "Cylinder";
            break;
        case PrimitiveType::Plane:
            AddQuad(*m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
            m->name = "Plane";
            break;
        case PrimitiveType::Disc:
            AddDisc(*m, 0.0f, 0.5f, 1.0f);
            m->name = "Disc";
            break;
        case PrimitiveType::Quad:
            AddQuad(*m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
                    {0, 0, -1});
            m->name = "Quad";
            break;
    }
    return m;
}

// "Primitives/Cube" gives the type name "Cube". Each call builds a separate mesh, so changing one
// leaves the others alone; only meshes made here carry a path.
std::shared_ptr<Mesh> Mesh::FromResource(const std::string& path) {
    constexpr std::string_view kPrefix = "Primitives/";
    if (!path.starts_with(kPrefix)) {
        return nullptr;
    }
    auto type = PrimitiveFromName(path.substr(kPrefix.size()));
    if (!type) {
        return nullptr;
    }
    auto mesh = CreatePrimitive(*type);
    mesh->path_ = path;
    return mesh;
}

MeshBounds Mesh::Bounds() const {
    MeshBounds b;
    if (!vertices.empty()) {
        // Starting from a real vertex keeps the origin out of the box: x values from 2 to 5 give a
        // minimum of 2, not 0.
        b.min = b.max = vertices.front();
        for (const auto& v : vertices) {
            b.min = glm::min(b.min, v);
            b.max = glm::max(b.max, v);
        }
    }
    return b;
}

}  // namespace engine
