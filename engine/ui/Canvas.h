#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize = 0,    // one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize = 1,  // the reference resolution is fitted to the screen
};

// The root of a screen-space UI tree. A root canvas covers the whole screen; its scaler turns
// canvas units into pixels. With ScaleWithScreenSize the factor blends the width ratio and the
// height ratio (screen / reference) geometrically: 0 follows the width, 1 the height.
//
// Canvases draw and take pointer events in `sortingOrder` (higher on top); among equal orders
// the later one in the hierarchy is on top, and so are later siblings inside a canvas.
// The canvas's object carries a RectTransform (the canvas rectangle its children lay out in)
// and stands at the root of its scene: the canvas drives its Transform to map canvas units
// to screen pixels.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    // True when no canvas lies above this one.
    bool IsRootCanvas() const;
    // Pixels per canvas unit; always positive and finite.
    float ScaleFactor() const;
    // The canvas's size in canvas units (the screen size divided by the scale factor).
    glm::vec2 CanvasSize() const;

    // The enabled root canvases on active objects, topmost first.
    static std::vector<Canvas*> ActiveRootCanvases();
    // Lays out every active canvas now: rectangles synced parents first, layout groups applied.
    // The frame loop does this before pointer events are routed and before drawing.
    static void ForceUpdateCanvases();

public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
