/*
 * Finds the parts of a composite object through a name map built from the reference array, and
 * offers an editing check that can refill that array. The map is built once, by Awake or by the
 * first lookup, so parts can be taken before Awake has run. Later changes to the array, a refill
 * included, do not reach the map.
 */
#include "game/core/ObjectReferences.h"

#include "engine/data/Log.h"

#include <fmt/format.h>

#include <set>

namespace game {

void ObjectReferences::Awake() {
    Init();
}

void ObjectReferences::Init() {
    if (isInitialized_) {
        return;
    }
    isInitialized_ = true;
    for (const auto& entry : objArr) {
        if (entry) {
            // A repeated name keeps its first part, as the editing check expects.
            nameMap_.try_emplace(entry->Name(), entry);
        }
    }
}

// Keys are the names held when the map was built; an object renamed since is still found under its
// old name.
engine::Ref<engine::GameObject>& ObjectReferences::Entry(const std::string& objectName) {
    Init();
    const auto it = nameMap_.find(objectName);
    if (it == nameMap_.end()) {
        throw std::out_of_range(
            fmt::format("Could not find object in the object map : {0}", objectName));
    }
    return it->second;
}

engine::GameObject* ObjectReferences::Take(const std::string& objectName) {
    return Entry(objectName).Get();
}

void ObjectReferences::OnValidate() {
    if (takeAllObjectReference) {
        // Cleared at once, so setting the switch gives a single refill.
        takeAllObjectReference = false;
        const std::string& own = GetGameObject().Name();
        std::set<std::string> met;
        std::vector<engine::Ref<engine::GameObject>> parts;
        struct Walk {
            static void Visit(engine::GameObject& o, const std::string& own,
                              std::set<std::string>& met,
                              std::vector<engine::Ref<engine::GameObject>>& parts) {
                // An inactive object is skipped together with its whole subtree.
                if (!o.ActiveInHierarchy()) {
                    return;
                }
                // Objects that share the owner's name, the owner included, are left out silently,
                // but their children are still visited.
                if (o.Name() != own) {
                    if (!met.insert(o.Name()).second) {
                        engine::Debug::LogError("Object name  duplicated. : " + o.Name());
                    } else {
                        parts.emplace_back(&o);
                    }
                }
                for (const auto& child : o.Children()) {
                    Visit(*child, own, met, parts);
                }
            }
        };
        Walk::Visit(GetGameObject(), own, met, parts);
        objArr = std::move(parts);
    }
    std::set<std::string> seen;
    // Also covers arrays filled by hand; duplicates are reported here but stay in the array.
    for (const auto& entry : objArr) {
        if (entry && !seen.insert(entry->Name()).second) {
            engine::Debug::LogError("There is the Same name content in References Array : {0}",
                                    entry->Name());
        }
    }
}

}  // namespace game
