/*
 * Keeps variables in a map by name, where the first write settles which alternative a name holds,
 * and turns failed lookups into BehaviorTreeError.
 */
#include "engine/bt/Blackboard.h"

#include <fmt/format.h>

namespace engine {

void Blackboard::SetValue(std::string_view name, Value value) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        values_.emplace(std::string(name), std::move(value));
        return;
    }
    // The variant index identifies the held alternative, so writing int 3 over a float throws and
    // leaves the old value.
    if (it->second.index() != value.index()) {
        ThrowWrongType(name);
    }
    it->second = std::move(value);
}

const Blackboard::Value& Blackboard::GetValue(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) {
        throw BehaviorTreeError(fmt::format("blackboard: no variable \"{0}\"", name));
    }
    return it->second;
}

void Blackboard::ThrowWrongType(std::string_view name) {
    throw BehaviorTreeError(fmt::format("blackboard: variable \"{0}\" has another type", name));
}

}  // namespace engine
