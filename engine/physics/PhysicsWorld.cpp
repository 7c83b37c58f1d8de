/*
 * Wraps a Bullet dynamics world behind generation-checked handles. A handle leads through
 * Impl::Find to a slot that holds the collider's description, the Bullet shape and object built
 * from it, and two trigger callbacks. Changes of shape, layer or body kind go into the description
 * first and then rebuild or re-file the Bullet object; Bullet leads back to the slot through the
 * object's user index. Step clears old trigger contacts, simulates, compares the trigger overlaps
 * with those of the step before, and reports exits, then enters. Callbacks run inside Step and may
 * change the world, so delivery rechecks its handles.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/data/Log.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The component order differs: btQuaternion takes w last, the glm constructor takes it first.
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Throws before the caller has changed anything, so a rejected description leaves the world as it
// was. A capsule's height only has to be finite, because MakeShape clamps a height shorter than
// the two caps.
void CheckShape(const ColliderDesc& d) {
    const bool ok = d.shape == ColliderShape::Box
                        ? IsFinite(d.size) && d.size.x > 0 && d.size.y > 0 && d.size.z > 0
                        : std::isfinite(d.radius) && d.radius > 0 && std::isfinite(d.height);
    if (!ok || !IsFinite(d.center)) {
        throw std::invalid_argument("collider size must be finite and positive");
    }
    if (d.layer < 0 || d.layer >= PhysicsLayers::kCount) {
        throw std::invalid_argument(fmt::format("physics layer {0} is outside 0..31", d.layer));
    }
    if (d.hasBody && !(std::isfinite(d.body.mass) && d.body.mass > 0)) {
        throw std::invalid_argument("rigid body mass must be finite and positive");
    }
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& d) {
    switch (d.shape) {
        case ColliderShape::Box:
            // Bullet takes half extents, so a size of (2, 4, 6) becomes (1, 2, 3).
            return std::make_unique<btBoxShape>(ToBt(d.size * 0.5f));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case ColliderShape::Capsule:
            // Bullet's capsule height is the distance between the cap centres. Height 2 with
            // radius 0.5 gives 1; height 0.5 with the same radius would give -0.5 and is clamped
            // to 0, which leaves a sphere.
            return std::make_unique<btCapsuleShape>(d.radius,
                                                    std::max(0.0f, d.height - 2.0f * d.radius));
    }
    return nullptr;
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

}  // namespace

// Owns the Bullet world and the slots. Bullet keeps raw pointers to the shapes and objects, which
// is why slots hold them through unique_ptr: their addresses survive a growing slots vector. A
// Slot reference does not, so it must not be kept across CreateCollider. The member order matters
// too, since world is built from the dispatcher, broadphase, solver and config declared before it.
struct PhysicsWorld::Impl {
    // The index of a slot is reused after destruction, its serial is not. Handles are told apart
    // by generation, which starts at 1 because 0 marks an empty handle; overlap pairs are keyed by
    // serial, so a new collider in an old slot never inherits a pair. Declaring shape before
    // object means the object is destroyed first.
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
        std::uint64_t serial = 0;
        ColliderDesc desc;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // a btRigidBody when desc.hasBody
        bool inWorld = false;
        TriggerCallback onEnter;
        TriggerCallback onExit;
    };

    // Stands in for Bullet's own group and mask test. The broadphase asks it when it is about to
    // make a pair, and the answer sticks while the pair is cached, so a change to anything
    // ShouldPair reads needs a Refile.
    struct LayerFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            return impl->ShouldPair(a, b);
        }
    };

    explicit Impl(PhysicsLayers& layers)
        : layers(layers), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    ~Impl() {
        // The slots are declared after world and so are destroyed before it. Taking the objects
        // out here keeps the world's own destructor from touching freed ones.
        for (Slot& s : slots) {
            RemoveFromWorld(s);
        }
    }

    // Turns a handle into its slot, or null for an empty, unknown or outdated handle. After the
    // collider {3, 1} is destroyed, slot 3 carries generation 2, so the old handle no longer
    // matches even when the slot is in use again.
    Slot* Find(ColliderId id) {
        if (!id || id.index >= slots.size()) {
            return nullptr;
        }
        Slot& s = slots[id.index];
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }
    const Slot* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }

    const Slot& SlotOf(const btCollisionObject* o) const {
        return slots[static_cast<std::size_t>(o->getUserIndex())];
    }
    ColliderId IdOf(const btCollisionObject* o) const {
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        return {index, slots[index].generation};
    }
    static bool Dynamic(const Slot& s) { return s.desc.hasBody && !s.desc.body.kinematic; }

    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
        const Slot& sa = SlotOf(a);
        const Slot& sb = SlotOf(b);
        if (!layers.Collides(sa.desc.layer, sb.desc.layer)) {
            return false;
        }
        // Two posed colliders only matter when one of them reports overlaps.
        return sa.desc.isTrigger || sb.desc.isTrigger || Dynamic(sa) || Dynamic(sb);
    }

    // Bullet places an object by its shape's centre, while callers pose the collider by its
    // origin. The offset turns with the pose: a center of (0, 1, 0) under a quarter turn about z
    // moves the object by (-1, 0, 0). GetPose undoes this.
    btTransform ObjectTransform(const ColliderDesc& d) const {
        btTransform pose(ToBt(d.rotation), ToBt(d.position));
        return pose * btTransform(btQuaternion::getIdentity(), ToBt(d.center));
    }

    void ApplyFlags(Slot& s) {
        int flags = s.object->getCollisionFlags();
        flags &=
            ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (s.desc.isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        // Plain colliders are flagged kinematic as well as kinematic bodies, because both are
        // moved by SetPose. Deactivation is off so that objects at rest still get tested; Bullet
        // skips a pair when both sides sleep, and a trigger would miss its overlap.
        if (!Dynamic(s)) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        s.object->setCollisionFlags(flags);
        s.object->setActivationState(DISABLE_DEACTIVATION);
    }

    // Pushes the whole body description to Bullet; the slot must have a body, or the cast is
    // wrong. Mass comes before the inertia tensor, which is derived from it, and before gravity,
    // which Bullet stores as a force: mass 2 under -9.81 gives -19.62. Callers that change one
    // value therefore run it all again.
    void ApplyBody(Slot& s) {
        auto* body = static_cast<btRigidBody*>(s.object.get());
        const RigidBodyDesc& b = s.desc.body;
        if (b.kinematic) {
            body->setMassProps(0, btVector3(0, 0, 0));
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            s.shape->calculateLocalInertia(b.mass, inertia);
            body->setMassProps(b.mass, inertia);
        }
        body->updateInertiaTensor();
        body->setDamping(b.linearDamping, b.angularDamping);
        body->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
        // With this flag Bullet leaves the body's gravity alone when the world's gravity changes,
        // so useGravity = false holds. In return, SetGravity has to reapply it body by body.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    }

    void Build(Slot& s, std::uint32_t index) {
        s.shape = MakeShape(s.desc);
        if (s.desc.hasBody) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
            s.object = std::make_unique<btRigidBody>(info);
            ApplyBody(s);
        } else {
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape.get());
        }
        // Must be set before the object enters the world, because the pair filter finds the slot
        // through this index. The transform is needed by then as well, since adding the object
        // computes its bounds.
        s.object->setUserIndex(static_cast<int>(index));
        s.object->setWorldTransform(ObjectTransform(s.desc));
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
        ApplyFlags(s);
    }

    // Does nothing for a collider that is disabled or already in the world, so Refile and
    // CreateCollider can call it without checking.
    void AddToWorld(Slot& s) {
        if (s.inWorld || !s.desc.enabled) {
            return;
        }
        if (s.desc.hasBody) {
            world.addRigidBody(static_cast<btRigidBody*>(s.object.get()));
            ApplyBody(s);  // adding a body resets its gravity
        } else {
            world.addCollisionObject(s.object.get());
        }
        s.inWorld = true;
    }

    void RemoveFromWorld(Slot& s) {
        if (!s.inWorld) {
            return;
        }
        // The branch has to match the one used for adding; it does because hasBody is set only at
        // creation.
        if (s.desc.hasBody) {
            world.removeRigidBody(static_cast<btRigidBody*>(s.object.get()));
        } else {
            world.removeCollisionObject(s.object.get());
        }
        s.inWorld = false;
    }

    // Forgets the collider's pairs without reporting an exit to either side. If it is disabled and
    // enabled again inside a trigger, the next step that finds the overlap reports a new enter.
    void DropPairs(const Slot& s) {
        for (auto it = overlaps.begin(); it != overlaps.end();) {
            if (it->first.first == s.serial || it->first.second == s.serial) {
                it = overlaps.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Re-files the collider so the broadphase re-runs the pair filter after a change of layer,
    // trigger flag or body kind. Its pairs stay known, so only real changes are reported.
    void Refile(Slot& s) {
        const bool was = s.inWorld;
        RemoveFromWorld(s);
        ApplyFlags(s);
        if (s.desc.hasBody) {
            ApplyBody(s);
        }
        if (was) {
            AddToWorld(s);
        }
    }

    void Reshape(Slot& s) {
        const bool was = s.inWorld;
        // Leaves the world first, because assigning s.shape frees the old shape while the object
        // still points to it. Adding the object again gives it bounds that fit the new shape, and
        // ApplyBody recomputes the inertia.
        RemoveFromWorld(s);
        s.shape = MakeShape(s.desc);
        s.object->setCollisionShape(s.shape.get());
        if (s.desc.hasBody) {
            ApplyBody(s);
        }
        if (was) {
            AddToWorld(s);
        }
    }

    // Contact points of a trigger pair are never needed for a response, and a kept point can go
    // stale (a collider posed through its partner keeps a deep point that no fresh test
    // refutes). Trigger pairs therefore start each step without points, so what the step finds
    // is exactly what overlaps now.
    void ForgetTriggerContacts() {
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (SlotOf(m->getBody0()).desc.isTrigger || SlotOf(m->getBody1()).desc.isTrigger) {
                m->clearManifold();
            }
        }
    }

    // Lists the trigger pairs that penetrate at this moment. The lower serial goes first in the
    // key and in the ids, so a pair has one key whichever way Bullet orders it: serials 9 and 4
    // give (4, 9) with the ids swapped to match. The map's order also makes delivery follow
    // creation order.
    std::map<PairKey, std::pair<ColliderId, ColliderId>> CollectOverlaps() {
        std::map<PairKey, std::pair<ColliderId, ColliderId>> found;
        const int count = world.getDispatcher()->getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = world.getDispatcher()->getManifoldByIndexInternal(i);
            const Slot& a = SlotOf(m->getBody0());
            const Slot& b = SlotOf(m->getBody1());
            if ((!a.desc.isTrigger && !b.desc.isTrigger) ||
                !layers.Collides(a.desc.layer, b.desc.layer)) {
                continue;
            }
            bool touching = false;
            for (int c = 0; c < m->getNumContacts() && !touching; ++c) {
                // Bullet also keeps contact points for shapes that are near but still apart; only
                // a negative distance means that they overlap.
                touching = m->getContactPoint(c).getDistance() < 0;
            }
            if (!touching) {
                continue;
            }
            ColliderId ia = IdOf(m->getBody0());
            ColliderId ib = IdOf(m->getBody1());
            PairKey key{a.serial, b.serial};
            if (key.first > key.second) {
                std::swap(key.first, key.second);
                std::swap(ia, ib);
            }
            found.emplace(key, std::make_pair(ia, ib));
        }
        return found;
    }

    bool Live(ColliderId id) const {
        const Slot* s = Find(id);
        return s != nullptr && s->desc.enabled;
    }

    // Earlier callbacks of the same step may have destroyed or disabled either collider, so this
    // is checked again for each call. An enter goes out only while the pair is still recorded, an
    // exit only while it is still absent.
    void Deliver(bool enter, const PairKey& key, ColliderId self, ColliderId other) {
        if (!Live(self) || !Live(other) || overlaps.contains(key) != enter) {
            return;
        }
        // A copy: the callback may destroy its own collider, and with it the stored function.
        TriggerCallback callback = enter ? Find(self)->onEnter : Find(self)->onExit;
        if (callback) {
            callback(self, other);
        }
    }

    PhysicsLayers& layers;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    LayerFilter filter;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextSerial = 1;
    std::size_t aliveCount = 0;
    std::map<PairKey, std::pair<ColliderId, ColliderId>> overlaps;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(layers_)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    layers_.SetName(layer, std::move(name));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (layers_.Collides(a, b) == collide) {
        return;
    }
    layers_.SetCollision(a, b, collide);
    // Cached pairs were filtered with the old matrix, so the colliders in the world are re-filed
    // to have them judged again. Disabled ones are filtered when they are next added.
    for (Impl::Slot& s : impl_->slots) {
        if (s.alive && s.inWorld) {
            impl_->Refile(s);
        }
    }
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    CheckShape(desc);
    ColliderDesc d = desc;
    if (!IsFinite(d.position) || !IsFinite(d.rotation)) {
        Debug::LogWarning("PhysicsWorld: non-finite pose ignored at creation");
        d.position = glm::vec3(0.0f);
        d.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    std::uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots. The callbacks are cleared and a new
    // serial is given because the slot may have served another collider.
    Impl::Slot& s = impl_->slots[index];
    s.alive = true;
    s.serial = impl_->nextSerial++;
    s.desc = d;
    s.onEnter = nullptr;
    s.onExit = nullptr;
    impl_->Build(s, index);
    impl_->AddToWorld(s);
    ++impl_->aliveCount;
    return {index, s.generation};
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr) {
        return;
    }
    // Bullet must let go of the object before it is freed. Raising the generation then cuts off
    // old handles, and the wrap to 1 skips 0, the mark of an empty handle. Only after that is the
    // slot offered for reuse.
    impl_->RemoveFromWorld(*s);
    impl_->DropPairs(*s);
    s->alive = false;
    s->object.reset();
    s->shape.reset();
    s->onEnter = nullptr;
    s->onExit = nullptr;
    if (++s->generation == 0) {
        s->generation = 1;
    }
    impl_->freeSlots.push_back(id.index);
    --impl_->aliveCount;
}

bool PhysicsWorld::IsAlive(ColliderId id) const {
    return impl_->Find(id) != nullptr;
}
std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->aliveCount;
}

// Serials start at 1 and only grow, so 0 can stand for a dead handle.
std::uint64_t PhysicsWorld::CreationOrder(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    return s ? s->serial : 0;
}

// Moves the collider at once, without a sweep, and leaves a dynamic body's velocity as it was. A
// pose with NaN or infinity is dropped and the old one kept.
void PhysicsWorld::SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr) {
        return;
    }
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Debug::LogWarning("PhysicsWorld: non-finite pose ignored");
        return;
    }
    s->desc.position = position;
    s->desc.rotation = glm::normalize(rotation);
    s->object->setWorldTransform(impl_->ObjectTransform(s->desc));
    // Bullet derives a kinematic body's velocity from the gap between its two transforms. Moving
    // both together keeps a jump from turning into speed.
    s->object->setInterpolationWorldTransform(s->object->getWorldTransform());
    if (s->inWorld) {
        // Refreshes the broadphase bounds now, so a ray cast before the next step finds the
        // collider at its new place.
        impl_->world.updateSingleAabb(s->object.get());
    }
}

Pose PhysicsWorld::GetPose(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    if (s == nullptr) {
        return {};
    }
    if (!Impl::Dynamic(*s)) {
        return {s->desc.position, s->desc.rotation};
    }
    // For a dynamic body the description is out of date once the simulation has moved it, so the
    // pose comes from Bullet, less the center offset. An unrotated object at y = 5 with center (0,
    // 1, 0) reports y = 4.
    const btTransform pose = s->object->getWorldTransform() *
                             btTransform(btQuaternion::getIdentity(), ToBt(-s->desc.center));
    return {ToGlm(pose.getOrigin()), ToGlm(pose.getRotation())};
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || s->desc.enabled == enabled) {
        return;
    }
    s->desc.enabled = enabled;
    if (enabled) {
        impl_->AddToWorld(*s);
    } else {
        impl_->RemoveFromWorld(*s);
        impl_->DropPairs(*s);
    }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    return s != nullptr && s->desc.enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || s->desc.isTrigger == isTrigger) {
        return;
    }
    s->desc.isTrigger = isTrigger;
    impl_->Refile(*s);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    return s != nullptr && s->desc.isTrigger;
}

// A dead handle is ignored even with a bad layer; on a live one a layer outside the range throws
// before anything changes.
void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || s->desc.layer == layer) {
        return;
    }
    if (layer < 0 || layer >= PhysicsLayers::kCount) {
        throw std::invalid_argument(fmt::format("physics layer {0} is outside 0..31", layer));
    }
    s->desc.layer = layer;
    impl_->Refile(*s);
}

int PhysicsWorld::Layer(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    return s ? s->desc.layer : 0;
}

void PhysicsWorld::SetCenter(ColliderId id, const glm::vec3& center) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || !IsFinite(center)) {
        return;
    }
    s->desc.center = center;
    SetPose(id, s->desc.position, s->desc.rotation);
}

void PhysicsWorld::SetBoxSize(ColliderId id, const glm::vec3& size) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || s->desc.shape != ColliderShape::Box) {
        return;
    }
    ColliderDesc d = s->desc;
    d.size = size;
    // Checks a copy, so a size that throws leaves both the stored description and the Bullet shape
    // untouched.
    CheckShape(d);
    s->desc.size = size;
    impl_->Reshape(*s);
}

// Serves spheres and capsules. A capsule keeps its stored height, but when the radius outgrows it
// the straight part drops to 0: height 2 with radius 1.5 acts as a sphere of radius 1.5.
void PhysicsWorld::SetRadius(ColliderId id, float radius) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || s->desc.shape == ColliderShape::Box) {
        return;
    }
    ColliderDesc d = s->desc;
    d.radius = radius;
    CheckShape(d);
    s->desc.radius = radius;
    impl_->Reshape(*s);
}

std::uintptr_t PhysicsWorld::UserData(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    return s ? s->desc.userData : 0;
}

// Replaces both callbacks together; an empty one is skipped at delivery.
void PhysicsWorld::SetTriggerCallbacks(ColliderId id, TriggerCallback onEnter,
                                       TriggerCallback onExit) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr) {
        return;
    }
    s->onEnter = std::move(onEnter);
    s->onExit = std::move(onExit);
}

void PhysicsWorld::SetKinematic(ColliderId id, bool kinematic) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || !s->desc.hasBody || s->desc.body.kinematic == kinematic) {
        return;
    }
    if (kinematic) {
        // The body stays where the simulation left it until its owner sets a pose.
        const Pose pose = GetPose(id);
        s->desc.position = pose.position;
        s->desc.rotation = pose.rotation;
    }
    // Changed only after GetPose, which reads Bullet's transform while the body still counts as
    // dynamic. The other way round it would return the outdated pose of the description.
    s->desc.body.kinematic = kinematic;
    impl_->Refile(*s);
}

bool PhysicsWorld::IsKinematic(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    return s != nullptr && s->desc.hasBody && s->desc.body.kinematic;
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || !s->desc.hasBody) {
        return;
    }
    s->desc.body.useGravity = useGravity;
    impl_->ApplyBody(*s);
}

void PhysicsWorld::SetMass(ColliderId id, float mass) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || !s->desc.hasBody) {
        return;
    }
    if (!(std::isfinite(mass) && mass > 0)) {
        throw std::invalid_argument("rigid body mass must be finite and positive");
    }
    s->desc.body.mass = mass;
    // Gravity force and inertia both depend on the mass, so the whole body setup is redone.
    impl_->ApplyBody(*s);
}

void PhysicsWorld::AddImpulse(ColliderId id, const glm::vec3& impulse) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || !Impl::Dynamic(*s) || !IsFinite(impulse)) {
        return;
    }
    auto* body = static_cast<btRigidBody*>(s->object.get());
    // Acts at the centre of mass, so it adds no spin. The velocity changes at once by impulse over
    // mass: (0, 10, 0) on mass 2 adds 5 upwards.
    body->applyCentralImpulse(ToBt(impulse));
}

void PhysicsWorld::SetVelocity(ColliderId id, const glm::vec3& velocity) {
    Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || !Impl::Dynamic(*s) || !IsFinite(velocity)) {
        return;
    }
    static_cast<btRigidBody*>(s->object.get())->setLinearVelocity(ToBt(velocity));
}

// Zero for a kinematic body too, even while its owner moves it.
glm::vec3 PhysicsWorld::Velocity(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    if (s == nullptr || !Impl::Dynamic(*s)) {
        return glm::vec3(0.0f);
    }
    return ToGlm(static_cast<const btRigidBody*>(s->object.get())->getLinearVelocity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!IsFinite(gravity)) {
        return;
    }
    impl_->world.setGravity(ToBt(gravity));
    // Bullet skips these bodies when the world's gravity changes, so the new value is handed to
    // each living body here, including those disabled at the moment.
    for (Impl::Slot& s : impl_->slots) {
        if (s.alive && s.desc.hasBody) {
            impl_->ApplyBody(s);
        }
    }
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->world.getGravity());
}

namespace {

bool Accepts(const btCollisionObject* o, std::uint32_t mask, bool hitTriggers,
             const std::function<const ColliderDesc&(int)>& descOf) {
    const ColliderDesc& d = descOf(o->getUserIndex());
    return (PhysicsLayers::MaskOf(d.layer) & mask) != 0 && (hitTriggers || !d.isTrigger);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) const {
    // The length test keeps normalize from dividing by zero. A longer direction does not lengthen
    // the ray: (0, 0, 5) with maxDistance 10 ends 10 units along z.
    if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(maxDistance) ||
        maxDistance <= 0 || glm::length(direction) < 1e-6f) {
        return std::nullopt;
    }
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * maxDistance);
    const std::function<const ColliderDesc&(int)> descOf = [this](int i) -> const ColliderDesc& {
        return impl_->slots[static_cast<std::size_t>(i)].desc;
    };

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        // Runs before the exact shape test, so a collider on another layer, or an unwanted
        // trigger, does not hide the one behind it.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return accept(o);
        }
        std::function<bool(const btCollisionObject*)> accept;
    } callback(from, to);
    callback.accept = [&](const btCollisionObject* o) {
        return Accepts(o, layerMask, hitTriggers, descOf);
    };
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = impl_->IdOf(callback.m_collisionObject);
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    // The fraction runs from 0 at the origin to 1 at the far end; 0.25 of a maxDistance of 40 is
    // 10.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return hit;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                    std::uint32_t layerMask,
                                                    bool hitTriggers) const {
    std::vector<ColliderId> result;
    if (!IsFinite(center) || !std::isfinite(radius) || radius <= 0) {
        return result;
    }
    // The probe sphere lives on the stack and is never added to the world. Its user index of -1
    // belongs to no slot and tells it apart from real colliders in the callback.
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    probe.setUserIndex(-1);

    const std::function<const ColliderDesc&(int)> descOf = [this](int i) -> const ColliderDesc& {
        return impl_->slots[static_cast<std::size_t>(i)].desc;
    };
    struct Callback : btCollisionWorld::ContactResultCallback {
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o->getUserIndex() >= 0 && accept(o);
        }
        // Called once per contact point, so a collider can turn up several times, and the probe
        // may be on either side of the pair.
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (cp.getDistance() < 0) {
                const btCollisionObject* o = a->getCollisionObject()->getUserIndex() >= 0
                                                 ? a->getCollisionObject()
                                                 : b->getCollisionObject();
                hits.push_back(o);
            }
            return 0;
        }
        std::function<bool(const btCollisionObject*)> accept;
        std::vector<const btCollisionObject*> hits;
    } callback;
    callback.accept = [&](const btCollisionObject* o) {
        return Accepts(o, layerMask, hitTriggers, descOf);
    };
    impl_->world.contactTest(&probe, callback);

    // Sorting by address only brings duplicates together for unique. The second sort, by creation
    // order, gives callers a result that does not depend on where objects lie in memory.
    std::sort(callback.hits.begin(), callback.hits.end());
    callback.hits.erase(std::unique(callback.hits.begin(), callback.hits.end()),
                        callback.hits.end());
    for (const btCollisionObject* o : callback.hits) {
        result.push_back(impl_->IdOf(o));
    }
    std::sort(result.begin(), result.end(),
              [this](ColliderId a, ColliderId b) { return CreationOrder(a) < CreationOrder(b); });
    return result;
}

void PhysicsWorld::Step(float dt) {
    if (!std::isfinite(dt) || dt <= 0) {
        return;
    }
    impl_->ForgetTriggerContacts();
    // With 0 as the substep limit Bullet takes one step of exactly dt, instead of splitting the
    // time into fixed substeps and carrying over the rest.
    impl_->world.stepSimulation(dt, 0);

    auto now = impl_->CollectOverlaps();
    std::vector<std::pair<PairKey, std::pair<ColliderId, ColliderId>>> exits;
    std::vector<std::pair<PairKey, std::pair<ColliderId, ColliderId>>> enters;
    // With pairs (1, 2) and (1, 3) before and (1, 3) and (1, 4) now, (1, 2) is an exit, (1, 4) an
    // enter, and (1, 3) stays silent.
    for (const auto& entry : impl_->overlaps) {
        if (!now.contains(entry.first)) {
            exits.push_back(entry);
        }
    }
    for (const auto& entry : now) {
        if (!impl_->overlaps.contains(entry.first)) {
            enters.push_back(entry);
        }
    }
    // Stored before the first callback, because Deliver compares against the new state and a
    // callback that destroys a collider removes its pairs from it. The loops below walk their own
    // lists, so such changes do not disturb them.
    impl_->overlaps = std::move(now);

    for (const auto& [key, ids] : exits) {
        impl_->Deliver(false, key, ids.first, ids.second);
        impl_->Deliver(false, key, ids.second, ids.first);
    }
    for (const auto& [key, ids] : enters) {
        impl_->Deliver(true, key, ids.first, ids.second);
        impl_->Deliver(true, key, ids.second, ids.first);
    }
}

}  // namespace engine
