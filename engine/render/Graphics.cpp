/*
 * Holds the process-wide render backend and forwards drawing to it. A null backend is in place
 * from the start, so callers can draw without checking. Enabling a camera attaches a render-phase
 * hook to the current engine, and that hook asks the backend for a frame.
 */
#include "engine/render/Graphics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameHook.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct GraphicsState {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
};

GraphicsState& State() {
    static GraphicsState state;
    return state;
}

}  // namespace

RenderBackend& Graphics::Backend() {
    return *State().backend;
}

RenderBackend* Graphics::TryBackend() {
    return State().backend.get();
}

void Graphics::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Passing null installs the null backend, which keeps the pointer that Backend dereferences
    // valid. The previous backend is destroyed here, so references obtained earlier must not be
    // kept.
    State().backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

NullRenderBackend* Graphics::Null() {
    // Gives null when the installed backend is of another type.
    return dynamic_cast<NullRenderBackend*>(State().backend.get());
}

void Graphics::Blit(const Texture& source, RenderTexture* target, const Material* material,
                    int pass) {
    Backend().Blit(source, target, material, pass);
}

namespace {

// The backend draws one frame per frame of the engine it is attached to.
struct RenderFrameHook {
    // Looks the backend up on each call, so one installed later is used without attaching again.
    FrameHook hook{FramePhase::Render, [] { Graphics::Backend().RenderFrame(); }};
};

}  // namespace

void Graphics::AttachToEngine() {
    // Without a current engine this does nothing, so a camera can be enabled outside one.
    if (Engine::TryCurrent()) {
        Engine::Current().Module<RenderFrameHook>();
    }
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depthTextureMode", &Camera::depthTextureMode);
    ComponentRegistry::Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("materials", &MeshRenderer::materials);
}

}  // namespace engine
