#pragma once

#include "engine/core/GameObject.h"

#include <string_view>

namespace game {

// The named parts of a composite presentation object (a nameplate, a marker, a pop-up),
// found by object name among its descendants. A name that is not there is a data error
// raised to the caller: "Could not find object in the object map : <name>".
engine::GameObject& TakePart(engine::GameObject& root, std::string_view name);

template <class T>
T* TakePartComponent(engine::GameObject& root, std::string_view name) {
    return TakePart(root, name).GetComponent<T>();
}

}  // namespace game
