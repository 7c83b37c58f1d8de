/*
 * Draws edge outlines and pixelation by copying the camera's image through a shader whose
 * parameters are set again before each draw. The stack renderers take their material from the
 * context's property sheets and draw nothing without settings. A separate component pixelates
 * outside the stack: it hooks a callback into its camera while enabled and owns its material.
 * Another component draws nothing itself and only drives one material property from the clock.
 */
#include "game/core/PostEffects.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace game {

// Only the shorter side counts, so 1920 × 1080 and 1080 × 1920 both give 1080 / 720 = 1.5.
float EdgeDetectScreenFactor() {
    const int d = std::min(engine::Screen::Width(), engine::Screen::Height());
    return static_cast<float>(d) / 720.0f;
}

void FeedEdgeDetectSheet(const EdgeDetectPostProcessing& s, engine::Material& sheet) {
    const float k = EdgeDetectScreenFactor();
    sheet.SetVector("_Sensitivity", {s.sensitivityDepth.value, s.sensitivityNormals.value, 1.0f,
                                     s.sensitivityNormals.value});
    sheet.SetFloat("_BgFade", s.edgesOnly.value);
    // Distance and exponent both scale with the screen: a setting of 1.0 reaches the shader as 1.5
    // when the shorter side is 1080.
    sheet.SetFloat("_SampleDistance", k * s.sampleDist.value);
    sheet.SetFloat("_Exponent", k * s.edgeExp.value);
    sheet.SetVector("_BgColor", s.edgesOnlyBgColor.value);
    sheet.SetFloat("_Threshold", s.lumThreshold.value);
    sheet.SetFloat("_SobelFactor", s.sobelFactor.value);
}

// Mode4 falls to the default and asks for no extra camera image.
int EdgeDetectCameraFlags(EdgeDetectMode mode) {
    switch (mode) {
        case EdgeDetectMode::Mode0:
        case EdgeDetectMode::Mode1:
            return engine::kDepthTexture | engine::kDepthNormalsTexture;
        case EdgeDetectMode::Mode2:
        case EdgeDetectMode::Mode3:
            return engine::kDepthTexture;
        default:
            return engine::kDepthTextureNone;
    }
}

template <class TSettings>
void EdgeDetectRenderer<TSettings>::Render(engine::PostProcessRenderContext& context) {
    if (!this->settings) {
        return;
    }
    engine::Material& sheet = context.propertySheets.Get(EdgeDetectPostProcessing::kShader);
    FeedEdgeDetectSheet(*this->settings, sheet);
    // The mode's number is the pass index, so the enum values must keep to the order of the
    // shader's passes.
    context.BlitFullscreenTriangle(context.source, context.destination, sheet,
                                   static_cast<int>(this->settings->mode.value));
}

template <class TSettings>
int EdgeDetectRenderer<TSettings>::GetCameraFlags() const {
    return this->settings ? EdgeDetectCameraFlags(this->settings->mode.value)
                          : engine::kDepthTextureNone;
}

// The template's members are defined in this source file, so each settings type needs its
// instantiation here or other files fail to link.
template class EdgeDetectRenderer<EdgeDetect_AfterStack>;
template class EdgeDetectRenderer<EdgeDetect_BeforeStack>;
template class EdgeDetectRenderer<EdgeDetect_BeforeTransparent>;

void PixelateRenderer::Render(engine::PostProcessRenderContext& context) {
    if (!settings) {
        return;
    }
    if (shader_.empty()) {
        shader_ = PixelatePostProcessing::kShader;
    }
    engine::Material& sheet = context.propertySheets.Get(shader_);
    sheet.SetFloat("_PixelateX", settings->pixelSizeX.value);
    sheet.SetFloat("_PixelateY", settings->pixelSizeY.value);
    context.BlitFullscreenTriangle(context.source, context.destination, sheet, 0);
}

void Pixelate::Awake() {
    camera_ = GetGameObject().GetComponent<engine::Camera>();
    // A camera is added when the object has none, because OnEnable uses the pointer unchecked.
    if (!camera_) {
        camera_ = GetGameObject().AddComponent<engine::Camera>();
    }
}

void Pixelate::OnEnable() {
    // The callback captures this component, so OnDisable has to remove it by the id kept here.
    effectId_ = camera_->AddImageEffect(
        [this](engine::RenderTexture& source, engine::RenderTexture* destination) {
            OnRenderImage(source, destination);
        });
}

void Pixelate::OnDisable() {
    if (camera_ && effectId_) {
        camera_->RemoveImageEffect(effectId_);
        effectId_ = 0;
    }
    // The next image drawn after enabling again builds a new material.
    material_.reset();
}

void Pixelate::Update() {
    // A side counts as changed when it differs from its last seen value. With the lock on, setting
    // X to 8 also writes 8 to Y and lastY_, so the test below stays quiet. If both change in one
    // frame, X wins.
    if (pixelSizeX != lastX_) {
        lastX_ = pixelSizeX;
        if (lockXY) {
            pixelSizeY = lastY_ = pixelSizeX;
        }
    }
    if (pixelSizeY != lastY_) {
        lastY_ = pixelSizeY;
        if (lockXY) {
            pixelSizeX = lastX_ = pixelSizeY;
        }
    }
}

void Pixelate::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) {
    if (!material_) {
        material_ = std::make_shared<engine::Material>(kShader);
    }
    material_->SetInt("_PixelateX", pixelSizeX);
    material_->SetInt("_PixelateY", pixelSizeY);
    engine::Graphics::Blit(source, destination, material_.get());
}

float PixelateController::AmountAt(double seconds) {
    // The sine is mapped from -1..1 to 0..1 and then to 32..512. At 0 seconds the result is 32 +
    // 480 × 0.5 = 272, and a full sweep takes 2π / 1.25, about 5 seconds.
    return static_cast<float>(32.0 + (512.0 - 32.0) * (std::sin(1.25 * seconds) + 1.0) / 2.0);
}

void PixelateController::Start() {
    auto* renderer = GetGameObject().GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::Debug::LogError("PixelateController on '{0}' has no renderer",
                                GetGameObject().Name());
        return;
    }
    // Without a renderer this stays null and Update does nothing.
    material_ = renderer->SharedMaterial();
}

void PixelateController::Update() {
    if (material_) {
        material_->SetFloat(kProperty, AmountAt(engine::Time::TimeSinceStart()));
    }
}

}  // namespace game
