#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {

class Canvas;
class GameObject;

// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// The anchors (fractions of the parent's rectangle) give a reference area; the element's size
// is that area's size plus `sizeDelta`, and its pivot sits at `anchoredPosition` from the point
// of the reference area that lies under the pivot. Units are canvas units: screen pixels
// divided by the root canvas's scale factor.
//
// The object's Transform carries the result: its local position is the pivot relative to the
// parent's pivot, so the world position of any element under a root canvas is its pivot in
// screen pixels, and scale and rotation of the Transform apply as usual. Whoever moves the
// Transform directly (a tween, a nameplate placed at a screen point) moves the element: the
// move is folded into `anchoredPosition` at the next sync, and wins over a direct write of
// the `anchoredPosition` field made since the last sync.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    static RectTransform* Of(const GameObject& object);

    glm::vec2 AnchoredPosition();
    void SetAnchoredPosition(glm::vec2 position);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    // Stretches over the whole parent rectangle.
    void Stretch();

    // Width and height in canvas units.
    glm::vec2 Size() const;
    // The rectangle in the element's own space, relative to its pivot.
    Rect LocalRect() const;
    // The axis-aligned bounds of the element on the screen, in pixels.
    Rect ScreenRect();
    bool ContainsScreenPoint(glm::vec2 screenPoint);
    // A screen point in the element's own space (relative to its pivot).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint);

    // The nearest RectTransform above this one; none at the top of a UI tree.
    RectTransform* ParentRect() const;
    // The top-most canvas above (or on) this element; none outside every canvas.
    Canvas* RootCanvas() const;

    // Writes the layout result into the Transform, after folding in direct moves of it.
    void Sync();
    // Syncs every element from the root down to this one.
    void SyncChain();

public:
    void Awake() override { SyncChain(); }

private:
    glm::vec2 AnchorOffset() const;

    std::optional<glm::vec2> lastOffset_;
    glm::vec2 lastWritten_{0.0f};
};

}  // namespace engine
