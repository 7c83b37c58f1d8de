#pragma once

#include "engine/render/Texture.h"

namespace engine {

// An off-screen target a camera can draw into, with an optional depth buffer. The null
// backend keeps its colour in the texture's pixels; a device backend mirrors it.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0);
    ~RenderTexture() override;

    int DepthBits() const { return depthBits_; }
    bool HasDepth() const { return depthBits_ > 0; }
    // The backend's buffers exist between Create and Release (created on first use otherwise).
    bool IsCreated() const { return created_; }
    void Create();
    void Release();

    // The target pixel reads take from; none is the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* target);

private:
    int depthBits_;
    bool created_ = false;
};

}  // namespace engine
