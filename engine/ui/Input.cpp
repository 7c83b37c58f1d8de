/*
 * Turns queued platform events into the touch, mouse and key state that is polled during a frame.
 * Enqueue appends under a lock; BeginFrame takes the whole queue, lets StartFrame clear last
 * frame's edges and move touches on, then applies the events in order. All of it lives in one
 * shared InputState, and the getters read that state without changing it. Only the queue is
 * guarded by the mutex, so the getters, BeginFrame and the rest of Reset belong on the thread that
 * runs the frame.
 */
#include "engine/ui/Input.h"

#include "engine/data/Log.h"

#include <bitset>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Count comes last in KeyCode, so a key's value serves directly as its bit index in the key sets.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

// An end that arrived while its touch was still Began; StartFrame turns it into the real phase one
// frame later.
enum class PendingEnd : char { None, Ended, Canceled };

struct InputState {
    std::mutex queueMutex;
    std::vector<InputEvent> queue;

    std::vector<Touch> touches;
    // Each push, rebuild or clear of one vector must be matched in the other, since both are read
    // with the same index.
    std::vector<PendingEnd> pendingEnds;  // parallel to touches
    bool touchSupported = true;
    glm::vec2 mousePosition{0.0f};
    bool mouseHeld = false;
    bool mouseDown = false;
    bool mouseUp = false;
    std::bitset<kKeyCount> keyHeld, keyDown, keyUp;
    std::string inputString;
    std::vector<InputEvent> frameEvents;
};

// Built on first use, which the language makes thread-safe, so an event may be queued before any
// frame has run.
InputState& State() {
    static InputState state;
    return state;
}

bool IsFinished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// The touch of `id` that is still down, none when there is none.
int LiveTouch(const InputState& s, int id) {
    // One id can have several entries: press, release and press again within a frame leaves a
    // touch with a pending end and a live one behind it. Only the live one may take further
    // events.
    for (int i = static_cast<int>(s.touches.size()) - 1; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        if (s.touches[index].fingerId == id && !IsFinished(s.touches[index].phase) &&
            s.pendingEnds[index] == PendingEnd::None) {
            return i;
        }
    }
    return -1;
}

// Keeps None out of the key sets, and Count and above away from bitset calls that throw on an
// index out of range.
bool ValidKey(KeyCode key) {
    return key != KeyCode::None && key < KeyCode::Count;
}

// Edges, typed text and frame events last one frame, while held keys, the held button and the
// mouse position carry over. A touch pressed and released in frame 1 reads Began there, Ended in
// frame 2, and is gone in frame 3.
void StartFrame(InputState& s) {
    s.keyDown.reset();
    s.keyUp.reset();
    s.inputString.clear();
    s.mouseDown = false;
    s.mouseUp = false;
    s.frameEvents.clear();
    std::vector<Touch> kept;
    std::vector<PendingEnd> keptEnds;
    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        Touch t = s.touches[i];
        // A finished phase has already been readable for a whole frame, so the touch is dropped
        // now.
        if (IsFinished(t.phase)) {
            continue;
        }
        t.deltaPosition = {0.0f, 0.0f};
        if (s.pendingEnds[i] == PendingEnd::Ended) {
            t.phase = TouchPhase::Ended;
        } else if (s.pendingEnds[i] == PendingEnd::Canceled) {
            t.phase = TouchPhase::Canceled;
        } else {
            // Also ends Began after one frame; a move applied later in this frame turns Stationary
            // into Moved.
            t.phase = TouchPhase::Stationary;
        }
        kept.push_back(t);
        keptEnds.push_back(PendingEnd::None);
    }
    s.touches = std::move(kept);
    s.pendingEnds = std::move(keptEnds);
}

