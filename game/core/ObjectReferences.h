#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace game {

// Finds the parts of a composite object (a dialog, a nameplate) by object name, with their
// components cached per name and type. Handles are weak: a part or component destroyed since
// reads as absent.
class ObjectReferences : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objArr;
    // An editing switch: refill `objArr` from the object's descendants (see OnValidate).
    bool takeAllObjectReference = false;

    void Awake() override;
    // Builds the name map once; later calls do nothing.
    void Init();
    // The part named `objectName`; a name not in the map throws std::out_of_range
    // "Could not find object in the object map : <name>". None when the part was destroyed.
    engine::GameObject* Take(const std::string& objectName);
    // The part's component of type T, cached once found; none when it has none (asked again
    // next time).
    template <class T>
    T* TakeComponent(const std::string& objectName);

    // The editing aid: refills `objArr` when `takeAllObjectReference` is set, and reports
    // names that appear twice.
    void OnValidate();

private:
    engine::Ref<engine::GameObject>& Entry(const std::string& objectName);

    std::map<std::string, engine::Ref<engine::GameObject>> nameMap_;
    bool isInitialized_ = false;
    std::map<std::string, std::map<std::type_index, engine::Ref<engine::Component>>>
        componentCache_;
};

template <class T>
T* ObjectReferences::TakeComponent(const std::string& objectName) {
    engine::GameObject* part = Entry(objectName).Get();
    auto& cached = componentCache_[objectName][typeid(T)];
    if (auto* hit = dynamic_cast<T*>(cached.Get())) {
        return hit;
    }
    T* found = part ? part->GetComponent<T>() : nullptr;
    cached = engine::Ref<engine::Component>(found);
    return found;
}

}  // namespace game
