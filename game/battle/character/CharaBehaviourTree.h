#pragma once

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace game {

class Character2;

// Runs a behaviour-tree document for the character on the same object: the tree's conditions
// are the character's queries and its actions the character's named hooks. It ticks once per
// frame while enabled; disabling it abandons what runs, so enabling starts from the top.
class CharaBehaviourTree : public engine::Component {
public:
    std::string tree = "BehaviorTrees/CpuChara";  // resource path of the tree document

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // None until the object is created, or when the document could not be read.
    engine::BehaviorTree* Tree() const { return tree_.get(); }
    engine::Blackboard* GetBlackboard() const { return tree_ ? &tree_->GetBlackboard() : nullptr; }

    // Binds every condition and action name the character offers to `chara`.
    static engine::BehaviorRegistry MakeRegistry(Character2& chara);

private:
    std::unique_ptr<engine::BehaviorTree> tree_;
};

}  // namespace game
