#pragma once

#include "engine/core/Rect.h"

namespace engine {

// The size of the drawing surface in pixels, its safe area (the part not covered by notches
// and rounded corners) and the display's native size. Headless runs and tests set it; the
// window build sets it from the window whenever that changes. Screen positions count from the
// lower-left corner, y upward.
class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int Width();
    static int Height();
    static Rect SafeArea();
    static int NativeWidth();
    static int NativeHeight();

    // Sizes below one pixel become one pixel. Setting the size makes the safe area the whole
    // surface and, unless a native size was set apart, the native size the same.
    static void SetSize(int width, int height);
    // Clipped to the surface.
    static void SetSafeArea(const Rect& area);
    static void SetNativeSize(int width, int height);
    // Back to the default portrait surface.
    static void Reset();
};

}  // namespace engine
