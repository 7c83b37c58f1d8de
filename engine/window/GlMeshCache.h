#pragma once

#include "engine/window/Gl.h"

#include <map>
#include <memory>

namespace engine {

class Mesh;

// Vertex buffers of the meshes drawn, made on first draw and kept while the mesh lives.
class GlMeshCache {
public:
    struct Buffers {
        std::weak_ptr<const Mesh> mesh;
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        std::size_t vertexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The buffers of `mesh`, rebuilt when the mesh's vertex or index count changed.
    const Buffers& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of meshes that are gone.
    void Prune();

private:
    static void Free(Buffers& b);
    std::map<const Mesh*, Buffers> buffers_;
};

}  // namespace engine
