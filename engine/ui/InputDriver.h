#pragma once

#include "engine/ui/Input.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class Engine;

// Plays the part of the platform in tests: queues pointer, key and text events the way the
// window build does, and steps the engine so the next frame takes them. Calls that only queue
// return the driver, so a frame's events read as one line:
//   driver.Press({100, 200}).Move({140, 200}).Step();
class InputDriver {
public:
    static constexpr float kFrameSeconds = 1.0f / 30.0f;

    explicit InputDriver(Engine& engine, float frameSeconds = kFrameSeconds)
        : engine_(engine), frameSeconds_(frameSeconds) {}

    InputDriver& Press(glm::vec2 position, int pointerId = 0);
    InputDriver& Move(glm::vec2 position, int pointerId = 0);
    InputDriver& Release(glm::vec2 position, int pointerId = 0);
    InputDriver& Cancel(glm::vec2 position, int pointerId = 0);
    InputDriver& KeyDown(KeyCode key);
    InputDriver& KeyUp(KeyCode key);
    InputDriver& Type(std::string utf8);

    // Runs `frames` frames.
    void Step(int frames = 1);
    // Press in one frame, release at the same place in the next.
    void Tap(glm::vec2 position, int pointerId = 0);
    // Press at `from` in one frame, then `moves` frames each moving an equal step toward `to`,
    // then a release at `to` in one more frame.
    void Drag(glm::vec2 from, glm::vec2 to, int moves, int pointerId = 0);
    // Key down in one frame, up in the next.
    void PressKey(KeyCode key);

private:
    InputDriver& Pointer(InputEvent::Kind kind, glm::vec2 position, int pointerId);
    InputDriver& Key(InputEvent::Kind kind, KeyCode key);

    Engine& engine_;
    float frameSeconds_;
};

}  // namespace engine
