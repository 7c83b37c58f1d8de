/*
 * Fits rendering and UI to the device's screen. One component redirects its camera into a smaller
 * texture and has a command buffer copy that texture to the back buffer; the other anchors a UI
 * panel to the safe area. Both do their work on Awake from screen values read at that moment, so a
 * later change of screen takes effect only when their methods are called again.
 */
#include "game/core/ScreenAdaptation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

glm::ivec2 ResolutionConverter::TargetSize(ResolutionMode mode, glm::ivec2 screen) {
    glm::ivec2 size =
        mode == ResolutionMode::Resolution1080 ? glm::ivec2(1920, 1080) : glm::ivec2(1280, 720);
    // Swapping the sides keeps the target's long side along the screen's: a 1080 × 2400 screen at
    // 720 gets 720 × 1280.
    if (screen.x < screen.y) {
        std::swap(size.x, size.y);
    }
    return size;
}

glm::ivec2 ResolutionConverter::FitToScreen(glm::ivec2 screen, glm::ivec2 target) {
    const int sw = screen.x;
    const int sh = screen.y;
    if (sw <= target.x && sh <= target.y) {
        return screen;
    }
    // Nearest integer, halves to even (the default rounding mode).
    if (sw > sh) {
        // For 2400 × 1080 at 720 the width becomes 1280 and the height 1080 / 2400 × 1280 = 576.
        const int w = std::min(sw, target.x);
        return {w, static_cast<int>(std::nearbyint(static_cast<float>(sh) / sw * w))};
    }
    const int h = std::min(sh, target.y);
    return {static_cast<int>(std::nearbyint(static_cast<float>(sw) / sh * h)), h};
}

void ResolutionConverter::Awake() {
    targetCamera = GetGameObject().GetComponent<engine::Camera>();
    Apply(m_Resolution);
}

void ResolutionConverter::Apply(ResolutionMode mode) {
    m_Resolution = mode;
    if (mode == ResolutionMode::Native) {
        return;
    }
    if (!targetCamera) {
        engine::Debug::LogError("ResolutionConverter on '{0}' has no camera to convert",
                                GetGameObject().Name());
        return;
    }
    const glm::ivec2 screen{engine::Screen::Width(), engine::Screen::Height()};
    const glm::ivec2 size = FitToScreen(screen, TargetSize(mode, screen));
    engine::Debug::Log("!! fit screen size : {0} ", fmt::format("({0}, {1})", size.x, size.y));
    // The texture must exist first, since the camera target and the copy command both take
    // renderTexture as it stands.
    CreateRenderTexture(size);
    SetCameraTargets();
    InstallBlit();
}

void ResolutionConverter::CreateRenderTexture(glm::ivec2 size) {
    if (renderTexture) {
        renderTexture->Release();
        renderTexture.reset();
    }
    renderTexture = std::make_shared<engine::RenderTexture>(size.x, size.y, 24);
    renderTexture->Create();
}

void ResolutionConverter::SetCameraTargets() {
    targetCamera->targetTexture = renderTexture;
}

void ResolutionConverter::InstallBlit() {
    // The old buffer refers to the earlier texture, so it is taken off the camera before a new one
    // is recorded; otherwise both copies would run.
    if (blitCommand) {
        targetCamera->RemoveCommandBuffer(engine::CameraEvent::AfterEverything, blitCommand);
    }
    blitCommand = std::make_shared<engine::CommandBuffer>(kBlitCommandName);
    blitCommand->SetRenderTarget(nullptr);  // the display's back buffer
    blitCommand->Blit(renderTexture, nullptr);
    targetCamera->AddCommandBuffer(engine::CameraEvent::AfterEverything, blitCommand);
}

engine::RectTransform* SafeAreaAdjuster::PanelRectTrans() {
    // The lookup is cached once it succeeds; a null result is tried again on the next call.
    if (!panel_) {
        panel_ = engine::RectTransform::Of(GetGameObject());
    }
    return panel_;
}

void SafeAreaAdjuster::Awake() {
    Setup();
    Apply();
}

// Apply works only from the values stored here, so this has to run before it.
void SafeAreaAdjuster::Setup() {
    safeArea = engine::Screen::SafeArea();
    displaySize = {engine::Screen::NativeWidth(), engine::Screen::NativeHeight()};
}

void SafeAreaAdjuster::Apply() {
    engine::RectTransform* panel = PanelRectTrans();
    if (!panel) {
        engine::Debug::LogError("SafeAreaAdjuster on '{0}' has no rect transform",
                                GetGameObject().Name());
        return;
    }
    // Guards the divisions below, and also catches an Apply without a prior Setup, as displaySize
    // starts at zero.
    if (displaySize.x <= 0 || displaySize.y <= 0) {
        engine::Debug::LogError("SafeAreaAdjuster: display size {0}x{1} is empty", displaySize.x,
                                displaySize.y);
        return;
    }
    const glm::vec2 display(displaySize);
    // Anchors are fractions of the display: on a height of 2000, a safe area from 100 to 1900
    // gives 0.05 and 0.95.
    panel->SetAnchors({safeArea.x / display.x, safeArea.y / display.y},
                      {safeArea.XMax() / display.x, safeArea.YMax() / display.y});
    if (isAutoScale) {
        // A safe height of 1800 on a display of 2000 gives f = 0.9, so a panel of 1000 × 1800 is
        // scaled by 0.9 and gets a size delta of 100 × 180. The size is read after the anchors are
        // set, because they determine it.
        const float f = std::clamp(safeArea.height / display.y, 0.0f, 1.0f);
        const glm::vec2 size = panel->Size();
        panel->GetTransform().SetLocalScale({f, f, 1.0f});
        panel->SetSizeDelta((1.0f - f) * size);
    }
}

}  // namespace game
