#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/bt/BehaviorTree.h"

namespace engine {
namespace {

std::string TreePath() {
    // getenv returns null when the variable is unset, and building a std::string from null is
    // undefined, hence the fallback directory.
    const char* root = std::getenv("RINGOUT_RESOURCES_DIR");
    return std::string(root ? root : RINGOUT_SOURCE_RESOURCES_DIR) + "/BehaviorTrees/CpuChara.json";
}

// The tree names its hooks as strings and refuses to load if one is not registered, so a hook
// newly used in the document must be added here or to kActions.
const char* const kConditions[] = {"isInit",
                                   "IsIdling",
                                   "IsMoving",
                                   "IsMovable",
                                   "IsJumping",
                                   "IsDown",
                                   "IsNage",
                                   "IsNageOrKuzure",
                                   "IsLose",
                                   "IsKick",
                                   "IsBackAttacked",
                                   "IsHolding",
                                   "IsScrumming",
                                   "IsTired",
                                   "IsGrounded",
                                   "HasMovingVelocity",
                                   "IsOwnCharacter",
                                   "IsAutoPlay",
                                   "IsNoNextMovePosition"};
const char* const kActions[] = {"ThrowOrThrown", "SearchTargetPoint", "SetNextMovePosition",
                                "Repelled"};

// Stands in for the character: its queries are flags, its hooks record their names.
class CpuCharaTreeTest : public ::testing::Test {
protected:
    CpuCharaTreeTest() {
        for (const char* name : kConditions) {
            // operator[] inserts false for a name not seen before, so a condition is false until a
            // test sets it.
            registry.RegisterCondition(name, [this, name](LeafContext&) { return state[name]; });
        }
        for (const char* name : kActions) {
            registry.RegisterAction(name, [this, name](LeafContext&) {
                invoked.push_back(name);
                return BtStatus::Success;
            });
        }
    }

    void Run(std::unique_ptr<BehaviorTree>& tree, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            tree->Tick(1.0 / 30.0);
        }
    }

    BehaviorRegistry registry;
    std::map<std::string, bool> state;
    std::vector<std::string> invoked;
};

TEST_F(CpuCharaTreeTest, LoadsWithTheCharacterHooksAndDeclaresTheTarget) {
    auto tree = BehaviorTree::LoadFile(TreePath(), registry);
    EXPECT_EQ(tree->GetBlackboard().Get<glm::vec3>("nextMovePos"), glm::vec3(0.0f));

    // Holds one action and no conditions, so loading must fail up front instead of when a branch
    // first needs a hook.
    BehaviorRegistry partial;
    partial.RegisterAction("ThrowOrThrown", [](LeafContext&) { return BtStatus::Success; });
    EXPECT_THROW(BehaviorTree::LoadFile(TreePath(), partial), BehaviorTreeError);
}

TEST_F(CpuCharaTreeTest, ThrowsWhatItHoldsUnlessTired) {
    auto tree = BehaviorTree::LoadFile(TreePath(), registry);
    state["IsHolding"] = true;
    state["IsScrumming"] = true;
    state["IsTired"] = true;
    Run(tree, 2.0);
    EXPECT_TRUE(invoked.empty());

    state["IsTired"] = false;
    // It waits a moment, drawn afresh each time, before throwing.
    int ticks = 0;
    // The cap of 90 ticks, 3 s, turns a tree that never throws into a failed check instead of an
    // endless loop.
    while (invoked.empty() && ticks < 90) {
        tree->Tick(1.0 / 30.0);
        ++ticks;
    }
    EXPECT_EQ(invoked, std::vector<std::string>{"ThrowOrThrown"});
    // The throwing tick is counted too: 9 ticks are 0.3 s and 47 are about 1.57 s.
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 47);
}

// Two holders of one scrum both throwing at once would each be in Nage when the other's throw
// arrives, and neither would fly: a holder being thrown lets its own throw go.
TEST_F(CpuCharaTreeTest, AHolderBeingThrownDoesNotThrowBack) {
    auto tree = BehaviorTree::LoadFile(TreePath(), registry);
    state["IsHolding"] = true;
    state["IsScrumming"] = true;
    // 0.2 s is 6 ticks, below the 9 tick minimum checked in the test above, so the throw is still
    // pending when the flag changes.
    Run(tree, 0.2);
    state["IsNageOrKuzure"] = true;
    // 90 ticks go well past the longest wait of 47, so a throw that was merely postponed would
    // show up.
    Run(tree, 3.0);
    EXPECT_TRUE(invoked.empty());
}

TEST_F(CpuCharaTreeTest, ChasesTheNearestTargetAndIdlesWhenLost) {
    auto tree = BehaviorTree::LoadFile(TreePath(), registry);
    state["IsMovable"] = true;
    Run(tree, 1.0);
    // Thirty ticks give a single search and move, so the tree does not repeat the pair on each
    // tick.
    EXPECT_EQ(invoked, (std::vector<std::string>{"SearchTargetPoint", "SetNextMovePosition"}));

    invoked.clear();
    state["IsLose"] = true;
    Run(tree, 3.0);
    EXPECT_TRUE(invoked.empty()) << "a lost character does nothing";
}

}  // namespace
}  // namespace engine
