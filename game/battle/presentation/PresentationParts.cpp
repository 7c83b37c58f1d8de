/*
 * Searches an object's descendants by name and turns a failed search into an exception, so callers
 * get a reference they need not check.
 */
#include "game/battle/presentation/PresentationParts.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

// Goes depth first and skips the starting object: among duplicates, a match deep in the first
// child beats the second child.
engine::GameObject* FindBelow(engine::GameObject& object, std::string_view name) {
    for (const auto& child : object.Children()) {
        if (child->Name() == name) {
            return child.get();
        }
        if (engine::GameObject* found = FindBelow(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

engine::GameObject& TakePart(engine::GameObject& root, std::string_view name) {
    if (engine::GameObject* found = FindBelow(root, name)) {
        return *found;
    }
    throw std::out_of_range(fmt::format("Could not find object in the object map : {0}", name));
}

}  // namespace game
