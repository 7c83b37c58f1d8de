/*
 * Runs a behaviour tree, loaded from a JSON resource, for the Character2 on the same object. Awake
 * parses the tree against the registry from MakeRegistry, which binds leaf names to the
 * character's queries and actions, and Update then ticks it with the frame's time. If a step of
 * Awake fails, it logs an error and tree_ stays empty, so Update and OnDisable do nothing.
 */
#include "game/battle/character/CharaBehaviourTree.h"

#include "game/battle/character/Character2.h"
#include "game/battle/character/CheckVector3.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <exception>
#include <utility>

namespace game {
namespace {

using Query = bool (Character2::*)() const;

struct NamedQuery {
    const char* name;
    Query query;
};

// Each string is the name a tree uses for a condition, paired with the const query that answers
// it; another query of this form needs just a row here.
constexpr NamedQuery kConditions[] = {
    {"isInit", &Character2::isInit},
    {"IsIdling", &Character2::IsIdling},
    {"IsMoving", &Character2::IsMoving},
    {"IsMovable", &Character2::IsMovable},
    {"IsJumping", &Character2::IsJumping},
    {"IsDown", &Character2::IsDown},
    {"IsNage", &Character2::IsNage},
    {"IsNageOrKuzure", &Character2::IsNageOrKuzure},
    {"IsLose", &Character2::IsLose},
    {"IsKick", &Character2::IsKick},
    {"IsBackAttacked", &Character2::IsBackAttacked},
    {"IsHolding", &Character2::IsHolding},
    {"IsScrumming", &Character2::IsScrumming},
    {"IsTired", &Character2::IsTired},
    {"IsGrounded", &Character2::IsGrounded},
    {"HasMovingVelocity", &Character2::HasMovingVelocity},
    {"IsOwnCharacter", &Character2::IsOwnCharacter},
    {"IsAutoPlay", &Character2::IsAutoPlay},
    {"IsNoNextMovePosition", &Character2::IsNoNextMovePosition},
};

constexpr const char* kActions[] = {"ThrowOrThrown", "SearchTargetPoint", "SetNextMovePosition",
                                    "Repelled"};

}  // namespace

// The leaves keep a reference to the character after this returns, so the character must outlive
// their use by the tree.
engine::BehaviorRegistry CharaBehaviourTree::MakeRegistry(Character2& chara) {
    engine::BehaviorRegistry registry;
    for (const NamedQuery& c : kConditions) {
        registry.RegisterCondition(
            c.name, [&chara, q = c.query](engine::LeafContext&) { return (chara.*q)(); });
    }
    // Unlike the conditions in the table, this one works from the leaf's arguments and the
    // blackboard, not from the character.
    registry.RegisterCondition(CheckVector3::kConditionName, [](engine::LeafContext& leaf) {
        return CheckVector3::FromArgs(leaf.args).OnUpdate(leaf.blackboard);
    });
    for (const char* name : kActions) {
        registry.RegisterAction(name, [&chara, action = std::string(name)](engine::LeafContext&) {
            // The leaf only hands the action's name to the character and succeeds at once, so the
            // tree does not wait for an outcome.
            chara.SetInvokeMethodName(action);
            return engine::BtStatus::Success;
        });
    }
    return registry;
}

void CharaBehaviourTree::Awake() {
    Character2* chara = GetGameObject().GetComponent<Character2>();
    if (!chara) {
        engine::Debug::LogError("!! {0}: a behaviour tree needs a character on its object",
                                GetGameObject().Name());
        return;
    }
    auto text = engine::Resources::ReadText(tree, ".json");
    if (!text) {
        engine::Debug::LogError("!! {0}: no behaviour tree at '{1}'", GetGameObject().Name(), tree);
        return;
    }
    try {
        tree_ = engine::BehaviorTree::Parse(*text, MakeRegistry(*chara));
    } catch (const std::exception& e) {
        engine::Debug::LogError("!! {0}: behaviour tree '{1}' unreadable: {2}",
                                GetGameObject().Name(), tree, e.what());
    }
}

// Ends with the tree enabled, so that Update can tick it again once the component is back on.
void CharaBehaviourTree::OnDisable() {
    if (tree_) {
        tree_->SetEnabled(false);
        tree_->SetEnabled(true);
    }
}

void CharaBehaviourTree::Update() {
    if (tree_) {
        tree_->Tick(engine::Time::DeltaTime());
    }
}

}  // namespace game
