/*
 * Maps names to leaf callbacks, with conditions and actions in separate maps, so one name can
 * exist in both.
 */
#include "engine/bt/BehaviorRegistry.h"

namespace engine {

void BehaviorRegistry::RegisterCondition(std::string name, ConditionCallback callback) {
    conditions_[std::move(name)] = std::move(callback);
}

void BehaviorRegistry::RegisterAction(std::string name, ActionCallback callback) {
    actions_[std::move(name)] = std::move(callback);
}

const ConditionCallback* BehaviorRegistry::FindCondition(std::string_view name) const {
    auto it = conditions_.find(name);
    // The pointer goes to the map's own entry: adding other names leaves it valid, and registering
    // this name again changes the callback behind it.
    return it == conditions_.end() ? nullptr : &it->second;
}

const ActionCallback* BehaviorRegistry::FindAction(std::string_view name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

}  // namespace engine
