#pragma once

#include "engine/window/Gl.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// Pictures on the device. A picture is uploaded the first time it is drawn and keeps its
// device texture in its native handle; render textures are drawn from their framebuffer's
// colour texture.
class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // A 1 × 1 opaque white texture, for flat colours.
    GLuint White() const { return white_; }
    // The device texture of a picture that is not a render texture, uploading it once.
    GLuint Upload(const Texture& texture);
    // Uploads RGBA8 pixels, rows from the bottom, into a new texture.
    static GLuint Create(int width, int height, const void* rgba, bool smooth);

private:
    std::uint32_t generation_;
    GLuint white_ = 0;
    std::vector<GLuint> owned_;
};

}  // namespace engine
