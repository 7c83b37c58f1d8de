/*
 * Registers the screen, pixelation and screenshot components by name with the component registry,
 * binding their settable fields. Each name is a string apart from the member it points to, so
 * renaming a member in C++ need not change the registered name.
 */
#include "core/ScreenComponents.h"

#include "core/PostEffects.h"
#include "core/ScreenAdaptation.h"
#include "core/ScreenShotUtility.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ResolutionConverter>("ResolutionConverter")
        .Field("m_Resolution", &ResolutionConverter::m_Resolution);
    ComponentRegistry::Register<SafeAreaAdjuster>("SafeAreaAdjuster")
        .Field("isAutoScale", &SafeAreaAdjuster::isAutoScale);
    ComponentRegistry::Register<Pixelate>("Pixelate")
        .Field("pixelSizeX", &Pixelate::pixelSizeX)
        .Field("pixelSizeY", &Pixelate::pixelSizeY)
        .Field("lockXY", &Pixelate::lockXY);
    ComponentRegistry::Register<PixelateController>("PixelateController");
    ComponentRegistry::Register<CaptureScreenshot>("CaptureScreenshot")
        .Field("saveImagePath", &CaptureScreenshot::saveImagePath);
}

}  // namespace game
