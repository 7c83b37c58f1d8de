/*
 * Keeps one set of GPU buffers for each mesh, uploaded by the first Get and reused by later ones.
 * Entries are keyed by the mesh's address and hold a weak reference, so the cache doesn't keep a
 * mesh alive. Get, Prune and the destructor all call OpenGL and need its context to be current.
 */
#include "engine/window/GlMeshCache.h"

#include "engine/render/Mesh.h"

#include <vector>

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, b] : buffers_) {
        Free(b);
    }
}

void GlMeshCache::Free(Buffers& b) {
    glDeleteVertexArrays(1, &b.vertexArray);
    glDeleteBuffers(1, &b.vertices);
    glDeleteBuffers(1, &b.indices);
    b = {};
}

// `mesh` must not be null. The result refers into the cache and lasts only as long as its entry.
const GlMeshCache::Buffers& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = buffers_.find(mesh.get());
    if (it != buffers_.end()) {
        const Buffers& b = it->second;
        // The address alone is not enough, since a new mesh can be allocated where a dead one was;
        // the weak reference tells them apart. A changed vertex or index count also forces a new
        // upload.
        if (b.mesh.lock() == mesh && b.vertexCount == mesh->vertices.size() &&
            b.indexCount == static_cast<GLsizei>(mesh->triangles.size())) {
            return b;
        }
        Free(it->second);
        buffers_.erase(it);
    }
    // Interleaved: position, normal, texture coordinate.
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 8);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const glm::vec3 p = mesh->vertices[i];
        // Missing normals point up and missing coordinates are zero, so each vertex fills its 8
        // floats.
        const glm::vec3 n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    Buffers b;
    b.mesh = mesh;
    b.vertexCount = mesh->vertices.size();
    b.indexCount = static_cast<GLsizei>(mesh->triangles.size());
    glGenVertexArrays(1, &b.vertexArray);
    glBindVertexArray(b.vertexArray);
    glGenBuffers(1, &b.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &b.indices);
    // The vertex array records this binding, so it must be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(std::uint32_t)),
                 mesh->triangles.data(), GL_STATIC_DRAW);
    // A vertex takes 32 bytes, with the normal at byte 12 and the texture coordinate at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return buffers_[mesh.get()] = b;
}

// Frees the buffers of meshes that no longer exist.
void GlMeshCache::Prune() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
