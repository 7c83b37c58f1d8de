/*
 * Checks how a JSON document becomes an animator controller, and how a malformed one is turned
 * down. Accepted documents are read back through the parsed states, transitions and parameter
 * lookups. Refused ones must throw AnimatorControllerError with a text that points at the mistake,
 * whether it lies in the JSON syntax, a state, a parameter or a transition. Doc supplies a small
 * valid machine around the part under test.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Both arguments are pasted in as raw JSON, so each must be a complete value; "[]" stands for an
// empty list. The states are A (1 s) and B (0.5 s, looping). Passing params replaces the defaults
// t, b and f, so transitions must then use only what the new list declares.
std::string Doc(const std::string& transitions, const std::string& params = R"([
    {"name": "t", "type": "trigger"}, {"name": "b", "type": "bool"}, {"name": "f", "type": "float"}])") {
    return R"({"parameters": )" + params + R"(, "defaultState": "A",
      "states": [{"name": "A", "length": 1}, {"name": "B", "length": 0.5, "loop": true}],
      "transitions": )" +
           transitions + "}";
}

TEST(AnimatorControllerTest, ReadsStatesParametersAndTransitions) {
    auto controller = AnimatorController::Parse(Doc(R"([
        {"from": "A", "to": "B", "conditions": [{"trigger": "t"}]},
        {"from": "any", "to": "A", "conditions": [{"bool": "b", "equals": true}]}])"));
    // The sizes are asserted, not just expected, because indexing past the end of a vector is
    // undefined.
    ASSERT_EQ(controller->states.size(), 2u);
    EXPECT_DOUBLE_EQ(controller->states[1].length, 0.5);
    EXPECT_TRUE(controller->states[1].loop);
    ASSERT_EQ(controller->transitions.size(), 2u);
    // The document lists A to B first, yet index 0 has no source state: "any" is stored as an
    // empty source and moved ahead of transitions that name a state.
    EXPECT_FALSE(controller->transitions[0].from.has_value()) << "any-state ones come first";
    EXPECT_EQ(controller->FindParameter(AnimatorController::StringToHash("b")),
              controller->FindParameter("b"));
}

TEST(AnimatorControllerTest, RefusesMalformedDocumentsWithAClearMessage) {
    struct Case {
        const char* name;
        // Owns its text because Doc returns a temporary string; a plain pointer into it would
        // dangle.
        std::string text;
        const char* message;
    };
    // A new case should be valid up to the mistake it is about, or another check may answer first.
    // "negative duration" has an exitTime for this reason: without it the transition would have
    // neither conditions nor exit time, which "fires every frame" shows is refused too.
    const Case cases[] = {
        {"not json", "{\"states\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "must be an object"},
        {"no states", R"({"defaultState": "A", "states": []})", "no states"},
        {"unknown default", R"({"defaultState": "Z", "states": [{"name": "A", "length": 1}]})",
         "default state \"Z\""},
        {"length as text", R"({"defaultState": "A", "states": [{"name": "A", "length": "1"}]})",
         "\"length\" must be a number"},
        {"zero length", R"({"defaultState": "A", "states": [{"name": "A", "length": 0}]})",
         "must be above 0"},
        {"state twice",
         R"({"defaultState": "A", "states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})",
         "declared twice"},
        {"missing target", Doc(R"([{"from": "A", "to": "Q", "conditions": [{"trigger": "t"}]}])"),
         "unknown state \"Q\""},
        {"missing source", Doc(R"([{"from": "Q", "to": "A", "conditions": [{"trigger": "t"}]}])"),
         "unknown state \"Q\""},
        {"undeclared parameter",
         Doc(R"([{"from": "A", "to": "B", "conditions": [{"trigger": "x"}]}])"),
         "undeclared parameter \"x\""},
        {"type confusion", Doc(R"([{"from": "A", "to": "B", "conditions": [{"trigger": "b"}]}])"),
         "declared otherwise"},
        {"bool compared with a number",
         Doc(R"([{"from": "A", "to": "B", "conditions": [{"bool": "b", "equals": 1}]}])"),
         "true or false"},
        {"float without comparison",
         Doc(R"([{"from": "A", "to": "B", "conditions": [{"float": "f"}]}])"), "exactly one"},
        {"float equality",
         Doc(R"([{"from": "A", "to": "B", "conditions": [{"float": "f", "equals": 1}]}])"),
         "greater or less"},
        {"fires every frame", Doc(R"([{"from": "A", "to": "B"}])"), "neither conditions"},
        {"negative duration", Doc(R"([{"from": "A", "to": "B", "exitTime": 1, "duration": -1}])"),
         "must not be negative"},
        {"unknown parameter type", Doc("[]", R"([{"name": "v", "type": "vector"}])"),
         "unknown type \"vector\""},
        {"parameter twice",
         Doc("[]", R"([{"name": "v", "type": "bool"}, {"name": "v", "type": "float"}])"),
         "declared twice"},
        {"conditions not a list", Doc(R"([{"from": "A", "to": "B", "conditions": 3}])"),
         "must be an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AnimatorController::Parse(c.text);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const AnimatorControllerError& error) {
            // Only a fragment has to match, so the wording around it is free to change.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(AnimatorControllerTest, MissingFileNamesThePath) {
    try {
        // A file that cannot be read throws the same error type as a bad document, so callers can
        // handle both in one catch.
        AnimatorController::LoadFile("/nonexistent/Ctrl.json");
        ADD_FAILURE() << "accepted";
    } catch (const AnimatorControllerError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/Ctrl.json"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
