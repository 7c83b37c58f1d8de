#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/core/Ref.h"
#include "engine/rx/Lifetime.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;

// Which per-frame callbacks a component type overrides; only those are called each frame.
enum CallbackMask : std::uint8_t {
    kNoCallbacks = 0,
    kUpdateCallback = 1,
    kFixedUpdateCallback = 2,
    kLateUpdateCallback = 4,
};

// Base of every behaviour attached to a GameObject.
//
// Lifecycle, exactly:
// - Awake runs once, after every serialized field of the whole document (scene or template) is
//   set, the first time the object is active in the hierarchy: at creation when it is, else at
//   its first activation. It runs for disabled components too.
// - OnEnable runs right after Awake when the component is enabled, and again every time the
//   component becomes enabled while its object is active in the hierarchy. OnDisable mirrors it.
//   On one object the calls go component by component in order (Awake A, OnEnable A, Awake B...),
//   parents before children.
// - Start runs once, before the first FixedUpdate or Update the component receives, in the
//   frame after it was first enabled or the same frame if it was enabled before the frame's
//   updates began.
// - Update, FixedUpdate and LateUpdate run only for enabled components on active objects whose
//   Start has run.
// - Destroy is deferred to the end of the frame: OnDisable (if enabled and active) runs first,
//   then OnDestroy (if Awake ran), then the object is freed and every Ref to it reads as empty.
//   No callback ever sees a half-destroyed object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

    // Marks the component for destruction at the end of the frame.
    void Destroy();

    // What subscriptions and routines owned by this component hang on: `stream.AddTo(*this)`
    // disposes a subscription when the component is destroyed; the lifetime's disable and
    // destroy streams end `TakeUntil` chains.
    Lifetime& GetLifetime();
    // A token for a routine owned by the component: cancelled the next time the component is
    // disabled (its object deactivated) or destroyed. Each call gives a token for the current
    // enabled period.
    CancellationToken RoutineToken();

    // The callbacks are public so the engine can tell at compile time which ones a type
    // overrides; derived types override them in a public section too.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentHost;

    GameObject* owner_ = nullptr;
    std::uint8_t callbacks_ = kNoCallbacks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    int slots_[3] = {-1, -1, -1};  // places in the engine's per-frame lists
    std::unique_ptr<Lifetime> lifetime_;
};

template <class T>
constexpr std::uint8_t CallbackMaskOf() {
    static_assert(std::is_base_of_v<Component, T>);
    std::uint8_t mask = kNoCallbacks;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        mask |= kUpdateCallback;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        mask |= kFixedUpdateCallback;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        mask |= kLateUpdateCallback;
    }
    return mask;
}

}  // namespace engine
