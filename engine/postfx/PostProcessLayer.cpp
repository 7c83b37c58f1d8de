/*
 * Runs a chain of post-processing effects over a camera's image. While enabled, the layer keeps
 * one image effect registered on the camera found in Awake, and that callback leads to
 * RenderEffects. Each frame's Update also passes the depth images that the enabled effects need to
 * the camera.
 */
#include "engine/postfx/PostProcessLayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

void PostProcessRenderContext::BlitFullscreenTriangle(RenderTexture& from, RenderTexture* to,
                                                      const Material& sheet, int pass) const {
    Graphics::Blit(from, to, &sheet, pass);
}

int PostProcessLayer::CameraFlags() const {
    int flags = kDepthTextureNone;
    for (const Entry& e : entries_) {
        if (e.settings && e.settings->enabled) {
            flags |= e.renderer->GetCameraFlags();
        }
    }
    return flags;
}

// Each effect reads the previous one's output. With three effects the image goes source, first
// temporary, second temporary, destination. The order list points into entries_, so a renderer
// must not add or clear effects while it runs.
void PostProcessLayer::RenderEffects(Camera& camera, RenderTexture& source,
                                     RenderTexture* destination) {
    std::vector<Entry*> order;
    for (Entry& e : entries_) {
        if (e.settings && e.settings->enabled) {
            order.push_back(&e);
        }
    }
    // The stable sort keeps effects with the same event in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry* a, const Entry* b) { return a->when < b->when; });
    if (order.empty()) {
        // The image must still reach the destination when no effect is enabled.
        Graphics::Blit(source, destination);
        return;
    }
    RenderTexture* from = &source;
    std::shared_ptr<RenderTexture> held;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const bool last = i + 1 == order.size();
        std::shared_ptr<RenderTexture> next =
            last ? nullptr
                 : std::make_shared<RenderTexture>(source.Width(), source.Height(),
                                                   source.DepthBits());
        PostProcessRenderContext context{*from, last ? destination : next.get(), camera, sheets_};
        order[i]->renderer->Render(context);
        if (!last) {
            // Replaced only after Render returns, since held owns the texture that the effect was
            // reading.
            held = next;
            from = held.get();
        }
    }
}

void PostProcessLayer::Awake() {
    camera_ = GetGameObject().GetComponent<Camera>();
}

void PostProcessLayer::OnEnable() {
    if (!camera_) {
        return;
    }
    // The callback captures this, so OnDisable has to remove it before the layer goes away.
    effectId_ = camera_->AddImageEffect([this](RenderTexture& source, RenderTexture* destination) {
        RenderEffects(*camera_, source, destination);
    });
}

void PostProcessLayer::OnDisable() {
    if (camera_ && effectId_) {
        camera_->RemoveImageEffect(effectId_);
        effectId_ = 0;
    }
}

void PostProcessLayer::Update() {
    if (camera_) {
        // Bits are only added here, which preserves modes requested elsewhere.
        camera_->depthTextureMode |= CameraFlags();
    }
}

}  // namespace engine
