#pragma once

#include "engine/render/Rect.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class Material;
class RenderTexture;
class Texture;

// What draws. The engine hands it cameras, targets and copies; the null backend (headless)
// draws nothing but clears targets so that reading pixels works; the OpenGL backend of the
// window build implements the same calls on the device.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Device buffers of an off-screen target (its size and depth flag are on the texture).
    virtual void CreateTarget(RenderTexture& target) = 0;
    virtual void ReleaseTarget(RenderTexture& target) = 0;

    // Draws one camera into its target texture (the screen when it has none): clear by its
    // flags, the renderers its culling mask lets through, its command buffers at their points
    // and its image effects.
    virtual void RenderCamera(Camera& camera) = 0;
    // One frame of the frame loop: every camera by depth, then the picture is shown.
    virtual void RenderFrame() = 0;

    // Copies `source` over the whole of `target` (none: the screen), through `material` and
    // its `pass` when given.
    virtual void Blit(const Texture& source, RenderTexture* target, const Material* material,
                      int pass) = 0;

    // The pixels of `area` of `source` (none: the screen), row by row from the bottom;
    // exactly area.width × area.height of them, opaque black where the area leaves the source.
    virtual std::vector<Color32> ReadPixels(const RenderTexture* source, const RectInt& area) = 0;
};

class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend();
    ~NullRenderBackend() override;

    void CreateTarget(RenderTexture& target) override;
    void ReleaseTarget(RenderTexture& target) override;
    void RenderCamera(Camera& camera) override;
    // Headless frames draw nothing at all; only an explicit camera render clears its target.
    void RenderFrame() override;
    void Blit(const Texture& source, RenderTexture* target, const Material* material,
              int pass) override;
    std::vector<Color32> ReadPixels(const RenderTexture* source, const RectInt& area) override;

    // How many camera renders and copies ran (tests).
    int CameraRenders() const { return cameraRenders_; }
    int Blits() const { return blits_; }

private:
    RenderTexture& ScreenBuffer();

    std::unique_ptr<RenderTexture> screen_;
    int cameraRenders_ = 0;
    int blits_ = 0;
};

}  // namespace engine
