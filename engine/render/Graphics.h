#pragma once

#include "engine/render/RenderBackend.h"

#include <memory>

namespace engine {

class Material;
class RenderTexture;
class Texture;

// The render module's one accessor: the backend in use (the null backend unless the window
// host installs another) and the frame's drawing. The first camera enabled hooks the frame's
// drawing into the running engine's loop, once per engine.
class Graphics {
public:
    static RenderBackend& Backend();
    static RenderBackend* TryBackend();
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    // The null backend when it is the one installed, else none.
    static NullRenderBackend* Null();

    // Copies `source` over `target` (none: the screen) through an optional material pass.
    static void Blit(const Texture& source, RenderTexture* target,
                     const Material* material = nullptr, int pass = -1);

    static void AttachToEngine();
};

// Registers the render component types with the document loader: "Camera", "MeshFilter",
// "MeshRenderer".
void RegisterRenderComponents();

}  // namespace engine
