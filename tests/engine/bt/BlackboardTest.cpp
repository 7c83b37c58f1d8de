/*
 * Checks that a blackboard variable is bound to the type of its first write, and that a tree
 * document adds its declared variables to a shared blackboard without replacing values already
 * there. The second test hands its own blackboard to Parse and then reads the results from outside
 * the tree. In both tests a refused operation must leave the earlier state as it was.
 */
#include "engine/bt/Blackboard.h"

#include <gtest/gtest.h>

#include "engine/bt/BehaviorTree.h"

namespace engine {
namespace {

TEST(BlackboardTest, VariablesKeepTheirType) {
    Blackboard board;
    board.Set("nextMovePos", glm::vec3(1, 0, 2));
    // A string literal is stored as std::string, the type it is read back with below.
    board.Set("name", "cpu");
    board.Set("count", 2);
    board.Set("count", 3);
    EXPECT_EQ(board.Get<glm::vec3>("nextMovePos"), glm::vec3(1, 0, 2));
    EXPECT_EQ(board.Get<std::string>("name"), "cpu");
    EXPECT_EQ(board.Get<int>("count"), 3);
    EXPECT_THROW(board.Set("count", 1.5f), BehaviorTreeError);
    EXPECT_THROW(board.Get<float>("count"), BehaviorTreeError);
    EXPECT_THROW(board.Get<int>("missing"), BehaviorTreeError);
    EXPECT_EQ(board.Get<int>("count"), 3) << "a refused write changes nothing";
}

TEST(BlackboardTest, DocumentDeclaresVariablesWithoutOverwritingSharedOnes) {
    BehaviorRegistry registry;
    registry.RegisterAction("Noop", [](LeafContext&) { return BtStatus::Success; });
    auto board = std::make_shared<Blackboard>();
    // Written before Parse, so the document's own value of 1 must give way to this 4.
    board->Set("speed", 4.0f);
    auto tree = BehaviorTree::Parse(R"({
        "blackboard": {"speed": {"type": "float", "value": 1},
                       "target": {"type": "vector3", "value": [0, 0, 5]},
                       "armed": {"type": "bool"}},
        "root": {"type": "action", "name": "Noop"}})",
                                    registry, board);
    EXPECT_EQ(&tree->GetBlackboard(), board.get());
    EXPECT_FLOAT_EQ(board->Get<float>("speed"), 4.0f);
    EXPECT_EQ(board->Get<glm::vec3>("target"), glm::vec3(0, 0, 5));
    EXPECT_FALSE(board->Get<bool>("armed"));

    auto other = std::make_shared<Blackboard>();
    // The literal 1 makes speed an int, which clashes with the float the document declares. The
    // whole declaration is then refused, including fresh, which has no clash.
    other->Set("speed", 1);
    EXPECT_THROW(BehaviorTree::Parse(R"({"blackboard": {"speed": {"type": "float"},
                                         "fresh": {"type": "int"}},
                                         "root": {"type": "action", "name": "Noop"}})",
                                     registry, other),
                 BehaviorTreeError);
    EXPECT_FALSE(other->Has("fresh")) << "a refused document leaves the blackboard alone";
}

}  // namespace
}  // namespace engine
