#pragma once

#include "engine/ui/Input.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class GameObject;
class Graphic;

// Routes pointer events to UI handlers (see PointerEvents.h) and keeps the keyboard focus.
//
// A pointer event hits the topmost graphic under it: canvases by sorting order and hierarchy,
// inside a canvas the later sibling over the earlier. Only graphics with `raycastTarget` on,
// active and enabled, and not inside a canvas group that lets hits through, are hit; the
// topmost hit takes the event even when nothing of it handles that kind, so a panel blocks
// what lies below it.
//
// For each pointer: the pressed object is the hit object or its nearest ancestor that handles
// presses or clicks, and the dragged object the nearest that handles drags. A press sends down
// to the pressed object and moves the keyboard focus to the hit's selectable (or to none);
// moving the pointer the drag threshold away from the press begins a drag (begin-drag, then
// drag; when the dragged object is another one, the pressed object is released at once and
// will not click); every later move sends drag; the release sends up to the pressed object,
// click when the release is over that same object, and end-drag when dragging. A cancel does
// the same without the click.
class EventSystem {
public:
    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* object = nullptr;
    };

    // Every graphic under the point, topmost first.
    static std::vector<Hit> RaycastAll(glm::vec2 screenPoint);
    // The object of the topmost hit; none when the point is over no UI.
    static GameObject* Raycast(glm::vec2 screenPoint);
    static bool IsPointerOverUi(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }

    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    static GameObject* Selected();
    // Moves the keyboard focus, telling the old object (deselect) and the new one (select).
    static void SetSelected(GameObject* object);

    // Routes this frame's pointer events, then updates the focused object. The frame loop's
    // input phase calls it after Input::BeginFrame.
    static void Process(const std::vector<InputEvent>& events);
    static void Reset();
};

}  // namespace engine
