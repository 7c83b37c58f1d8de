#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// A named node of a scene: a transform, components and children. Roots are owned by their
// scene, children by their parent. Objects are freed only by the engine at the end of a frame
// (or when their scene unloads); hold a Ref<GameObject> to learn that one is gone.
class GameObject : public Object {
public:
    // A new active object at the root of the active scene, or under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // A copy of `source` and its hierarchy (components and their serialized fields), active as
    // the source is, under `parent` (keeping its local pose) or at the root of the active scene.
    static GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& source, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent = nullptr);
    // The first active object with this name in the loaded scenes; none when absent.
    static GameObject* Find(std::string_view name);
    // Keeps `object` (a root; a child is moved to the root first) through scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    int SiblingIndex() const;
    Scene* GetScene() const;

    // Marks the object (and so its children) for destruction at the end of the frame.
    void Destroy();
    bool IsDestroyQueued() const { return destroyQueued_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Adds a component built elsewhere (the document loader does this).
    Component* AddComponent(std::unique_ptr<Component> component, std::uint8_t callbacks);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class SceneLoader;
    friend class DocumentReader;
    friend class ComponentHost;

    explicit GameObject(std::string name);
    static std::unique_ptr<GameObject> MakeDetached(std::string name);
    static GameObject* CopyOf(const GameObject& source, Transform* parent,
                              const std::optional<std::pair<glm::vec3, glm::quat>>& pose);

    void Reparent(GameObject* parent);
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self);

    template <class T, class F>
    void VisitChildren(bool includeInactive, F&& f) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool constructed_ = true;  // false while a document is still being read into it
    bool destroyQueued_ = false;
    bool tearingDown_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponent(std::move(component), CallbackMaskOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T, class F>
void GameObject::VisitChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return;
    }
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
            if (!f(t)) {
                return;
            }
        }
    }
    for (const auto& child : children_) {
        child->VisitChildren<T>(includeInactive, f);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitChildren<T>(includeInactive, [&](T* t) {
        if (!found) {
            found = t;
        }
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitChildren<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace engine
