/*
 * Ticks behavior trees parsed from small JSON documents and checks which leaves they call and in
 * what order. The fixture registers a condition and an action under the same three names; a test
 * sets their answers, ticks the tree and compares the recorded calls, where ? marks a condition
 * and ! an action. Waits move by the seconds given to Tick, so no real time passes. The last test
 * gives the parser broken documents and looks for the reason in the error.
 */
#include "engine/bt/BehaviorTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

// Leaves whose answers the test sets: conditions read `flags`, actions answer `results` and
// every call is recorded in `calls`.
class BehaviorTreeTest : public ::testing::Test {
protected:
    // The leaves read their answers when they are called, so a test can change them between ticks
    // of a loaded tree. They capture this, so the registry must not be used after the fixture is
    // gone.
    BehaviorTreeTest() {
        for (const char* name : {"A", "B", "C"}) {
            registry.RegisterCondition(name, [this, name](LeafContext&) {
                calls.push_back(std::string("?") + name);
                // operator[] adds a missing flag as false, so a condition the test has not set
                // fails.
                return flags[name];
            });
            registry.RegisterAction(name, [this, name](LeafContext&) {
                calls.push_back(std::string("!") + name);
                auto it = results.find(name);
                // An action without a set result succeeds, so tests name just the answers that
                // matter.
                return it == results.end() ? BtStatus::Success : it->second;
            });
        }
    }

    // Wraps one node as the root of a document. Unknown leaves are refused while parsing, so they
    // must be registered before this call.
    std::unique_ptr<BehaviorTree> Load(const std::string& root) {
        return BehaviorTree::Parse(R"({"root": )" + root + "}", registry);
    }

    BehaviorRegistry registry;
    std::map<std::string, bool> flags;
    std::map<std::string, BtStatus> results;
    std::vector<std::string> calls;
};

TEST_F(BehaviorTreeTest, SequenceResumesAtItsRunningChild) {
    auto tree = Load(R"({"type": "sequence", "children": [
        {"type": "action", "name": "A"}, {"type": "action", "name": "B"},
        {"type": "action", "name": "C"}]})");
    results["B"] = BtStatus::Running;
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Running);
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Running);
    results["B"] = BtStatus::Success;
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Success);
    // The first tick calls A and B, the second B alone, the third B and then C. A is not called
    // again, because the sequence remembers its running child.
    EXPECT_EQ(calls, (std::vector<std::string>{"!A", "!B", "!B", "!B", "!C"}));

    calls.clear();
    results["A"] = BtStatus::Failure;
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Failure) << "finished, so it starts again from the top";
    EXPECT_EQ(calls, (std::vector<std::string>{"!A"}));
}

TEST_F(BehaviorTreeTest, SelectorTakesTheFirstChildThatDoesNotFail) {
    auto tree = Load(R"({"type": "selector", "children": [
        {"type": "condition", "name": "A"}, {"type": "action", "name": "B"},
        {"type": "action", "name": "C"}]})");
    results["B"] = BtStatus::Running;
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Running);
    flags["A"] = true;  // not looked at again: the selector keeps to its running child
    results["B"] = BtStatus::Failure;
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Success);
    // Once B fails, the selector moves on to C, which succeeds by default; it does not go back to
    // A although its flag is now true.
    EXPECT_EQ(calls, (std::vector<std::string>{"?A", "!B", "!B", "!C"}));
}

