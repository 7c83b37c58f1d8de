#pragma once

#include "engine/core/Component.h"
#include "engine/postfx/Parameters.h"
#include "engine/postfx/PostProcessLayer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Camera;
class Material;
class RenderTexture;
}  // namespace engine

namespace game {

// The shader pass the edge effect draws.
enum class EdgeDetectMode : std::int32_t { Mode0 = 0, Mode1 = 1, Mode2 = 2, Mode3 = 3, Mode4 = 4 };

class EdgeDetectModeParameter final : public engine::ParameterOverride<EdgeDetectMode> {
public:
    using ParameterOverride::ParameterOverride;
};

// Outlines where depth or colour changes sharply.
class EdgeDetectPostProcessing : public engine::PostProcessEffectSettings {
public:
    static constexpr const char* kShader = "Hidden/EdgeDetect-PostProcess";

    EdgeDetectModeParameter mode{EdgeDetectMode::Mode3};
    engine::FloatParameter sensitivityDepth{1.0f};
    engine::FloatParameter sensitivityNormals{1.0f};
    engine::FloatParameter lumThreshold{0.2f};
    engine::FloatParameter edgeExp{1.0f};
    engine::FloatParameter sampleDist{1.0f};
    engine::FloatParameter sobelFactor{1.0f};
    engine::FloatParameter edgesOnly{0.0f};
    engine::ColorParameter edgesOnlyBgColor{glm::vec4(1.0f)};
};

// The same effect at three points of the stack.
class EdgeDetect_AfterStack final : public EdgeDetectPostProcessing {
public:
    static constexpr engine::PostProcessEvent kEvent = engine::PostProcessEvent::AfterStack;
};
class EdgeDetect_BeforeStack final : public EdgeDetectPostProcessing {
public:
    static constexpr engine::PostProcessEvent kEvent = engine::PostProcessEvent::BeforeStack;
};
class EdgeDetect_BeforeTransparent final : public EdgeDetectPostProcessing {
public:
    static constexpr engine::PostProcessEvent kEvent = engine::PostProcessEvent::BeforeTransparent;
};

template <class TSettings>
class EdgeDetectRenderer final : public engine::PostProcessEffectRendererOf<TSettings> {
public:
    void Render(engine::PostProcessRenderContext& context) override;
    int GetCameraFlags() const override;
};

using EdgeDetectAfterStackRenderer = EdgeDetectRenderer<EdgeDetect_AfterStack>;
using EdgeDetectBeforeStackRenderer = EdgeDetectRenderer<EdgeDetect_BeforeStack>;
using EdgeDetectBeforeTransparentRenderer = EdgeDetectRenderer<EdgeDetect_BeforeTransparent>;

// The screen-size factor of the edge effect: the screen's shorter side over 720 pixels.
float EdgeDetectScreenFactor();
// Writes the edge settings into a sheet as the shader reads them.
void FeedEdgeDetectSheet(const EdgeDetectPostProcessing& settings, engine::Material& sheet);
// The camera images an edge mode needs.
int EdgeDetectCameraFlags(EdgeDetectMode mode);

class PixelatePostProcessing final : public engine::PostProcessEffectSettings {
public:
    static constexpr engine::PostProcessEvent kEvent = engine::PostProcessEvent::BeforeTransparent;
    static constexpr const char* kShader = "Hidden/PixelatePostProcessing";

    engine::FloatParameter pixelSizeX{32.0f};
    engine::FloatParameter pixelSizeY{32.0f};
};

class PixelateRenderer final : public engine::PostProcessEffectRendererOf<PixelatePostProcessing> {
public:
    void Render(engine::PostProcessRenderContext& context) override;
    const std::string& Shader() const { return shader_; }

private:
    std::string shader_;
};

// Adds an effect to a camera's stack at its settings type's injection point.
template <class TRenderer, class TSettings>
TRenderer& AddPostEffect(engine::PostProcessLayer& layer, std::shared_ptr<TSettings> settings) {
    return layer.AddEffect<TRenderer>(std::move(settings), TSettings::kEvent);
}

// Pixelation of one camera's image, outside the stack. X and Y stay equal with `lockXY`.
class Pixelate : public engine::Component {
public:
    static constexpr const char* kShader = "Custom/Pixelate";

    std::int32_t pixelSizeX = 1;
    std::int32_t pixelSizeY = 1;
    bool lockXY = true;

    const engine::Material* PixelMaterial() const { return material_.get(); }
    // Copies a finished camera image through the pixelation material.
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination);

public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Camera* camera_ = nullptr;
    int effectId_ = 0;
    std::int32_t lastX_ = 1;
    std::int32_t lastY_ = 1;
    std::shared_ptr<engine::Material> material_;
};

// Sweeps the pixelation amount of its renderer's shared material between 32 and 512.
class PixelateController : public engine::Component {
public:
    static constexpr const char* kProperty = "Vector1_47CCBCA7";

    static float AmountAt(double seconds);

public:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
};

}  // namespace game
