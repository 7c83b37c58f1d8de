/*
 * Compiles a vertex and a fragment stage, links them, and reads the linked program's active
 * uniforms into a table of location and type. The Set overloads go through that table, so a name
 * the program lacks is skipped. They use glUniform calls, which act on the program in use, so
 * Use() has to come before Set. A failed compile or link ends in an exception that carries the
 * driver's log.
 */
#include "engine/window/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one char, so that log.data() is a valid, empty string even when the driver
        // reports a log length of 0.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader '" + name + "' does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource)
    : name_(name) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the vertex shader is
        // deleted here.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Both stages are still attached, so this only marks them; GL frees them once the program
    // itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        glDeleteProgram(id_);
        throw std::runtime_error("shader '" + name + "' does not link: " + log.data());
    }
    GLint count = 0;
    // Uniforms the linker dropped as unused are not counted, so they read as absent later.
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buffer[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type,
                           buffer);
        std::string uniform(buffer, static_cast<std::size_t>(length));
        uniforms_[uniform] = {glGetUniformLocation(id_, uniform.c_str()), type};
    }
}

GlProgram::~GlProgram() {
    if (id_) {
        glDeleteProgram(id_);
    }
}

const GlProgram::Uniform& GlProgram::Find(const std::string& uniform) {
    // A miss returns this shared value and adds nothing to the table; the Set overloads rely on
    // its location of -1 and type 0.
    static const Uniform kAbsent{};
    auto it = uniforms_.find(uniform);
    return it == uniforms_.end() ? kAbsent : it->second;
}

GLint GlProgram::Location(const std::string& uniform) {
    return Find(uniform).location;
}

GLenum GlProgram::TypeOf(const std::string& uniform) {
    return Find(uniform).type;
}

void GlProgram::Set(const std::string& uniform, int value) {
    const Uniform& u = Find(uniform);
    // GL rejects glUniform1i on a float uniform, so the value is converted. Samplers take the
    // second branch, since they are set with an int texture unit.
    if (u.type == GL_FLOAT) {
        glUniform1f(u.location, static_cast<float>(value));
    } else if (u.location >= 0) {
        glUniform1i(u.location, value);
    }
}

void GlProgram::Set(const std::string& uniform, float value) {
    const Uniform& u = Find(uniform);
    // The cast truncates: a material float of 8.7 reaches an int uniform as 8.
    if (u.type == GL_INT || u.type == GL_BOOL) {
        glUniform1i(u.location, static_cast<int>(value));
    } else if (u.location >= 0) {
        glUniform1f(u.location, value);
    }
}

void GlProgram::Set(const std::string& uniform, const glm::vec2& value) {
    if (const GLint at = Location(uniform); at >= 0) {
        glUniform2fv(at, 1, glm::value_ptr(value));
    }
}

void GlProgram::Set(const std::string& uniform, const glm::vec3& value) {
    if (const GLint at = Location(uniform); at >= 0) {
        glUniform3fv(at, 1, glm::value_ptr(value));
    }
}

void GlProgram::Set(const std::string& uniform, const glm::vec4& value) {
    if (const GLint at = Location(uniform); at >= 0) {
        glUniform4fv(at, 1, glm::value_ptr(value));
    }
}

void GlProgram::Set(const std::string& uniform, const glm::mat3& value) {
    if (const GLint at = Location(uniform); at >= 0) {
        // GL_FALSE because glm stores matrices by column, as GL expects.
        glUniformMatrix3fv(at, 1, GL_FALSE, glm::value_ptr(value));
    }
}

void GlProgram::Set(const std::string& uniform, const glm::mat4& value) {
    if (const GLint at = Location(uniform); at >= 0) {
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(value));
    }
}

}  // namespace engine
