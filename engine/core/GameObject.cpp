/*
 * Builds the object tree and moves objects within it, handing ownership around as unique_ptrs.
 * Create, DontDestroyOnLoad and Reparent share one path: AttachTo puts the object in its new
 * owner's list, after DetachFromOwner if it already had one, and ComponentHost::Refresh then goes
 * over the components of the whole subtree. An attached object has either a parent or, as a root,
 * a scene pointer, not both. TearDown disables a subtree before it tears down its components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

std::unique_ptr<GameObject> GameObject::MakeDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto object = MakeDetached(std::move(name));
    GameObject* raw = object.get();
    Engine& engine = Engine::Current();
    // The active scene matters only without a parent; AttachTo ignores it for a child.
    raw->AttachTo(parent ? &parent->GetGameObject() : nullptr, &engine.ActiveScene(),
                  std::move(object));
    ComponentHost::Refresh(*raw);
    return raw;
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().FindObject(name); }

void GameObject::DontDestroyOnLoad(GameObject& object) {
    Scene& persistent = Engine::Current().PersistentScene();
    if (object.parent_ == nullptr && object.scene_ == &persistent) {
        return;
    }
    auto self = object.DetachFromOwner();
    object.AttachTo(nullptr, &persistent, std::move(self));
    ComponentHost::Refresh(object);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    // During teardown the object can no longer be switched back on, for instance from a callback.
    if (activeSelf_ == active || tearingDown_) {
        return;
    }
    activeSelf_ = active;
    ComponentHost::Refresh(*this);
}

int GameObject::SiblingIndex() const {
    // With neither parent nor scene the search runs over the object's own children, where it
    // cannot be found, so the result is -1.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only roots carry a scene pointer, so the answer comes from the top of the parent chain.
Scene* GameObject::GetScene() const {
    const GameObject* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return root->scene_;
}

void GameObject::Destroy() {
    if (!destroyQueued_) {
        Engine::Current().QueueDestroy(*this);
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, std::uint8_t callbacks) {
    if (!component) {
        throw std::invalid_argument("AddComponent: no component");
    }
    Component* raw = component.get();
    // Owner and callback mask are set before Refresh gets to see the component.
    raw->owner_ = this;
    raw->callbacks_ = callbacks;
    components_.push_back(std::move(component));
    ComponentHost::Refresh(*raw);
    return raw;
}

// Needs an object that is attached. The returned pointer is the sole owner, so dropping it frees
// the object and its subtree.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) {
        throw std::logic_error("GameObject '" + name_ + "' is not where its owner says");
    }
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

void GameObject::AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self) {
    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = scene;
        scene->roots_.push_back(std::move(self));
    }
}

void GameObject::Reparent(GameObject* parent) {
    if (parent == parent_) {
        return;
    }
    // Runs before anything is changed. With A over B over C, moving A under C walks C, B, A, meets
    // A and throws.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            throw std::invalid_argument("SetParent: '" + name_ + "' cannot go under itself");
        }
    }
    // Read before detaching, which clears both the parent and the scene pointer that GetScene
    // relies on.
    Scene* scene = GetScene();
    auto self = DetachFromOwner();
    AttachTo(parent, parent ? nullptr : (scene ? scene : &Engine::Current().ActiveScene()),
             std::move(self));
    ComponentHost::Refresh(*this);
}

void ComponentHost::Refresh(GameObject& object) {
    // While a document is still being read into the object, its components and children are left
    // alone.
    if (!object.constructed_) {
        return;
    }
    // Indexing with a fresh size check stays valid if a list grows during the loop, where
    // iterators could dangle.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Refresh(*object.components_[i]);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        Refresh(*object.children_[i]);
    }
}

void ComponentHost::TearDown(GameObject& object) {
    // Everything is disabled before anything is destroyed, so OnDestroy never meets a live
    // neighbour that is about to go.
    object.tearingDown_ = true;
    // Set directly because SetActive returns early once tearingDown_ is set. Descendants keep
    // their own flags but count as inactive through this one.
    object.activeSelf_ = false;
    Refresh(object);
    struct Destroyer {
        // An object's own components go before those of its children. The lists keep their
        // entries; nothing is freed here.
        static void Run(GameObject& o) {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                TearDown(*o.components_[i]);
            }
            for (std::size_t i = 0; i < o.children_.size(); ++i) {
                Run(*o.children_[i]);
            }
        }
    };
    Destroyer::Run(object);
}

}  // namespace engine
