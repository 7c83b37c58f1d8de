#pragma once

#include "engine/ui/Input.h"

#include <SDL2/SDL_events.h>

#include <glm/glm.hpp>

#include <map>
#include <vector>

namespace engine {

// Turns window events into the UI's input events, in screen pixels from the lower left.
// The mouse's left button is the first touch (pointer 0); holding Ctrl while it is pressed
// adds a second touch (pointer 1) mirrored through the window's centre, so a drag pinches.
// Fingers of a touch screen are pointers of their own, the first one pointer 0.
class EventTranslator {
public:
    static constexpr int kMirroredPointer = 1;

    // Window size in the event's units and the drawable size in pixels (they differ on
    // high-density displays).
    void SetSizes(glm::ivec2 window, glm::ivec2 pixels);
    std::vector<InputEvent> Translate(const SDL_Event& event);

    static KeyCode KeyFromSdl(SDL_Keycode key);

private:
    glm::vec2 ToScreen(int x, int y) const;
    glm::vec2 Mirrored(glm::vec2 p) const;
    int FingerPointer(SDL_FingerID finger, bool allocate);

    glm::ivec2 window_{1, 1};
    glm::ivec2 pixels_{1, 1};
    bool mouseDown_ = false;
    bool ctrlHeld_ = false;
    bool mirrored_ = false;
    glm::vec2 mouse_{0.0f};
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
