#pragma once

#include "engine/window/Gl.h"

#include <map>

namespace engine {

class RenderTexture;

// A framebuffer with a colour texture and, when asked for, a depth texture (so effects can
// sample the depth a camera drew).
struct GlTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

// The framebuffers of render textures, and the one the screen is drawn into before it is
// shown (reading it back never depends on the window system).
class GlTargets {
public:
    GlTargets() = default;
    ~GlTargets();
    GlTargets(const GlTargets&) = delete;
    GlTargets& operator=(const GlTargets&) = delete;

    // The screen's framebuffer, at the screen's current size.
    GlTarget& Screen();
    // A render texture's framebuffer, made when missing.
    GlTarget& For(RenderTexture& texture);
    const GlTarget* Find(const RenderTexture* texture) const;
    // The texture's framebuffer, or the screen's for none.
    GlTarget& Of(RenderTexture* texture) { return texture ? For(*texture) : Screen(); }
    void Release(const RenderTexture& texture);

    static GlTarget Make(int width, int height, bool depth);
    static void Free(GlTarget& target);

private:
    GlTarget screen_;
    std::map<const RenderTexture*, GlTarget> targets_;
};

}  // namespace engine
