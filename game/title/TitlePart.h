#pragma once

#include "game/core/ObjectReferences.h"

#include <stdexcept>
#include <string>

namespace game {

// The part `name` of a title panel as a component of type T. A name the panel does not hold
// throws std::out_of_range, and a part without such a component std::runtime_error: both
// are faults of the scene, named in the message.
template <class T>
T& TitlePart(ObjectReferences& panel, const std::string& name) {
    T* found = panel.TakeComponent<T>(name);
    if (!found) {
        throw std::runtime_error("the title panel '" + panel.GetGameObject().Name() +
                                 "' has no such widget as '" + name + "'");
    }
    return *found;
}

}  // namespace game
