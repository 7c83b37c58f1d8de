/*
 * Turns pictures into OpenGL textures on first use and notes the result in the picture's own
 * handle, so a later Upload is just a comparison. Create does the GL work for both the white
 * texture and pictures; Upload lists its textures in owned_, which the destructor deletes along
 * with white_. Constructor and destructor both call GL, so a context must be current for each.
 */
#include "engine/window/GlTextures.h"

#include "engine/render/Texture.h"

#include <cstdint>

namespace engine {
namespace {

// Handles carry the backend's generation above the texture name, so a picture uploaded by an
// earlier backend (its device gone) is uploaded again instead of naming a dead texture.
std::uint32_t NextGeneration() {
    static std::uint32_t generation = 0;
    return ++generation;
}

}  // namespace

GlTextures::GlTextures() : generation_(NextGeneration()) {
    const std::uint32_t white = 0xffffffffu;
    white_ = Create(1, 1, &white, false);
}

GlTextures::~GlTextures() {
    glDeleteTextures(1, &white_);
    if (!owned_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(owned_.size()), owned_.data());
    }
}

GLuint GlTextures::Create(int width, int height, const void* rgba, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint GlTextures::Upload(const Texture& texture) {
    const std::uint64_t handle = texture.nativeHandle;
    // The upper half must match this object's generation: with generation 2 and texture name 5 the
    // handle is 0x200000005.
    if (handle && (handle >> 32) == generation_) {
        return static_cast<GLuint>(handle & 0xffffffffu);
    }
    // An empty picture has no pixels to upload; it draws as white, and its handle stays untouched.
    if (texture.Width() <= 0 || texture.Height() <= 0) {
        return white_;
    }
    const GLuint id = Create(texture.Width(), texture.Height(), texture.Pixels().data(), true);
    owned_.push_back(id);
    const_cast<Texture&>(texture).nativeHandle =
        static_cast<std::uintptr_t>((static_cast<std::uint64_t>(generation_) << 32) | id);
    return id;
}

}  // namespace engine
