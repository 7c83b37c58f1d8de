#pragma once

#include "engine/render/Rect.h"

namespace engine {

// The screen the game draws to: its size in pixels, the safe area (the part no notch or
// rounded corner covers) and the display's native size. The host sets them; headless runs
// keep the defaults (1280 × 720, the whole screen safe) unless a test sets others.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int Width();
    static int Height();
    // Changes the size; a safe area that was never set follows the whole screen.
    static void SetResolution(int width, int height);

    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);
    // The native size of the main display (the screen size unless set).
    static int NativeWidth();
    static int NativeHeight();
    static void SetNativeSize(int width, int height);

    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace engine
