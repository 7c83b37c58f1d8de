#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/bt/BehaviorNode.h"

namespace engine {

// The callbacks a tree document may name. Trees copy the callbacks they bind, so a registry
// only has to live while trees are loaded.
class BehaviorRegistry {
public:
    // A second registration under the same name replaces the first.
    void RegisterCondition(std::string name, ConditionCallback callback);
    void RegisterAction(std::string name, ActionCallback callback);

    const ConditionCallback* FindCondition(std::string_view name) const;
    const ActionCallback* FindAction(std::string_view name) const;

private:
    std::map<std::string, ConditionCallback, std::less<>> conditions_;
    std::map<std::string, ActionCallback, std::less<>> actions_;
};

}  // namespace engine
