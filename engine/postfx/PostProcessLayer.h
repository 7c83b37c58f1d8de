#pragma once

#include "engine/core/Component.h"
#include "engine/postfx/PropertySheets.h"
#include "engine/render/Camera.h"

#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

// Where in a camera's drawing a stack effect runs. Effects run in this order; within one
// point, in the order they were added.
enum class PostProcessEvent { BeforeTransparent = 0, BeforeStack = 1, AfterStack = 2 };

// The settings of one effect; a disabled effect is skipped.
class PostProcessEffectSettings {
public:
    virtual ~PostProcessEffectSettings() = default;
    bool enabled = true;
};

// What an effect's renderer draws with: the image so far, where its result goes (none: the
// camera's own target), the camera and the shader property sheets.
struct PostProcessRenderContext {
    RenderTexture& source;
    RenderTexture* destination;
    Camera& camera;
    PropertySheets& propertySheets;

    // Draws `from` over the whole of `to` with the sheet's shader and pass.
    void BlitFullscreenTriangle(RenderTexture& from, RenderTexture* to, const Material& sheet,
                                int pass) const;
};

// Draws one effect from its settings; the layer makes one per effect.
class PostProcessEffectRenderer {
public:
    virtual ~PostProcessEffectRenderer() = default;
    virtual void Render(PostProcessRenderContext& context) = 0;
    // The extra images the effect asks the camera for (DepthTextureMode flags).
    virtual int GetCameraFlags() const { return kDepthTextureNone; }
};

// A renderer bound to its settings type.
template <class TSettings>
class PostProcessEffectRendererOf : public PostProcessEffectRenderer {
public:
    // None: the renderer draws nothing.
    std::shared_ptr<TSettings> settings;
};

// The post-processing stack on a camera: effects with their injection points, run over the
// camera's image each time it is drawn. The camera is asked for the depth images the enabled
// effects need.
class PostProcessLayer : public Component {
public:
    template <class TRenderer, class TSettings>
    TRenderer& AddEffect(std::shared_ptr<TSettings> settings, PostProcessEvent when) {
        auto renderer = std::make_unique<TRenderer>();
        renderer->settings = settings;
        TRenderer& out = *renderer;
        entries_.push_back({std::move(settings), std::move(renderer), when});
        return out;
    }
    void ClearEffects() { entries_.clear(); }
    std::size_t EffectCount() const { return entries_.size(); }

    PropertySheets& Sheets() { return sheets_; }
    // The enabled effects' camera flags together.
    int CameraFlags() const;
    // Runs the enabled effects from `source` to `destination` (none: the camera's target).
    void RenderEffects(Camera& camera, RenderTexture& source, RenderTexture* destination);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Entry {
        std::shared_ptr<PostProcessEffectSettings> settings;
        std::unique_ptr<PostProcessEffectRenderer> renderer;
        PostProcessEvent when;
    };

    Camera* camera_ = nullptr;
    int effectId_ = 0;
    std::vector<Entry> entries_;
    PropertySheets sheets_;
};

}  // namespace engine
