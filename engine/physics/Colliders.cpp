/*
 * Ties collider and body components to the physics world. Rebuild gathers the transform, the shape
 * and an active Rigidbody on the same object into one description and creates a world collider,
 * whose id the component keeps; an empty id means the world has none. SyncToWorld then carries
 * later pose, layer and scale changes over to that collider. A Rigidbody has no id of its own: it
 * acts through the colliders beside it and rebuilds them when it is switched on or off.
 */
#include "engine/physics/Colliders.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"

#include <cmath>

namespace engine {
namespace {

// The largest axis with signs ignored: (1, -3, 2) gives 3.
float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

void Collider::OnEnable() { Rebuild(); }

// The world collider is only switched off here. OnEnable replaces it through Rebuild, and
// OnDestroy removes it.
void Collider::OnDisable() {
    if (id_) {
        PhysicsScene::Current().World().SetEnabled(id_, false);
    }
}

void Collider::OnDestroy() {
    if (id_) {
        PhysicsScene::Current().Remove(*this);
        id_ = {};
    }
}

void Collider::Rebuild() {
    PhysicsScene& scene = PhysicsScene::Current();
    // The old collider goes first, so a rebuild never leaves two. An inactive component stops
    // after this with none, and OnEnable builds it later.
    if (id_) {
        scene.Remove(*this);
        id_ = {};
    }
    if (!IsActiveAndEnabled()) {
        return;
    }
    const Transform& t = GetTransform();
    lastScale_ = t.LossyScale();
    ColliderDesc desc = Describe(lastScale_);
    // The center keeps the sign of the scale while sizes drop it. With scale (-2, 1, 1), a center
    // of (1, 0, 0) moves to (-2, 0, 0) and a box of size (1, 1, 1) becomes (2, 1, 1).
    desc.center = center * lastScale_;
    desc.isTrigger = isTrigger;
    desc.layer = GetGameObject().Layer();
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    // A disabled body counts as none, which is how switching a Rigidbody off turns its colliders
    // into plain ones.
    if (auto* body = GetGameObject().GetComponent<Rigidbody>(); body && body->IsActiveAndEnabled()) {
        desc.hasBody = true;
        desc.body = body->Describe();
    }
    id_ = scene.World().CreateCollider(desc);
    scene.Add(*this);
}

void Collider::SetTrigger(bool trigger) {
    // Stored as well as sent, so that the next Rebuild keeps the setting.
    isTrigger = trigger;
    if (id_) {
        PhysicsScene::Current().World().SetTrigger(id_, trigger);
    }
}

void Collider::SyncToWorld() {
    if (!id_) {
        return;
    }
    PhysicsWorld& world = PhysicsScene::Current().World();
    const Transform& t = GetTransform();
    world.SetPose(id_, t.Position(), t.Rotation());
    if (world.Layer(id_) != GetGameObject().Layer()) {
        world.SetLayer(id_, GetGameObject().Layer());
    }
    const glm::vec3 scale = t.LossyScale();
    // Rebuild records the scale it used, so the shape and center are touched only when the scale
    // has changed since.
    if (scale != lastScale_) {
        lastScale_ = scale;
        ApplyScale(scale);
        world.SetCenter(id_, center * scale);
    }
}

ColliderDesc BoxCollider::Describe(const glm::vec3& scale) const {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = glm::abs(size * scale);
    return d;
}

void BoxCollider::ApplyScale(const glm::vec3& scale) {
    PhysicsScene::Current().World().SetBoxSize(Id(), glm::abs(size * scale));
}

ColliderDesc SphereCollider::Describe(const glm::vec3& scale) const {
    ColliderDesc d;
    d.shape = ColliderShape::Sphere;
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    d.radius = radius * MaxAbs(scale);
    return d;
}

void SphereCollider::ApplyScale(const glm::vec3& scale) {
    PhysicsScene::Current().World().SetRadius(Id(), radius * MaxAbs(scale));
}

ColliderDesc CapsuleCollider::Describe(const glm::vec3& scale) const {
    ColliderDesc d;
    d.shape = ColliderShape::Capsule;
    // The capsule stands along y, so x and z widen it and y lengthens it. Radius 0.5 and height 2
    // at scale (2, 3, 1) give radius 1 and height 6.
    d.radius = radius * std::max(std::abs(scale.x), std::abs(scale.z));
    d.height = height * std::abs(scale.y);
    return d;
}

void CapsuleCollider::ApplyScale(const glm::vec3& scale) {
    PhysicsScene::Current().World().SetRadius(Id(),
                                             radius * std::max(std::abs(scale.x), std::abs(scale.z)));
}

RigidBodyDesc Rigidbody::Describe() const {
    RigidBodyDesc d;
    d.mass = mass;
    d.kinematic = isKinematic;
    d.useGravity = useGravity;
    d.freezeRotation = freezeRotation;
    return d;
}

void Rigidbody::OnEnable() { RebuildColliders(); }
void Rigidbody::OnDisable() { RebuildColliders(); }

void Rigidbody::RebuildColliders() {
    for (Collider* c : GetGameObject().GetComponents<Collider>()) {
        // A collider with no id has nothing to replace; it looks for the body itself when its own
        // Rebuild runs.
        if (c->Id()) {
            c->Rebuild();
        }
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Kept in the field too, since Describe reads it when the colliders are rebuilt.
    isKinematic = kinematic;
    for (Collider* c : GetGameObject().GetComponents<Collider>()) {
        PhysicsScene::Current().World().SetKinematic(c->Id(), kinematic);
    }
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    // The impulse goes to the one collider GetComponent returns, not to each of them, and is
    // dropped when there is none.
    if (auto* c = GetGameObject().GetComponent<Collider>()) {
        PhysicsScene::Current().World().AddImpulse(c->Id(), impulse);
    }
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (auto* c = GetGameObject().GetComponent<Collider>()) {
        PhysicsScene::Current().World().SetVelocity(c->Id(), velocity);
    }
}

glm::vec3 Rigidbody::Velocity() const {
    // Uses the same lookup as SetVelocity, and gives zero for an object without a collider.
    auto* c = GetGameObject().GetComponent<Collider>();
    return c ? PhysicsScene::Current().World().Velocity(c->Id()) : glm::vec3(0.0f);
}

// isTrigger and center belong to Collider but are listed again for each shape, so a new shape has
// to name them as well as its own fields.
void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("size", &BoxCollider::size);
    ComponentRegistry::Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &SphereCollider::radius);
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
    ComponentRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace engine