// Cases that break out of the switch are recorded in frameEvents for the UI; those that return are
// not. That keeps repeated presses, unmatched releases, keys and text out of the routed list.
void Apply(InputState& s, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown: {
            if (LiveTouch(s, e.pointerId) >= 0) {
                return;  // already down: a repeated press changes nothing
            }
            s.touches.push_back({e.pointerId, e.position, {0.0f, 0.0f}, TouchPhase::Began});
            s.pendingEnds.push_back(PendingEnd::None);
            if (e.pointerId == 0) {
                s.mouseHeld = true;
                s.mouseDown = true;
                s.mousePosition = e.position;
            }
            break;
        }
        case Kind::PointerMove: {
            // Done before the touch lookup, so the mouse position follows pointer 0 even with no
            // button held.
            if (e.pointerId == 0) {
                s.mousePosition = e.position;
            }
            const int i = LiveTouch(s, e.pointerId);
            if (i >= 0) {
                Touch& t = s.touches[static_cast<std::size_t>(i)];
                // Adds up over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 = 10.
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                // A touch that is still Began keeps that phase, or code polling for new touches
                // would miss it; its position and delta are updated all the same.
                if (t.phase == TouchPhase::Stationary) {
                    t.phase = TouchPhase::Moved;
                }
            }
            break;
        }
        case Kind::PointerUp:
        case Kind::PointerCancel: {
            const int i = LiveTouch(s, e.pointerId);
            if (i < 0) {
                return;  // a release of a pointer that was never pressed
            }
            const auto index = static_cast<std::size_t>(i);
            Touch& t = s.touches[index];
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            const bool cancel = e.kind == Kind::PointerCancel;
            // Overwriting Began here would hide the press from polling code, so the end waits in
            // pendingEnds. From then on LiveTouch skips this entry, and a new press of the same id
            // starts a fresh touch.
            if (t.phase == TouchPhase::Began) {
                s.pendingEnds[index] = cancel ? PendingEnd::Canceled : PendingEnd::Ended;
            } else {
                t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            }
            if (e.pointerId == 0) {
                s.mouseHeld = false;
                // mouseDown is left alone, so a click within one frame reads as both down and up.
                s.mouseUp = true;
                s.mousePosition = e.position;
            }
            break;
        }
        case Kind::KeyDown:
            // Key-down events repeated while the key is held raise no new edge; likewise a key-up
            // counts only for a held key.
            if (ValidKey(e.key) && !s.keyHeld.test(static_cast<std::size_t>(e.key))) {
                s.keyHeld.set(static_cast<std::size_t>(e.key));
                s.keyDown.set(static_cast<std::size_t>(e.key));
            }
            return;
        case Kind::KeyUp:
            if (ValidKey(e.key) && s.keyHeld.test(static_cast<std::size_t>(e.key))) {
                s.keyHeld.reset(static_cast<std::size_t>(e.key));
                s.keyUp.set(static_cast<std::size_t>(e.key));
            }
            return;
        case Kind::Text:
            // Several text events in one frame are joined in order of arrival.
            s.inputString += e.text;
            return;
    }
    s.frameEvents.push_back(e);
}

bool IsPointer(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::PointerDown || kind == InputEvent::Kind::PointerMove ||
           kind == InputEvent::Kind::PointerUp || kind == InputEvent::Kind::PointerCancel;
}

}  // namespace

void Input::Enqueue(InputEvent event) {
    auto& s = State();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back(std::move(event));
}

void Input::BeginFrame() {
    auto& s = State();
    std::vector<InputEvent> events;
    {
        std::lock_guard lock(s.queueMutex);
        // Swapping keeps the lock short. Events queued from here on wait for the next frame.
        events.swap(s.queue);
    }
    StartFrame(s);
    for (const auto& e : events) {
        // A NaN or infinite coordinate would otherwise spread into touch positions and the deltas
        // computed from them.
        if (IsPointer(e.kind) && !(std::isfinite(e.position.x) && std::isfinite(e.position.y))) {
            Debug::LogWarning("Input: dropped a pointer event without a finite position");
            continue;
        }
        Apply(s, e);
    }
}

// Also discards events not yet taken and turns touch support back on.
void Input::Reset() {
    auto& s = State();
    {
        std::lock_guard lock(s.queueMutex);
        s.queue.clear();
    }
    s.touches.clear();
    s.pendingEnds.clear();
    s.touchSupported = true;
    s.mousePosition = {0.0f, 0.0f};
    s.mouseHeld = s.mouseDown = s.mouseUp = false;
    s.keyHeld.reset();
    s.keyDown.reset();
    s.keyUp.reset();
    s.inputString.clear();
    s.frameEvents.clear();
}

int Input::TouchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw std::out_of_range("Input::GetTouch: no touch at index " + std::to_string(index));
    }
    return touches[static_cast<std::size_t>(index)];
}

// Refers to the live list, which the next BeginFrame replaces; copy what must outlast the frame.
const std::vector<Touch>& Input::Touches() {
    return State().touches;
}
bool Input::TouchSupported() {
    return State().touchSupported;
}
void Input::SetTouchSupported(bool supported) {
    State().touchSupported = supported;
}

glm::vec2 Input::MousePosition() {
    return State().mousePosition;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().mouseHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().mouseUp;
}

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && State().keyHeld.test(static_cast<std::size_t>(key));
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && State().keyDown.test(static_cast<std::size_t>(key));
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && State().keyUp.test(static_cast<std::size_t>(key));
}
bool Input::AnyKey() {
    return State().keyHeld.any() || State().mouseHeld;
}
const std::string& Input::InputString() {
    return State().inputString;
}
const std::vector<InputEvent>& Input::FrameEvents() {
    return State().frameEvents;
}

}  // namespace engine
