/*
 * Turns raw pointer events into press, drag, click and selection callbacks on UI objects.
 * `Process` passes each event to `Press`, `Move` or `Release`, which keep one `UiState::Pointer`
 * per pointer id from press to release. `Raycast` finds the topmost object under the point, and
 * the receiver is that object or its nearest ancestor with a fitting live handler. Callbacks go
 * out through `Send`, and the order in which state is changed around them matters, since a handler
 * may call back into this code.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <class H>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components()) {
        // A disabled handler does not count, so the search goes on to the parent and an ancestor
        // may take the event instead.
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with a live handler of the kind.
template <class H>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent()) {
        if (HasHandler<H>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// One walk tests both kinds at each level, so the nearest object wins whichever kind it has. Two
// separate searches could prefer a distant A over a close B.
template <class A, class B>
GameObject* FindEitherHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent()) {
        if (HasHandler<A>(*o) || HasHandler<B>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// The object that takes a press at `hit`: the nearest one that handles presses or clicks.
GameObject* FindPressTarget(GameObject* hit) {
    return FindEitherHandler<IPointerDownHandler, IPointerClickHandler>(hit);
}

// Calls `f` on every live handler of the kind on `object`. Handlers may change the hierarchy,
// so the receivers are taken first and checked again before each call.
template <class H, class F>
void Send(const Ref<GameObject>& target, F&& f) {
    GameObject* object = target.Get();
    if (!object) {
        return;
    }
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object->Components()) {
        // Disabled components are collected too; their state is tested just before the call, so
        // one enabled by an earlier receiver still gets the event.
        if (dynamic_cast<H*>(c.get())) {
            receivers.emplace_back(c.get());
        }
    }
    for (const auto& r : receivers) {
        Component* c = r.Get();
        if (c && c->IsActiveAndEnabled()) {
            f(*dynamic_cast<H*>(c));
        }
    }
}

bool TakesHits(const Graphic& g) {
    // A graphic in a group that does not block raycasts is passed over, and the point can hit what
    // lies beneath it.
    return g.raycastTarget && g.IsActiveAndEnabled() &&
           CanvasGroup::BlocksRaycasts(g.GetGameObject());
}

// Calls `f` with every graphic under the point, topmost first, until it returns false.
// Drawing order is hierarchy order, so the last graphic drawn in a canvas is its topmost.
template <class F>
void VisitHits(glm::vec2 screenPoint, F&& f) {
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        const auto graphics = canvas->GetGameObject().GetComponentsInChildren<Graphic>();
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            // `f` is tested last, so it sees only real hits; its false ends the visit for the
            // remaining canvases as well.
            if (TakesHits(**it) && (*it)->IsRaycastHit(screenPoint) && !f(**it)) {
                return;
            }
        }
    }
}

PointerEventData MakeData(int id, const UiState::Pointer& p, glm::vec2 delta, GameObject* hit) {
    PointerEventData d;
    d.pointerId = id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.dragging = p.dragging;
    d.pressed = p.pressTarget;
    d.hovered = Ref<GameObject>(hit);
    // `live` leads to the position that `Move` and `Release` keep writing to, while `position`
    // stays as it was at this event.
    d.live = p.live;
    return d;
}

void Press(int id, glm::vec2 position) {
    auto& state = UiState::Get();
    UiState::Pointer p;
    p.position = position;
    p.pressPosition = position;
    p.live = std::make_shared<glm::vec2>(position);
    GameObject* hit = EventSystem::Raycast(position);
    p.hit = Ref<GameObject>(hit);

    GameObject* selectable = FindHandler<ISelectHandler>(hit);
    // Pressing where nothing can be selected gives null here, which clears the current selection.
    if (selectable != EventSystem::Selected()) {
        EventSystem::SetSelected(selectable);
    }

    p.pressTarget = Ref<GameObject>(FindPressTarget(hit));
    // Looked up apart from the press target, so a button inside a draggable list can take the
    // press while the list takes the drag.
    p.dragTarget = Ref<GameObject>(FindEitherHandler<IDragHandler, IBeginDragHandler>(hit));
    auto& stored = state.pointers[id] = p;
    const PointerEventData data = MakeData(id, stored, {0.0f, 0.0f}, hit);
    Send<IPointerDownHandler>(stored.pressTarget,
                              [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void Move(int id, glm::vec2 position) {
    auto& pointers = UiState::Get().pointers;
    auto it = pointers.find(id);
    if (it == pointers.end()) {
        return;  // hovering: nothing handles that
    }
    UiState::Pointer& p = it->second;
    const glm::vec2 delta = position - p.position;
    p.position = position;
    *p.live = position;
    // The position is updated before this exit, so the next delta and the release stay correct
    // without a drag target.
    if (!p.dragTarget) {
        return;
    }
    // The distance is measured from the press, so slow movement adds up. With a threshold of 10,
    // three moves of 4 in one direction start the drag on the third, at 12.
    if (!p.dragging && glm::length(position - p.pressPosition) >= UiState::Get().dragThreshold) {
        p.dragging = true;
        const Ref<GameObject> dragTarget = p.dragTarget;
        // When one object takes both press and drag, it stays pressed, and a release over it can
        // still click.
        if (p.pressTarget && !(p.pressTarget == dragTarget)) {
            // The drag takes the pointer over: the pressed object is released without a click.
            const PointerEventData up = MakeData(id, p, delta, EventSystem::Raycast(position));
            const Ref<GameObject> pressed = p.pressTarget;
            // Cleared before the handler is called, and after `up` was built, so the data still
            // names the pressed object while `Release` will not send it a second up.
            p.pressTarget = nullptr;
            p.eligibleForClick = false;
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
        }
        const PointerEventData begin = MakeData(id, p, delta, EventSystem::Raycast(position));
        Send<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    }
    // A handler may have released every pointer (a reset); look the pointer up again.
    it = pointers.find(id);
    if (it == pointers.end() || !it->second.dragging) {
        return;
    }
    // The move that starts a drag also sends this first OnDrag. Its delta covers the last move
    // only: 4 in a drag that began at distance 12.
    const PointerEventData drag = MakeData(id, it->second, delta, EventSystem::Raycast(position));
    Send<IDragHandler>(it->second.dragTarget, [&](IDragHandler& h) { h.OnDrag(drag); });
}

void Release(int id, glm::vec2 position, bool cancelled) {
    auto& pointers = UiState::Get().pointers;
    auto it = pointers.find(id);
    if (it == pointers.end()) {
        return;
    }
    // The pointer is copied and erased before any handler runs, so a handler that calls `Reset`
    // cannot invalidate the data used below.
    UiState::Pointer p = it->second;
    pointers.erase(it);
    const glm::vec2 delta = position - p.position;
    p.position = position;
    *p.live = position;
    GameObject* hit = EventSystem::Raycast(position);
    const PointerEventData data = MakeData(id, p, delta, hit);
    // The up event is sent for a cancelled pointer too, and it comes before a possible click.
    Send<IPointerUpHandler>(p.pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The targets are compared, not the graphics hit: pressing a button's label and releasing on
    // its background still clicks. Testing `pressTarget` first keeps null from matching null when
    // both happen over empty space.
    if (!cancelled && p.eligibleForClick && p.pressTarget &&
        FindPressTarget(hit) == p.pressTarget.Get()) {
        Send<IPointerClickHandler>(p.pressTarget,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // Also sent on cancel, so a drag that began is told of its end.
    if (p.dragging) {
        Send<IEndDragHandler>(p.dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}

}  // namespace

UiState& UiState::Get() {
    static UiState state;
    return state;
}

std::vector<EventSystem::Hit> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<Hit> hits;
    VisitHits(screenPoint, [&](Graphic& g) {
        hits.push_back({&g, &g.GetGameObject()});
        return true;
    });
    return hits;
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) {
    GameObject* top = nullptr;
    VisitHits(screenPoint, [&](Graphic& g) {
        top = &g.GetGameObject();
        // Returning false stops at the first hit, which is the topmost; `RaycastAll` returns true
        // to collect the rest.
        return false;
    });
    return top;
}

float EventSystem::DragThreshold() {
    return UiState::Get().dragThreshold;
}

void EventSystem::SetDragThreshold(float pixels) {
    // A negative, infinite or NaN value is ignored and the old threshold stays. 0 is accepted and
    // lets any move event start a drag.
    if (std::isfinite(pixels) && pixels >= 0.0f) {
        UiState::Get().dragThreshold = pixels;
    }
}

GameObject* EventSystem::Selected() {
    return UiState::Get().selected.Get();
}

void EventSystem::SetSelected(GameObject* object) {
    auto& state = UiState::Get();
    if (state.selected.Get() == object) {
        return;
    }
    const Ref<GameObject> previous = state.selected;
    // Stored before the callbacks, so an OnDeselect handler that asks for `Selected` gets the new
    // object.
    state.selected = Ref<GameObject>(object);
    Send<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    // An OnDeselect handler may have selected something else. That nested call has sent its own
    // OnSelect, so this object must not receive one.
    if (state.selected.Get() == object) {
        Send<ISelectHandler>(state.selected, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

void EventSystem::Process(const std::vector<InputEvent>& events) {
    using Kind = InputEvent::Kind;
    for (const auto& e : events) {
        switch (e.kind) {
            case Kind::PointerDown:
                Press(e.pointerId, e.position);
                break;
            case Kind::PointerMove:
                Move(e.pointerId, e.position);
                break;
            case Kind::PointerUp:
            case Kind::PointerCancel:
                Release(e.pointerId, e.position, e.kind == Kind::PointerCancel);
                break;
            default:
                break;
        }
    }
    auto& state = UiState::Get();
    // Runs once per call, after the events and even when there are none, so the selected object
    // gets its update or, once inactive, loses the selection.
    if (GameObject* selected = state.selected.Get()) {
        if (!selected->ActiveInHierarchy()) {
            SetSelected(nullptr);
        } else {
            Send<IUpdateSelectedHandler>(state.selected,
                                         [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
        }
    }
}

void EventSystem::Reset() {
    auto& state = UiState::Get();
    // Pointers and selection are dropped silently: no up, end-drag or deselect callback is sent.
    state.pointers.clear();
    state.selected = nullptr;
    state.dragThreshold = UiState::kDefaultDragThreshold;
}

}  // namespace engine
