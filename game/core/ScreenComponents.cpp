/*
 * Registers the screen components under string names, each with the members that can be reached by
 * name.
 */
#include "game/core/ScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/PostEffects.h"
#include "game/core/ScreenAdaptation.h"
#include "game/core/ScreenShotUtility.h"

namespace game {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;
    // Only the mode is registered; the camera, texture and copy command are filled in by Awake and
    // Apply.
    ComponentRegistry::Register<ResolutionConverter>("ResolutionConverter")
        .Field("m_Resolution", &ResolutionConverter::m_Resolution);
    ComponentRegistry::Register<SafeAreaAdjuster>("SafeAreaAdjuster")
        .Field("isAutoScale", &SafeAreaAdjuster::isAutoScale);
    ComponentRegistry::Register<Pixelate>("Pixelate")
        .Field("pixelSizeX", &Pixelate::pixelSizeX)
        .Field("pixelSizeY", &Pixelate::pixelSizeY)
        .Field("lockXY", &Pixelate::lockXY);
    // Has no fields: its range is fixed in code and its material comes from the renderer.
    ComponentRegistry::Register<PixelateController>("PixelateController");
    ComponentRegistry::Register<CaptureScreenshot>("CaptureScreenshot")
        .Field("saveImagePath", &CaptureScreenshot::saveImagePath);
}

}  // namespace game
