#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/window/GlMeshCache.h"
#include "engine/window/GlQuadBatch.h"
#include "engine/window/GlShaders.h"
#include "engine/window/GlTargets.h"
#include "engine/window/GlTextures.h"
#include "engine/window/TextRenderer.h"
#include "engine/window/UiPainter.h"
#include "engine/window/WorldPainter.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

// The render backend of the window build, on an OpenGL 3.3 core context that must be current
// for its whole life. Frames are drawn into a framebuffer of the screen's size, which
// `present` then shows (the window host copies it to the window and swaps); reading the
// screen's pixels reads that framebuffer, so it works the same on any window system.
class GlRenderBackend : public RenderBackend {
public:
    using Present = std::function<void(const GlTarget& screen)>;

    // `font`: the file texts are drawn with; none draws no text (logged once).
    GlRenderBackend(Present present, const std::optional<std::filesystem::path>& font);
    ~GlRenderBackend() override;

    void CreateTarget(RenderTexture& target) override;
    void ReleaseTarget(RenderTexture& target) override;
    void RenderCamera(Camera& camera) override;
    void RenderFrame() override;
    void Blit(const Texture& source, RenderTexture* target, const Material* material,
              int pass) override;
    std::vector<Color32> ReadPixels(const RenderTexture* source, const RectInt& area) override;

    long FramesDrawn() const { return frames_; }
    TextRenderer* Text() { return text_.get(); }

private:
    void DrawCamera(Camera& camera, GlTarget& out, const Rect& viewport, RenderTexture* current);
    void RunBuffers(Camera& camera, int when, RenderTexture* cameraTarget);
    void Bind(const GlTarget& target, const Rect& viewport);

    Present present_;
    GlShaders shaders_;
    GlTargets targets_;
    GlTextures textures_;
    GlMeshCache meshes_;
    GlQuadBatch batch_;
    std::unique_ptr<TextRenderer> text_;
    SpriteCache sprites_;
    WorldPainter world_;
    UiPainter ui_;
    GLuint emptyVertexArray_ = 0;
    const Camera* drawing_ = nullptr;
    long frames_ = 0;
};

}  // namespace engine
