#include "engine/render/Graphics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct GraphicsState {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
    // Alive while the engine it was handed to keeps the hook: a new engine gets a new hook.
    std::weak_ptr<int> hookToken;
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
    State().backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

NullRenderBackend* Graphics::Null() {
    return dynamic_cast<NullRenderBackend*>(State().backend.get());
}

void Graphics::Blit(const Texture& source, RenderTexture* target, const Material* material,
                    int pass) {
    Backend().Blit(source, target, material, pass);
}

void Graphics::AttachToEngine() {
    Engine* engine = Engine::TryCurrent();
    if (!engine || !State().hookToken.expired()) {
        return;
    }
    auto token = std::make_shared<int>(0);
    State().hookToken = token;
    engine->AddHook(FramePhase::Render, [token] { Graphics::Backend().RenderFrame(); });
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
