/*
 * Feeds made-up input through the same Input queue that platform events use, then runs engine
 * frames so that it takes effect. Press, Move, Release, Cancel, the key calls and Type only queue,
 * and whatever is queued before a Step lands in the same frame. Tap, Drag and PressKey step
 * between their events, so each event is seen in a frame of its own.
 */
#include "engine/ui/InputDriver.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

// Shared by the four pointer calls; key and text keep their defaults, which Input ignores for
// pointer kinds.
InputDriver& InputDriver::Pointer(InputEvent::Kind kind, glm::vec2 position, int pointerId) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = pointerId;
    e.position = position;
    Input::Enqueue(std::move(e));
    return *this;
}

InputDriver& InputDriver::Press(glm::vec2 position, int pointerId) {
    return Pointer(InputEvent::Kind::PointerDown, position, pointerId);
}
InputDriver& InputDriver::Move(glm::vec2 position, int pointerId) {
    return Pointer(InputEvent::Kind::PointerMove, position, pointerId);
}
InputDriver& InputDriver::Release(glm::vec2 position, int pointerId) {
    return Pointer(InputEvent::Kind::PointerUp, position, pointerId);
}
InputDriver& InputDriver::Cancel(glm::vec2 position, int pointerId) {
    return Pointer(InputEvent::Kind::PointerCancel, position, pointerId);
}

InputDriver& InputDriver::Key(InputEvent::Kind kind, KeyCode key) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    Input::Enqueue(std::move(e));
    return *this;
}

InputDriver& InputDriver::KeyDown(KeyCode key) {
    return Key(InputEvent::Kind::KeyDown, key);
}
InputDriver& InputDriver::KeyUp(KeyCode key) {
    return Key(InputEvent::Kind::KeyUp, key);
}

InputDriver& InputDriver::Type(std::string utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::move(utf8);
    Input::Enqueue(std::move(e));
    return *this;
}

// Each frame advances by the same fixed time, which keeps runs repeatable; zero or a negative
// count runs nothing.
void InputDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_.Step(frameSeconds_);
    }
}

void InputDriver::Tap(glm::vec2 position, int pointerId) {
    Press(position, pointerId).Step();
    Release(position, pointerId).Step();
}

void InputDriver::Drag(glm::vec2 from, glm::vec2 to, int moves, int pointerId) {
    Press(from, pointerId).Step();
    // With no moves the loop is skipped, so the division by n never sees zero, and the drag is
    // just a press and a release at `to`.
    const int n = std::max(moves, 0);
    for (int i = 1; i <= n; ++i) {
        // Starts at 1 because the press already covered `from`. Dragging from x 0 to 90 in 3 moves
        // visits 30, 60 and 90, and takes 5 frames with the press and release.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        Move(from + (to - from) * t, pointerId).Step();
    }
    Release(to, pointerId).Step();
}

void InputDriver::PressKey(KeyCode key) {
    KeyDown(key).Step();
    KeyUp(key).Step();
}

}  // namespace engine