TEST_F(BehaviorTreeTest, ReactiveSelectorLetsAHigherBranchTakeOver) {
    auto tree = Load(R"({"type": "selector", "reactive": true, "children": [
        {"type": "sequence", "children": [{"type": "condition", "name": "A"},
                                          {"type": "action", "name": "A"}]},
        {"type": "sequence", "children": [{"type": "wait", "seconds": 1},
                                          {"type": "action", "name": "C"}]}]})");
    // A is false, so the first branch fails and the lower one starts its wait.
    EXPECT_EQ(tree->Tick(0.25), BtStatus::Running);
    EXPECT_EQ(tree->Tick(0.5), BtStatus::Running);
    flags["A"] = true;
    // The higher branch is tried first in this tick too. Its success ends the selector and drops
    // the wait, which had run for 0.5 s.
    EXPECT_EQ(tree->Tick(0.25), BtStatus::Success);
    flags["A"] = false;
    // The wait was abandoned, so it needs its whole second again.
    EXPECT_EQ(tree->Tick(0.5), BtStatus::Running);
    // The tick that starts a wait does not count toward it, so these three ticks stand at 0, 0.5
    // and 1 s. Had the old 0.5 s been kept, the first of them would already have finished.
    EXPECT_EQ(tree->Tick(0.5), BtStatus::Running);
    EXPECT_EQ(tree->Tick(0.5), BtStatus::Success);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "!C"), 1);
}

TEST_F(BehaviorTreeTest, ReactiveSequenceRechecksItsConditionsOnly) {
    auto tree = Load(R"({"type": "sequence", "reactive": true, "children": [
        {"type": "condition", "name": "A"},
        {"type": "inverter", "child": {"type": "condition", "name": "B"}},
        {"type": "action", "name": "C"}]})");
    flags["A"] = true;
    results["C"] = BtStatus::Running;
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Running);
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Running);
    // Both conditions are asked again in the second tick, the one inside the inverter as well,
    // before the running action gets its call.
    EXPECT_EQ(calls, (std::vector<std::string>{"?A", "?B", "!C", "?A", "?B", "!C"}));
    // The inverter turns this into a failure, which ends the sequence although C still answers
    // Running.
    flags["B"] = true;
    EXPECT_EQ(tree->Tick(0.1), BtStatus::Failure);
    EXPECT_FALSE(tree->IsRunning());
}

// Each start of a random wait draws its own length within [seconds, seconds + random]: over
// many starts the lengths differ and none leaves the range.
TEST_F(BehaviorTreeTest, RandomWaitDrawsEachLengthWithinItsRange) {
    auto tree = Load(R"({"type": "sequence", "children": [
        {"type": "wait", "seconds": 0.5, "random": 1}, {"type": "action", "name": "C"}]})");
    // At 0.01 s a tick the range of 0.5 to 1.5 s is 50 to 150 running ticks; the upper check
    // allows one more for rounding in the sum.
    const double step = 0.01;
    std::vector<int> lengths;
    for (int run = 0; run < 40; ++run) {
        int ticks = 0;
        // The tick that ends this loop finishes the sequence, so the next run starts a new wait
        // with a new length.
        while (tree->Tick(step) == BtStatus::Running) {
            ++ticks;
            // Stops the test if a wait never ends, where the loop would otherwise hang.
            ASSERT_LT(ticks, 1000);
        }
        lengths.push_back(ticks);
    }
    for (int ticks : lengths) {
        // The first tick starts the wait; the last one that runs is at most 1.5 s after it.
        EXPECT_GE(ticks, 50);
        EXPECT_LE(ticks, 151);
    }
    // The range is 100 ticks wide. Forty draws spread over it will hardly ever lie within 20 ticks
    // of each other, while one length used for all runs would give 0.
    EXPECT_GT(*std::max_element(lengths.begin(), lengths.end()) -
                  *std::min_element(lengths.begin(), lengths.end()),
              20)
        << "the lengths hardly vary";
}

