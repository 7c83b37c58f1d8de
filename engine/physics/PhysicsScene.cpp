/*
 * Joins collider components to the physics world: byIndex_ maps a handle's slot index to its
 * component, and ColliderOf checks that the handle is alive before it reads that map. The fixed
 * step pushes transforms in, steps the world, which fires trigger callbacks through Deliver, and
 * then copies simulated poses out to the transforms. A collider needs a live handle before Add,
 * because both the map entry and the callbacks hang on it.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Colliders.h"

namespace engine {

PhysicsScene::PhysicsScene() {
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        const std::string name = Layers::LayerToName(layer);
        // Skipping empty names keeps slot 0 as "Default" when Layers has no name for it.
        if (!name.empty()) {
            world_.SetLayerName(layer, name);
        }
    }
}

PhysicsScene::~PhysicsScene() {
}

PhysicsScene& PhysicsScene::Current() { return Engine::Current().Module<PhysicsScene>(); }

void PhysicsScene::Add(Collider& collider) {
    const ColliderId id = collider.Id();
    byIndex_[id.index] = &collider;
    world_.SetTriggerCallbacks(
        id, [this](ColliderId self, ColliderId other) { Deliver(self, other, true); },
        [this](ColliderId self, ColliderId other) { Deliver(self, other, false); });
}

void PhysicsScene::Remove(Collider& collider) {
    const ColliderId id = collider.Id();
    auto it = byIndex_.find(id.index);
    // Slot indices are reused, so the entry goes only if it still points to this collider.
    if (it != byIndex_.end() && it->second == &collider) {
        byIndex_.erase(it);
    }
    world_.DestroyCollider(id);
}

Collider* PhysicsScene::ColliderOf(ColliderId id) const {
    if (!world_.IsAlive(id)) {
        return nullptr;
    }
    auto it = byIndex_.find(id.index);
    return it == byIndex_.end() ? nullptr : it->second;
}

void PhysicsScene::Deliver(ColliderId self, ColliderId other, bool enter) {
    Collider* mine = ColliderOf(self);
    Collider* theirs = ColliderOf(other);
    if (!mine || !theirs) {
        return;
    }
    Ref<Collider> otherRef(theirs);
    for (Component* c : mine->GetGameObject().GetComponents<Component>()) {
        auto* handler = dynamic_cast<TriggerHandler*>(c);
        // otherRef is tested again for each component, since the handlers called before it run
        // game code.
        if (!handler || !c->IsActiveAndEnabled() || !otherRef) {
            continue;
        }
        if (enter) {
            handler->OnTriggerEnter(*otherRef);
        } else {
            handler->OnTriggerExit(*otherRef);
        }
    }
}

void PhysicsScene::FixedStep() {
    // Bodies that the simulation moves keep their simulated pose; everything else follows
    // its transform.
    std::vector<Collider*> colliders;
    colliders.reserve(byIndex_.size());
    for (auto& [index, c] : byIndex_) {
        colliders.push_back(c);
    }
    std::vector<Collider*> dynamic;
    for (Collider* c : colliders) {
        // IsKinematic is also false for a collider without a body, so the Rigidbody lookup is what
        // tells a plain collider from a dynamic one.
        const bool isDynamic = world_.IsAlive(c->Id()) && !world_.IsKinematic(c->Id()) &&
                               c->GetGameObject().GetComponent<Rigidbody>() != nullptr;
        if (isDynamic) {
            dynamic.push_back(c);
        } else {
            c->SyncToWorld();
        }
    }
    // Trigger handlers run inside this call, before the new poses reach the transforms below.
    world_.Step(Time::FixedDeltaTime());
    for (Collider* c : dynamic) {
        if (ColliderOf(c->Id()) == c) {
            const Pose pose = world_.GetPose(c->Id());
            c->GetTransform().SetPosition(pose.position);
            c->GetTransform().SetRotation(pose.rotation);
        }
    }
}

std::optional<PhysicsHit> PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) const {
    auto hit = world_.Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!hit) {
        return std::nullopt;
    }
    return PhysicsHit{ColliderOf(hit->collider), hit->point, hit->normal, hit->distance};
}

}  // namespace engine
