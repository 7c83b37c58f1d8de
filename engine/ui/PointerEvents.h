#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

// What a pointer event tells its handler. Positions are screen pixels from the lower-left
// corner. One pointer (a finger, or the mouse's left button as pointer 0) keeps one identity
// from its press to its release.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // where the pointer is for this event
    glm::vec2 delta{0.0f};          // movement since this pointer's previous event
    glm::vec2 pressPosition{0.0f};  // where the current press began
    bool dragging = false;
    Ref<GameObject> pressed;  // the object that took the press
    Ref<GameObject> hovered;  // the topmost object under the pointer for this event
    // Where the pointer is now, read when called: a handler that runs later (a delayed
    // stream) sees the pointer's latest position, and its last one once it was released.
    glm::vec2 CurrentPosition() const { return live ? *live : position; }

    std::shared_ptr<const glm::vec2> live;
};

// Handler interfaces a component implements to take pointer events. An event goes to the
// topmost hit object or, when that has no handler of the kind, to its nearest ancestor that
// has one; every enabled component of that object implementing the interface receives it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Sent on release when the pointer is still over the object that took the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// A drag begins once a pressed pointer has moved the drag threshold away from its press.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// Keyboard focus: the selected object (a text input) hears these.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Once per frame, after pointer events, while selected.
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

}  // namespace engine
