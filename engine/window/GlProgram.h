#pragma once

#include "engine/window/Gl.h"

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>

namespace engine {

// One linked shader program with its uniform locations looked up once per name.
class GlProgram {
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    const std::string& Name() const { return name_; }

    // -1 when the program has no such uniform (setting it is then a no-op).
    GLint Location(const std::string& uniform);
    // The GL type of a uniform (GL_FLOAT, GL_INT, GL_FLOAT_VEC4...), 0 when absent.
    GLenum TypeOf(const std::string& uniform);

    void Set(const std::string& uniform, int value);
    void Set(const std::string& uniform, float value);
    void Set(const std::string& uniform, const glm::vec2& value);
    void Set(const std::string& uniform, const glm::vec3& value);
    void Set(const std::string& uniform, const glm::vec4& value);
    void Set(const std::string& uniform, const glm::mat3& value);
    void Set(const std::string& uniform, const glm::mat4& value);

private:
    struct Uniform {
        GLint location = -1;
        GLenum type = 0;
    };
    const Uniform& Find(const std::string& uniform);

    std::string name_;
    GLuint id_ = 0;
    std::unordered_map<std::string, Uniform> uniforms_;
};

}  // namespace engine
