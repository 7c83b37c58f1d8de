#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,  // also the phone's back button
    Space,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement during this frame
    TouchPhase phase = TouchPhase::Began;
};

// One thing the platform saw, in the order it saw it. Pointer ids are the platform's finger
// ids; the mouse's left button is pointer 0 (so the mouse acts as the first touch), and mouse
// moves with no button held are PointerMove events of pointer 0 without a press.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    int pointerId = 0;
    glm::vec2 position{0.0f};
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8, for Text
};

// Touches, the mouse and the keyboard as of this frame. Platform sources (the window build's
// event pump, the test driver) queue events from any thread; the frame loop's input phase
// takes the queue once per frame, in order, and everything read during the frame reflects it.
//
// Edges: a key pressed and released within one frame reads as down and up in that frame and
// not held; a touch that begins and ends within one frame reads as Began in that frame and
// Ended in the next, so polling code sees both.
class Input {
public:
    static void Enqueue(InputEvent event);

    static int TouchCount();
    static Touch GetTouch(int index);  // throws std::out_of_range for a bad index
    static const std::vector<Touch>& Touches();
    static bool TouchSupported();
    static void SetTouchSupported(bool supported);

    static glm::vec2 MousePosition();
    // Button 0 only (the left button); others read as never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    // Text typed during this frame (UTF-8).
    static const std::string& InputString();

    // The pointer events taken this frame, in order (the UI routes these).
    static const std::vector<InputEvent>& FrameEvents();

    // Takes the queued events for a new frame; called by the frame loop's input phase.
    static void BeginFrame();
    // Forgets every state and queued event.
    static void Reset();
};

}  // namespace engine
