/*
 * Turns each SDL event into zero, one or two input events. It keeps what a single event doesn't
 * carry: the button and Ctrl state, the last mouse position and the pointer id of each finger.
 * Positions depend on the sizes given to SetSizes, so these must be current before pointer events
 * are translated. The mirrored pointer goes down when button and Ctrl are first held together and
 * up when either is released, with `mirrored_` keeping the two events paired.
 */
#include "engine/window/EventTranslation.h"

#include <SDL2/SDL_touch.h>

#include <algorithm>

namespace engine {

// Sizes are kept at 1 or more because ToScreen divides by the window size.
void EventTranslator::SetSizes(glm::ivec2 window, glm::ivec2 pixels) {
    window_ = glm::max(window, glm::ivec2(1));
    pixels_ = glm::max(pixels, glm::ivec2(1));
}

// Takes the middle of the window unit, scales it to pixels and flips y. With a window of 800x600
// and 1600x1200 pixels, (0, 0) becomes (1, 1199).
glm::vec2 EventTranslator::ToScreen(int x, int y) const {
    const glm::vec2 scale = glm::vec2(pixels_) / glm::vec2(window_);
    return {(static_cast<float>(x) + 0.5f) * scale.x,
            static_cast<float>(pixels_.y) - (static_cast<float>(y) + 0.5f) * scale.y};
}

// A point reflected through the centre: in 1600x1200 pixels, (100, 200) becomes (1500, 1000).
glm::vec2 EventTranslator::Mirrored(glm::vec2 p) const {
    return glm::vec2(pixels_) - p;
}

// A new finger gets the lowest id not in use. If fingers 0 and 1 are down and 0 lifts, the next
// finger is 0 again while the other keeps 1. An unknown finger gives -1 unless `allocate` is set.
int EventTranslator::FingerPointer(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) {
        return it->second;
    }
    if (!allocate) {
        return -1;
    }
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == id; })) {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

std::vector<InputEvent> EventTranslator::Translate(const SDL_Event& e) {
    std::vector<InputEvent> out;
    auto pointer = [&](InputEvent::Kind kind, int id, glm::vec2 p) {
        InputEvent ev;
        ev.kind = kind;
        ev.pointerId = id;
        ev.position = p;
        out.push_back(ev);
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report touches as mouse events under this id; the finger events already
            // cover them, so taking both would count a touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            mouse_ = ToScreen(e.button.x, e.button.y);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouseDown_ = down;
            pointer(down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, 0, mouse_);
            if (down && ctrlHeld_ && !mirrored_) {
                mirrored_ = true;
                pointer(InputEvent::Kind::PointerDown, kMirroredPointer, Mirrored(mouse_));
            } else if (!down && mirrored_) {
                mirrored_ = false;
                pointer(InputEvent::Kind::PointerUp, kMirroredPointer, Mirrored(mouse_));
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            // Remembered even with no button down, since a later Ctrl press places the mirrored
            // pointer from it.
            mouse_ = ToScreen(e.motion.x, e.motion.y);
            pointer(InputEvent::Kind::PointerMove, 0, mouse_);
            if (mirrored_) {
                pointer(InputEvent::Kind::PointerMove, kMirroredPointer, Mirrored(mouse_));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window with y downwards, so only the
            // pixel size is needed: (0.25, 0.25) in 1600x1200 becomes (400, 900).
            const glm::vec2 p{e.tfinger.x * static_cast<float>(pixels_.x),
                              (1.0f - e.tfinger.y) * static_cast<float>(pixels_.y)};
            const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            // A move or lift of a finger whose press was not seen is dropped.
            if (id < 0) {
                break;
            }
            // Frees the id for the next finger; the local copy still labels the release event
            // below.
            if (e.type == SDL_FINGERUP) {
                fingers_.erase(e.tfinger.fingerId);
            }
            pointer(e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                    : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                             : InputEvent::Kind::PointerMove,
                    id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_LCTRL || sym == SDLK_RCTRL) {
                ctrlHeld_ = down;
                // Ctrl pressed in the middle of a drag starts the pinch at once, without waiting
                // for the mouse to move.
                if (down && mouseDown_ && !mirrored_) {
                    mirrored_ = true;
                    pointer(InputEvent::Kind::PointerDown, kMirroredPointer, Mirrored(mouse_));
                } else if (!down && mirrored_) {
                    mirrored_ = false;
                    pointer(InputEvent::Kind::PointerUp, kMirroredPointer, Mirrored(mouse_));
                }
            }
            // A held key gives a single KeyDown. Repeated characters still arrive through
            // SDL_TEXTINPUT.
            if (e.key.repeat) {
                break;
            }
            const KeyCode key = KeyFromSdl(sym);
            if (key != KeyCode::None) {
                InputEvent ev;
                ev.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                ev.key = key;
                out.push_back(ev);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent ev;
            ev.kind = InputEvent::Kind::Text;
            ev.text = e.text.text;
            out.push_back(ev);
            break;
        }
        default:
            break;
    }
    return out;
}

// Letters, digits and function keys are mapped by their distance from the first of their range, so
// SDLK_c becomes KeyCode::A + 2. This relies on KeyCode listing each range in the same unbroken
// order as SDL.
KeyCode EventTranslator::KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        // Android's back button acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        // Translate sends no event for a key that maps to None.
        default:
            return KeyCode::None;
    }
}

}  // namespace engine