TEST_F(BehaviorTreeTest, DisabledTreeDoesNotTickAndRestartsFromTheTop) {
    auto tree = Load(R"({"type": "sequence", "children": [
        {"type": "action", "name": "A"}, {"type": "wait", "seconds": 1},
        {"type": "action", "name": "C"}]})");
    tree->Tick(0.5);
    tree->Tick(0.5);
    EXPECT_TRUE(tree->IsRunning());
    // Disabling also drops the wait, which stood at 0.5 s; it is not merely paused.
    tree->SetEnabled(false);
    EXPECT_FALSE(tree->IsRunning());
    // An empty answer is neither success nor failure, so a caller can tell that the tree did not
    // tick. The 5 s are not credited to the wait either.
    EXPECT_EQ(tree->Tick(5.0), std::nullopt);
    EXPECT_EQ(calls, (std::vector<std::string>{"!A"}));

    tree->SetEnabled(true);
    EXPECT_EQ(tree->Tick(0.5), BtStatus::Running);
    EXPECT_EQ(tree->Tick(0.5), BtStatus::Running) << "the wait starts over";
    EXPECT_EQ(tree->Tick(0.5), BtStatus::Success);
    EXPECT_EQ(calls, (std::vector<std::string>{"!A", "!A", "!C"}));
}

TEST_F(BehaviorTreeTest, LeavesGetTheirArgumentsAndTheBlackboard) {
    registry.RegisterAction("Store", [](LeafContext& leaf) {
        // at() throws on a missing key, so a document without these arguments would not store a
        // default unnoticed.
        leaf.blackboard.Set(leaf.args.at("key").get<std::string>(), leaf.args.at("n").get<int>());
        return BtStatus::Success;
    });
    // The test keeps its own share of the board, to read afterwards what the tree has written.
    auto board = std::make_shared<Blackboard>();
    auto tree = BehaviorTree::Parse(
        R"({"root": {"type": "action", "name": "Store", "args": {"key": "hits", "n": 3}}})",
        registry, board);
    tree->Tick(0.1);
    EXPECT_EQ(board->Get<int>("hits"), 3);
}

TEST_F(BehaviorTreeTest, RefusesMalformedDocumentsAndUnknownLeaves) {
    // Nested inverters around a registered action: the nodes are valid one by one, so the depth
    // alone can be what gets this document refused.
    std::string deep = R"({"type": "action", "name": "A"})";
    for (int i = 0; i < 80; ++i) {
        deep = R"({"type": "inverter", "child": )" + deep + "}";
    }
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Where a row is about something other than the leaf, the leaf is the registered A, so the
    // fault named in the row is the one the parser meets. The message is a part of the expected
    // text, which leaves the rest of the wording free.
    const Case cases[] = {
        {"not json", "{\"root\": ", "not valid JSON"},
        {"no root", "{}", "no \"root\""},
        {"unknown action", R"({"root": {"type": "action", "name": "Fly"}})",
         "unknown action \"Fly\""},
        {"condition registered only as action", R"({"root": {"type": "condition", "name": "Fly"}})",
         "unknown condition \"Fly\""},
        {"unknown node type", R"({"root": {"type": "random"}})", "unknown type \"random\""},
        {"empty composite", R"({"root": {"type": "sequence", "children": []}})", "non-empty"},
        {"leaf without name", R"({"root": {"type": "action"}})", "\"name\""},
        {"negative wait", R"({"root": {"type": "wait", "seconds": -1}})", "at least 0"},
        {"negative random wait", R"({"root": {"type": "wait", "seconds": 1, "random": -1}})",
         "\"random\" must be"},
        {"random wait not a number", R"({"root": {"type": "wait", "seconds": 1, "random": "x"}})",
         "\"random\" must be"},
        {"args not an object", R"({"root": {"type": "action", "name": "A", "args": 1}})",
         "\"args\""},
        {"too deep", R"({"root": )" + deep + "}", "deeper than"},
        {"bad variable type",
         R"({"blackboard": {"v": {"type": "matrix"}}, "root": {"type": "action", "name": "A"}})",
         "unknown type \"matrix\""},
        {"bad variable value",
         R"({"blackboard": {"v": {"type": "vector3", "value": [1, 2]}}, "root": {"type": "action", "name": "A"}})",
         "not a vector3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Parse must report through BehaviorTreeError. Another exception, such as one from the
            // JSON library, is not caught here and fails the test.
            BehaviorTree::Parse(c.text, registry);
            ADD_FAILURE() << "accepted";
        } catch (const BehaviorTreeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace engine
