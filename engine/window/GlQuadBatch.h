#pragma once

#include "engine/window/Gl.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class GlProgram;

// Textured, coloured triangles gathered and drawn together with the sprite program: the UI,
// text, sprites and particles. A change of texture draws what was gathered.
class GlQuadBatch {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    GlQuadBatch();
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    // Starts a run of drawing with `program` (the sprite program) and a view-projection.
    void Begin(GlProgram& program, const glm::mat4& viewProjection);
    void SetTexture(GLuint texture);
    // Corners counter-clockwise from the lower left, with their texture coordinates.
    void Quad(const glm::vec3 (&corners)[4], const glm::vec2 (&uv)[4], const glm::vec4& color);
    // A screen rectangle (z = 0) with a texture rectangle (u0, v0) to (u1, v1).
    void Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              const glm::vec4& color);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Flush();

private:
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
