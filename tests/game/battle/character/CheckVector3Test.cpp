// The behaviour trees' vector condition: each comparison axis by axis, sides read from the
// blackboard or the document, and its place among the character's tree conditions.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/character/CharaBehaviourTree.h"
#include "game/battle/character/CheckVector3.h"

#include "engine/bt/BehaviorTree.h"

#include <stdexcept>

namespace game::testing {
namespace {

using Type = CheckVector3::CheckType;

// Every comparison has one row that holds and one that breaks on a single axis, so code that
// accepted a match on any one axis would fail here. Greater against (0, 1, 3) holds on x and y,
// yet 3 > 3 is false on z.
TEST(CheckVector3Test, AComparisonHoldsOnlyWhenItHoldsOnEveryAxis) {
    const glm::vec3 a{1.0f, 2.0f, 3.0f};
    const struct {
        Type type;
        glm::vec3 b;
        bool holds;
    } cases[] = {
        {Type::EqualWithinThreshold, {1.1f, 1.9f, 3.0f}, true},
        {Type::EqualWithinThreshold, {1.0f, 2.0f, 3.2f}, false},
        {Type::Greater, {0.0f, 1.0f, 2.0f}, true},
        {Type::Greater, {0.0f, 1.0f, 3.0f}, false},
        {Type::Less, {2.0f, 3.0f, 4.0f}, true},
        {Type::Less, {2.0f, 2.0f, 4.0f}, false},
        {Type::GreaterOrEqual, {1.0f, 2.0f, 3.0f}, true},
        {Type::GreaterOrEqual, {1.0f, 2.5f, 3.0f}, false},
        {Type::LessOrEqual, {1.0f, 2.0f, 3.0f}, true},
        {Type::LessOrEqual, {0.5f, 2.0f, 3.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CheckVector3 check;
        check.checkType = c.type;
        // 0.15 lies between the offsets in the table: 0.1 on x and y passes and 0.2 on z does not,
        // so float rounding of 1.1 - 1.0 cannot tip either row.
        check.differenceThreshold = 0.15f;
        EXPECT_EQ(check.Check(a, c.b), c.holds);
    }
}

TEST(CheckVector3Test, SidesComeFromTheBlackboardOrTheDocumentAndBadArgumentsAreNamed) {
    engine::Blackboard blackboard;
    blackboard.Set("target", glm::vec3(5.0f, 0.0f, 5.0f));
    // Text names a blackboard variable and an array is a literal vector. Type 3 is >=, as the
    // description below prints it.
    const auto check = CheckVector3::FromArgs(
        nlohmann::json::parse(R"({"valueA": "target", "valueB": [4, 0, 4], "checkType": 3})"));
    EXPECT_TRUE(check.OnUpdate(blackboard));
    EXPECT_EQ(check.Description(), "target >= (4, 0, 4)");
    // The same object reads the variable again at this update: x is now 3 against 4 and fails,
    // although z, 5 against 4, still holds.
    blackboard.Set("target", glm::vec3(3.0f, 0.0f, 5.0f));
    EXPECT_FALSE(check.OnUpdate(blackboard));

    for (const char* bad : {R"({"valueA": 3})", R"({"valueB": [1, 2]})", R"({"checkType": 5})",
                            R"({"differenceThreshold": "far"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(CheckVector3::FromArgs(nlohmann::json::parse(bad)), std::invalid_argument);
    }
    // FromArgs is given no blackboard, so it accepts the unknown name; the lookup in OnUpdate is
    // what throws.
    const auto missing = CheckVector3::FromArgs(nlohmann::json::parse(R"({"valueA": "nowhere"})"));
    EXPECT_ANY_THROW(missing.OnUpdate(blackboard)) << "an unknown variable is an error";
}

class CheckVector3TreeTest : public BattleFixture {};

TEST_F(CheckVector3TreeTest, ACharacterTreeCanNameTheCondition) {
    MakeBattleScene();
    Character2* chara = Spawn("Kaeru", glm::vec3(0.0f));
    ASSERT_TRUE(chara);
    const engine::BehaviorRegistry registry = CharaBehaviourTree::MakeRegistry(*chara);
    // With no checkType given, the two ticks pin the default to equality. (1, 0, 1) is 0.05 off on
    // z, within 0.1, while (0, 0, 0) must fail, which a default of <= would let through.
    auto tree = engine::BehaviorTree::Parse(R"({
        "blackboard": {"here": {"type": "vector3", "value": [1, 0, 1]}},
        "root": {"type": "condition", "name": "CheckVector3",
                 "args": {"valueA": "here", "valueB": [1, 0, 1.05], "differenceThreshold": 0.1}}
    })",
                                            registry);
    EXPECT_EQ(tree->Tick(0.0), engine::BtStatus::Success);
    tree->GetBlackboard().Set("here", glm::vec3(0.0f));
    EXPECT_EQ(tree->Tick(0.0), engine::BtStatus::Failure);
}

}  // namespace
}  // namespace game::testing
