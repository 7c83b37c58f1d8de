#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace engine {
class Camera;
class CommandBuffer;
class RectTransform;
class RenderTexture;
}  // namespace engine

namespace game {

enum class ResolutionMode : std::int32_t { Native = 0, Resolution720 = 1, Resolution1080 = 2 };

// Draws its camera into a texture of a fixed lower resolution, shaped like the screen, and
// copies that texture over the screen after everything else the camera draws.
//
// The fit keeps the screen's shape and bounds only the side that runs along the screen's
// longer direction (for a square screen, the height), so a screen narrower than 16:9 in that
// direction can keep more pixels than the mode names: 1200 × 1000 stays 1200 × 1000 at 720.
class ResolutionConverter : public engine::Component {
public:
    ResolutionMode m_Resolution = ResolutionMode::Native;

    engine::Camera* targetCamera = nullptr;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    std::shared_ptr<engine::CommandBuffer> blitCommand;

    static constexpr const char* kBlitCommandName = "blit to Back buffer";

    // Stores the mode; any mode but Native builds the reduced texture and the copy, replacing
    // an earlier pair. Native leaves an installed conversion as it is.
    void Apply(ResolutionMode mode);

    // The mode's size, turned upright when the screen is taller than wide.
    static glm::ivec2 TargetSize(ResolutionMode mode, glm::ivec2 screen);
    // The screen's shape within the target, never larger than the screen.
    static glm::ivec2 FitToScreen(glm::ivec2 screen, glm::ivec2 target);

public:
    void Awake() override;

private:
    void CreateRenderTexture(glm::ivec2 size);
    void SetCameraTargets();
    void InstallBlit();
};

// Stretches its UI panel over the screen's safe area and, with `isAutoScale`, shrinks it by
// the share of the display's height the safe area keeps.
class SafeAreaAdjuster : public engine::Component {
public:
    bool isAutoScale = false;
    engine::Rect safeArea;
    glm::ivec2 displaySize{0, 0};

    void Setup();
    void Apply();
    engine::RectTransform* PanelRectTrans();

public:
    void Awake() override;

private:
    engine::RectTransform* panel_ = nullptr;
};

}  // namespace game
