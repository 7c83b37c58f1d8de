#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Base of the managers that live as components in a scene. At most one stays: a second one
// destroys its own object when it is created. `I()` finds the instance by searching the
// loaded scenes only while none is stored (or the stored one is gone), so a present instance
// costs nothing. Derived classes that override Awake or OnDestroy call these first.
template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* I() {
        if (!Stored()) {
            engine::Engine* engine = engine::Engine::TryCurrent();
            Stored() = engine::Ref<T>(engine ? engine->FindFirstObjectOfType<T>() : nullptr);
        }
        return Stored().Get();
    }

    static bool HasInstance() { return I() != nullptr; }

    void Awake() override {
        if (I() != static_cast<T*>(this)) {
            GetGameObject().Destroy();
        }
    }

    void OnDestroy() override { Stored() = nullptr; }

private:
    static engine::Ref<T>& Stored() {
        static engine::Ref<T> stored;
        return stored;
    }
};

// Base of the battle screen views.
class ViewBase : public engine::Component {};

}  // namespace game
