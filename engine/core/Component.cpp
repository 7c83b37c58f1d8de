/*
 * Moves components through their states and calls the matching callbacks. Enabling, activation and
 * destruction all end in Refresh or TearDown, which change the state flags before calling out, so
 * a callback that re-enters finds them up to date. Going live also registers the component with
 * the engine's frame lists, and leaving that state takes it out again.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/async/LifetimeCancellation.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    ComponentHost::Refresh(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

// Only queues the component; a repeated call is ignored. Throws when no engine is running.
void Component::Destroy() {
    if (!destroyQueued_) {
        Engine::Current().QueueDestroy(*this);
    }
}

// Made on first request, so components that own no subscriptions or routines never allocate one.
Lifetime& Component::GetLifetime() {
    if (!lifetime_) {
        lifetime_ = std::make_unique<Lifetime>();
    }
    return *lifetime_;
}

// live_ is set before OnEnable and cleared before OnDisable, so OnEnable gets a usable token while
// Awake and OnDisable get a cancelled one.
CancellationToken Component::RoutineToken() {
    if (destroyed_ || !live_) {
        // Nothing may start on a component that is off: hand out a token already cancelled.
        CancellationTokenSource source;
        source.Cancel();
        return source.Token();
    }
    return CancelOnDisableOrDestroy(GetLifetime());
}

void ComponentHost::Refresh(Component& c) {
    if (c.destroyed_ || !c.owner_ || !c.owner_->constructed_) {
        return;
    }
    const bool active = c.owner_->ActiveInHierarchy();
    if (active && !c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have changed activation or the enabled flag: read them again.
    const bool shouldBeLive = c.enabled_ && !c.destroyed_ && c.owner_->ActiveInHierarchy();
    // If Awake disabled the component, OnEnable is skipped. If a nested Refresh already made it
    // live, live_ keeps OnEnable from running twice.
    if (shouldBeLive && !c.live_) {
        c.live_ = true;
        Engine::Current().Register(c);
        c.OnEnable();
    } else if (!shouldBeLive && c.live_) {
        c.live_ = false;
        Engine::Current().Unregister(c);
        c.OnDisable();
        if (c.lifetime_) {
            c.lifetime_->NotifyDisabled();
        }
    }
}

void ComponentHost::RunStart(Component& c) {
    // Set before the call, so disabling and enabling the component inside Start does not queue a
    // second Start.
    c.started_ = true;
    c.Start();
}

void ComponentHost::TearDown(Component& c) {
    if (c.destroyed_) {
        return;
    }
    if (c.live_) {
        c.live_ = false;
        Engine::Current().Unregister(c);
        c.OnDisable();
        if (c.lifetime_) {
            c.lifetime_->NotifyDisabled();
        }
    }
    c.destroyed_ = true;
    // A component whose object was never active gets no OnDestroy, but its lifetime is still
    // notified below.
    if (c.awoken_) {
        c.OnDestroy();
    }
    if (c.lifetime_) {
        c.lifetime_->NotifyDestroyed();
    }
}

}  // namespace engine
