#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// The engine side of the component lifecycle: the only code that calls a component's
// callbacks and moves it between states. Private to engine/core.
class ComponentHost {
public:
    // Brings every component of `object` and its active children up to date with their
    // active-in-hierarchy flags: Awake and OnEnable when they became active, OnDisable when
    // they became inactive. Safe against callbacks that change activation again.
    static void Refresh(GameObject& object);
    static void Refresh(Component& component);
    // Disables and destroys every component of the hierarchy (children after parents).
    static void TearDown(GameObject& object);
    static void TearDown(Component& component);

    static bool WantsStart(const Component& c) { return c.live_ && !c.started_; }
    static void RunStart(Component& c);
    static void RunUpdate(Component& c) { c.Update(); }
    static void RunFixedUpdate(Component& c) { c.FixedUpdate(); }
    static void RunLateUpdate(Component& c) { c.LateUpdate(); }
    static bool CanUpdate(const Component& c) { return c.live_ && c.started_; }
    static int& Slot(Component& c, int which) { return c.slots_[which]; }
    static std::uint8_t Callbacks(const Component& c) { return c.callbacks_; }
    static bool& StartQueued(Component& c) { return c.startQueued_; }
    static bool& DestroyQueued(Component& c) { return c.destroyQueued_; }
};

}  // namespace engine
