/*
 * Owns the framebuffers and textures behind render textures and the screen. Targets are made on
 * first request, rebuilt when the wanted size or depth changes, and looked up by the render
 * texture's address. That address is the only link, so Release must come before a texture goes
 * away, or a later one at the same address could find the old entry. The methods that make or free
 * targets call GL and need the context current, the destructor included.
 */
#include "engine/window/GlTargets.h"

#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace engine {

GlTargets::~GlTargets() {
    Free(screen_);
    for (auto& [texture, target] : targets_) {
        Free(target);
    }
}

// Sizes below 1 become 1, since GL cannot complete an empty attachment. The caller owns the result
// and hands it to Free. The new framebuffer stays bound on return, so callers bind the one they
// want afterwards.
GlTarget GlTargets::Make(int width, int height, bool depth) {
    GlTarget t;
    t.width = std::max(width, 1);
    t.height = std::max(height, 1);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // GL's default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        // Depth is a texture, not a renderbuffer, so that Blit can offer it to shaders.
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, t.width, t.height, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Free comes before the throw, as nobody else holds these names yet.
        Free(t);
        throw std::runtime_error("render target " + std::to_string(width) + "x" +
                                 std::to_string(height) + " is incomplete (status " +
                                 std::to_string(status) + ")");
    }
    return t;
}

void GlTargets::Free(GlTarget& t) {
    if (t.framebuffer) {
        glDeleteFramebuffers(1, &t.framebuffer);
    }
    if (t.color) {
        glDeleteTextures(1, &t.color);
    }
    if (t.depth) {
        glDeleteTextures(1, &t.depth);
    }
    // Cleared names make a second Free do nothing and let Screen() see that it has to build anew.
    t = {};
}

GlTarget& GlTargets::Screen() {
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    if (!screen_.framebuffer || screen_.width != w || screen_.height != h) {
        Free(screen_);
        screen_ = Make(w, h, true);
    }
    return screen_;
}

GlTarget& GlTargets::For(RenderTexture& texture) {
    auto it = targets_.find(&texture);
    // The size is compared after the same clamp Make applies; otherwise a texture of width 0 would
    // never match its stored width of 1 and be rebuilt on each call.
    if (it != targets_.end() && (it->second.width != std::max(texture.Width(), 1) ||
                                 it->second.height != std::max(texture.Height(), 1) ||
                                 (it->second.depth != 0) != texture.HasDepth())) {
        Free(it->second);
        targets_.erase(it);
        it = targets_.end();
    }
    if (it == targets_.end()) {
        // Make runs before the entry is added, so a failure leaves no empty target in the table.
        it = targets_.emplace(&texture, Make(texture.Width(), texture.Height(), texture.HasDepth()))
                 .first;
    }
    return it->second;
}

const GlTarget* GlTargets::Find(const RenderTexture* texture) const {
    auto it = targets_.find(texture);
    return it == targets_.end() ? nullptr : &it->second;
}

void GlTargets::Release(const RenderTexture& texture) {
    auto it = targets_.find(&texture);
    if (it != targets_.end()) {
        Free(it->second);
        targets_.erase(it);
    }
}

}  // namespace engine
