#pragma once

namespace game {

// Registers the screen components with the document loader, so scene data can place them:
// "ResolutionConverter", "SafeAreaAdjuster", "Pixelate", "PixelateController",
// "CaptureScreenshot". Registering again is harmless.
void RegisterScreenComponents();

}  // namespace game
