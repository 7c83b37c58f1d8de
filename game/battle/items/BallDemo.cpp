/*
 * The ball switches between being carried and being driven by physics: Grabbed turns physics and
 * collision off and Thrown restores them, the collider last. Awake must record the start position
 * before Update can return a fallen ball to it.
 */
#include "game/battle/items/BallDemo.h"

#include "game/core/CommonExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/physics/Colliders.h"

#include <fmt/format.h>

namespace game {

void BallDemo::Awake() {
    startPosition = GetTransform().Position();
}

void BallDemo::Update() {
    if (GetTransform().Position().y < kResetBelowHeight) {
        GetTransform().SetPosition(startPosition);
    }
}

void BallDemo::Grabbed(engine::Transform& holder) {
    engine::Debug::Log("Grabbed : {0}", holder.GetGameObject().Name());
    if (engine::Rigidbody* body = rigidbody.Get()) {
        body->SetKinematic(true);
    }
    if (engine::Collider* c = collider.Get()) {
        c->SetEnabled(false);
    }
    GetTransform().SetParent(&holder);
    // Set after parenting, because the offset is measured from the holder.
    GetTransform().SetLocalPosition(kHeldPosition);
}

void BallDemo::ThrownStart(IThrower*, bool) {}

void BallDemo::Thrown(const glm::vec3& force, bool) {
    engine::Debug::Log("== Thrown : {0}",
                       fmt::format("({0}, {1}, {2})", force.x, force.y, force.z));
    GetTransform().SetParent(nullptr);
    if (engine::Rigidbody* body = rigidbody.Get()) {
        // Must precede the impulse, which a kinematic body would not respond to.
        body->SetKinematic(false);
        body->AddImpulse(force);
    }
    // The delayed call captures this handle instead of the ball, and looks the collider up again
    // when it runs.
    const engine::Ref<engine::Collider> ref = collider;
    CommonExtensions::Delay(this, kColliderBackSeconds, [ref] {
        if (engine::Collider* c = ref.Get()) {
            c->SetEnabled(true);
        }
    });
}

}  // namespace game
