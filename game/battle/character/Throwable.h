#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

// Whoever throws something: credited for what the throw brings about.
class IThrower {
public:
    virtual ~IThrower() = default;
};

// Something that can be held and thrown, told in this order: grabbed, about to be thrown,
// thrown off with a velocity.
class IThrowable {
public:
    virtual ~IThrowable() = default;
    virtual void Grabbed(engine::Transform& holder) = 0;
    virtual void ThrownStart(IThrower* thrower, bool fromRpc) = 0;
    virtual void Thrown(const glm::vec3& velocity, bool fromRpc) = 0;
};

// A weak handle to a throwable component: it reads as none once the component is destroyed,
// as a held partner is when its player leaves in the middle of a throw.
class ThrowableRef {
public:
    ThrowableRef() = default;
    ThrowableRef(std::nullptr_t) {}
    explicit ThrowableRef(IThrowable* throwable)
        : component_(dynamic_cast<engine::Component*>(throwable)),
          throwable_(component_ ? throwable : nullptr) {}

    IThrowable* Get() const { return component_ ? throwable_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::Component> component_;
    IThrowable* throwable_ = nullptr;
};

}  // namespace game
