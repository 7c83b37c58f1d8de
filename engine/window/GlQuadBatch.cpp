/*
 * Collects vertices in memory and sends them to GL as one triangle list per Flush. Begin selects
 * the program and matrix, SetTexture picks the picture, the shape methods append vertices, and
 * Flush draws and empties the list. Flush does not select a program, so the one given to Begin
 * must still be in use, and the last shapes need a closing Flush.
 */
#include "engine/window/GlQuadBatch.h"

#include "engine/window/GlProgram.h"

#include <cstddef>

namespace engine {

GlQuadBatch::GlQuadBatch() {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    // glVertexAttribPointer records the buffer bound at that moment, so the binding comes before
    // the attributes. Locations 0, 1 and 2 match the sprite vertex shader.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlQuadBatch::Begin(GlProgram& program, const glm::mat4& viewProjection) {
    // Pending shapes go out before the program and matrix change under them.
    Flush();
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("_MainTex", 0);
}

void GlQuadBatch::SetTexture(GLuint texture) {
    if (texture != texture_) {
        // Flush binds texture_, so it has to run before the new name is stored.
        Flush();
        texture_ = texture;
    }
}

void GlQuadBatch::Quad(const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec4& c) {
    const Vertex v[4] = {{p[0], uv[0], c}, {p[1], uv[1], c}, {p[2], uv[2], c}, {p[3], uv[3], c}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, so six vertices per quad.
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlQuadBatch::Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                       const glm::vec4& color) {
    Quad({{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}},
         {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}}, color);
}

void GlQuadBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.insert(vertices_.end(), {a, b, c});
}

void GlQuadBatch::Flush() {
    if (vertices_.empty()) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // New storage under the same buffer name, so the attribute setup in the vertex array stays
    // valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace engine
