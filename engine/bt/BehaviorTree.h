#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/bt/BehaviorNode.h"
#include "engine/bt/BehaviorRegistry.h"
#include "engine/bt/Blackboard.h"

namespace engine {

// A loaded tree: ticked once per frame while enabled; when its root finishes, the next tick
// starts it again from the top.
//
// Document shape:
//   {"blackboard": {"<name>": {"type": "bool|int|float|string|vector3", "value": ...}},
//    "root": <node>}
//   node: {"type": "selector"|"sequence", "reactive": bool, "children": [<node>...]}
//       | {"type": "inverter", "child": <node>}
//       | {"type": "wait", "seconds": number, "random": number}   (random: up to that much
//         longer, drawn afresh each time the wait starts; 0 when absent)
//       | {"type": "condition"|"action", "name": "<registered name>", "args": {...}}
class BehaviorTree {
public:
    // Throws BehaviorTreeError for malformed documents and for leaf names the registry does not
    // know. With a blackboard given, the tree shares it; variables it already holds keep their
    // values (a declared variable of another type is an error).
    static std::unique_ptr<BehaviorTree> Parse(std::string_view text,
                                               const BehaviorRegistry& registry,
                                               std::shared_ptr<Blackboard> blackboard = nullptr);
    static std::unique_ptr<BehaviorTree> LoadFile(const std::filesystem::path& path,
                                                  const BehaviorRegistry& registry,
                                                  std::shared_ptr<Blackboard> blackboard = nullptr);

    BehaviorTree(BehaviorNodePtr root, std::shared_ptr<Blackboard> blackboard);

    // Ticks the root; nothing (and no callback) while disabled.
    std::optional<BtStatus> Tick(double dt);

    // Disabling abandons whatever is running, so enabling again starts from the top.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    bool IsRunning() const { return root_->IsRunning(); }

    Blackboard& GetBlackboard() { return *blackboard_; }
    const std::shared_ptr<Blackboard>& SharedBlackboard() const { return blackboard_; }

private:
    BehaviorNodePtr root_;
    std::shared_ptr<Blackboard> blackboard_;
    bool enabled_ = true;
};

}  // namespace engine
